#include "Cats/InventoryPaging.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/ServiceHub.hpp"

namespace Vellum {

using namespace Platform;

Routine loadInventoryPages(std::string definitionId, int pageSize, InventoryPagingTexts texts, LoadRetrySettings retry,
                           std::function<void(const InventoryPage&)> onPage,
                           std::shared_ptr<std::optional<std::string>> failure) {
    auto lastError = std::make_shared<std::string>();
    auto pageTask = std::make_shared<std::optional<ServiceTask<InventoryPage>>>();
    std::function<ServiceTask<InventoryPage>()> firstPage = [definitionId, pageSize] {
        GetInventoryOptions options;
        options.definitionIds = {definitionId};
        options.itemsPerFetch = pageSize;
        auto* hub = Engine::current().facility<ServiceHub>();
        return hub ? hub->inventory().getItems(options) : unavailable<InventoryPage>();
    };
    co_await requestUntilSucceeded<InventoryPage>(texts.fetching, firstPage, retry, pageTask, lastError);
    for (;;) {
        if (!*pageTask) {
            *failure = *lastError;
            co_return;
        }
        const InventoryPage page = (*pageTask)->result();
        onPage(page);
        if (!page.hasNext) break;
        pageTask->reset();
        std::function<ServiceTask<InventoryPage>()> nextPage = [page, pageSize] {
            auto* hub = Engine::current().facility<ServiceHub>();
            return hub ? hub->inventory().getNextPage(page, pageSize) : unavailable<InventoryPage>();
        };
        co_await requestUntilSucceeded<InventoryPage>(texts.fetchingNext, nextPage, retry, pageTask, lastError);
    }
}

Routine InventoryLoadStatus::loadInventory(bool servicesAvailable, std::function<bool()> catalogueReady,
                                           std::string definitionId, int pageSize,
                                           std::function<void(const InventoryPage&)> onPage,
                                           std::shared_ptr<bool> pagesLoaded) {
    Log::info("Try fetching inventory...");
    inventoryLoadFailed_ = false;
    inventoryLoaded_ = false;
    if (!servicesAvailable) {
        failInventoryLoad("no economy service");
        co_return;
    }
    if (!catalogueReady()) co_await WaitUntil(catalogueReady);
    const LoadRetrySettings retry = loadRetry;
    auto failure = std::make_shared<std::optional<std::string>>();
    co_await loadInventoryPages(std::move(definitionId), pageSize, texts_, retry, onPage, failure);
    if (*failure) {
        failInventoryLoad(**failure);
        co_return;
    }
    *pagesLoaded = true;
}

void InventoryLoadStatus::failInventoryLoad(const std::string& error) {
    inventoryLoadFailed_ = true;
    Log::error(std::string(texts_.fetching) + " failed: " + error + ". The connection failed; the " + texts_.items +
               " loaded so far are kept, try again to load the rest.");
    if (onInventoryLoadFailed) onInventoryLoadFailed(error);
}

void InventoryLoadStatus::finishInventoryLoad() {
    Log::info("Fetching inventory completed.");
    inventoryLoaded_ = true;
}

}  // namespace Vellum
