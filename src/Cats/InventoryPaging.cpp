/*
 * Loads a player's items page by page and records how the load went. The paging routine passes
 * each page on as it arrives and returns an error text or nothing; the status class wraps it with
 * the checks before the load and the failure report after it.
 */
#include "Cats/InventoryPaging.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/ServiceHub.hpp"

namespace Vellum {

using namespace Platform;

ValueRoutine<std::optional<std::string>> loadInventoryPages(std::string definitionId, int pageSize,
                                                            InventoryPagingTexts texts, RetryPolicy retry,
                                                            std::function<void(const InventoryPage&)> onPage) {
    // Looks the service hub up on each call, so every try sees the current one; without a hub the
    // request counts as unavailable.
    auto firstPage = [definitionId, pageSize] {
        GetInventoryOptions options;
        options.definitionIds = {definitionId};
        options.itemsPerFetch = pageSize;
        auto* hub = Engine::current().facility<ServiceHub>();
        return hub ? hub->inventory().getItems(options) : unavailable<InventoryPage>();
    };
    const std::string fetching = texts.fetching;
    auto pageTask = co_await RetryRequest(fetching, firstPage, retry);
    // Each page is handed over before the next is requested, so a failure on page 3 leaves pages 1
    // and 2 delivered.
    for (;;) {
        if (!pageTask.succeeded()) co_return pageTask.errorMessage();
        const InventoryPage page = pageTask.result();
        onPage(page);
        if (!page.hasNext) co_return std::nullopt;
        // Holds its own copy of the page, because pageTask is replaced by the next result.
        auto nextPage = [page, pageSize] {
            auto* hub = Engine::current().facility<ServiceHub>();
            return hub ? hub->inventory().getNextPage(page, pageSize) : unavailable<InventoryPage>();
        };
        const std::string fetchingNext = texts.fetchingNext;
        pageTask = co_await RetryRequest(fetchingNext, nextPage, retry);
    }
}

Routine InventoryLoadStatus::loadInventory(bool servicesAvailable, std::function<bool()> catalogueReady,
                                           std::string definitionId, int pageSize,
                                           std::function<void(const InventoryPage&)> onPage,
                                           std::shared_ptr<bool> pagesLoaded) {
    Log::info("Try fetching inventory...");
    // Both flags are cleared first, so a repeated load does not show the outcome of the last one.
    inventoryLoadFailed_ = false;
    inventoryLoaded_ = false;
    if (!servicesAvailable) {
        failInventoryLoad("no economy service");
        co_return;
    }
    if (!catalogueReady()) co_await WaitUntil(catalogueReady);
    const RetryPolicy retry = loadRetry;
    const std::optional<std::string> failure =
        co_await loadInventoryPages(std::move(definitionId), pageSize, texts_, retry, onPage);
    if (failure) {
        failInventoryLoad(*failure);
        co_return;
    }
    *pagesLoaded = true;
}

// The flag is set before the callback runs, so a callback that asks InventoryLoadFailed gets true.
void InventoryLoadStatus::failInventoryLoad(const std::string& error) {
    inventoryLoadFailed_ = true;
    Log::error(std::string(texts_.fetching) + " failed: " + error + ". The connection failed; the " + texts_.items +
               " loaded so far are kept, try again to load the rest.");
    if (onInventoryLoadFailed) onInventoryLoadFailed(error);
}

// Separate from loadInventory, which only sets pagesLoaded: InventoryLoaded stays false until this
// is called.
void InventoryLoadStatus::finishInventoryLoad() {
    Log::info("Fetching inventory completed.");
    inventoryLoaded_ = true;
}

}  // namespace Vellum
