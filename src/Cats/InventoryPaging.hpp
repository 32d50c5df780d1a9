#pragma once

#include "Framework/ServiceRetry.hpp"
#include "Platform/Routine.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vellum::Platform {
struct InventoryPage;
}  // namespace Vellum::Platform

namespace Vellum {

// The words a paged inventory load logs with.
struct InventoryPagingTexts {
    const char* fetching;      // the first page's requests, e.g. "Fetching the owned cats"
    const char* fetchingNext;  // each next page's requests, e.g. "Fetching the next page of owned cats"
    const char* items;         // what a failed load keeps, e.g. "cats"
};

// Loads every page of the player's items of `definitionId`, `pageSize` at a time, each
// request tried again as `retry` says, and hands each page to `onPage` in order. A page
// that keeps failing ends the load and yields the last error (the pages before it have
// been handed over); after the last page it yields nothing.
Platform::ValueRoutine<std::optional<std::string>> loadInventoryPages(
    std::string definitionId, int pageSize, InventoryPagingTexts texts, RetryPolicy retry,
    std::function<void(const Platform::InventoryPage&)> onPage);

// How far a manager's load of the player's inventory has come, for the screens that
// wait on it: a manager that loads pages of owned items holds one.
class InventoryLoadStatus {
public:
    explicit InventoryLoadStatus(InventoryPagingTexts texts) : texts_(texts) {}

    bool InventoryLoadFailed() const { return inventoryLoadFailed_; }
    bool InventoryLoaded() const { return inventoryLoaded_; }
    std::function<void(const std::string& error)> onInventoryLoadFailed;
    // A load the player waits on gives up when its request fails; the caller decides what next.
    RetryPolicy loadRetry{WhenRetriesRunOut::GiveUp};

protected:
    // The part of a load both managers share: it begins (neither failed nor done), ends at
    // once without the economy service, waits while `catalogueReady` is false (held records
    // are matched against the catalogue, and the loader always reports, so this wait ends),
    // then loads every page of `definitionId` into `onPage` as loadRetry says.
    // `*pagesLoaded` turns true when every page came; otherwise the failure is reported.
    Platform::Routine loadInventory(bool servicesAvailable, std::function<bool()> catalogueReady,
                                    std::string definitionId, int pageSize,
                                    std::function<void(const Platform::InventoryPage&)> onPage,
                                    std::shared_ptr<bool> pagesLoaded);
    // The load ends early: an error line saying what is kept, then onInventoryLoadFailed.
    void failInventoryLoad(const std::string& error);
    // The load is done.
    void finishInventoryLoad();

private:
    InventoryPagingTexts texts_;
    bool inventoryLoadFailed_ = false;
    bool inventoryLoaded_ = false;
};

}  // namespace Vellum
