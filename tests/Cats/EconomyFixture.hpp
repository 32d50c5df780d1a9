#pragma once

#include "Account/GameEconomy.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Support/EngineFixture.hpp"

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Testing {

// An engine with the embedded services on its data directory and an anonymous player
// signed in. Every frame waits for the backend, so a frame sees the completions of the
// calls made before it.
class EconomyFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        startServices();
    }
    void TearDown() override {
        hub = nullptr;
        EngineFixture::TearDown();
    }

    // A restart of the game on the same data directory: the cached player signs in again.
    void restartGame() {
        hub = nullptr;
        restartEngine();
        startServices();
    }

    template <class Task>
    void await(const Task& task) {
        ASSERT_TRUE(stepUntil([&] { return task.IsCompleted(); })) << "the service call did not complete";
        ASSERT_TRUE(task.succeeded()) << task.errorMessage();
    }

    // The player's items of one definition, straight from the service.
    std::vector<Platform::InventoryItem> storedItems(const char* definitionId) {
        Platform::GetInventoryOptions options;
        options.definitionIds = {definitionId};
        options.itemsPerFetch = 100;
        auto task = hub->inventory().getItems(options);
        await(task);
        return task.succeeded() ? task.result().items : std::vector<Platform::InventoryItem>{};
    }
    std::map<std::string, Platform::TextMap> storedItemsById(const char* definitionId) {
        std::map<std::string, Platform::TextMap> byId;
        for (auto& item : storedItems(definitionId)) byId[item.playerItemId] = item.instanceData;
        return byId;
    }
    void storeItem(const char* definitionId, const std::string& id, const Platform::TextMap& data) {
        await(hub->inventory().addItem(definitionId, id, data));
    }
    std::map<std::string, std::string> cloudValues(const std::set<std::string>& keys) {
        auto task = hub->cloudSave().load(keys);
        await(task);
        return task.succeeded() ? task.result() : std::map<std::string, std::string>{};
    }
    void saveCloud(const std::string& key, const std::string& value) { await(hub->cloudSave().save({{key, value}})); }
    std::int64_t serviceBalance(const std::string& currencyId) {
        auto task = hub->balances().getBalances();
        await(task);
        if (!task.succeeded()) return -1;
        for (const auto& entry : task.result().balances) {
            if (entry.currencyId == currencyId) return entry.balance;
        }
        return -1;
    }

    Platform::ServiceHub* hub = nullptr;

    // A test's own service settings, on top of the game's.
    virtual void adjustServiceSettings(Platform::ServiceHubSettings&) {}

private:
    void startServices() {
        Platform::ServiceHubSettings settings = GameServiceSettings();
        settings.syncEveryCommit = false;
        adjustServiceSettings(settings);
        hub = &engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread(), settings));
        engine->setFrameBarrier([h = hub] { h->waitForBackend(); });
        await(hub->core().initialize({"testers"}));
        await(hub->auth().signInAnonymously());
    }
};

// Counts the posts of one event name and keeps their payloads.
class EventRecorder {
public:
    explicit EventRecorder(std::string eventName) : name_(std::move(eventName)) {
        NotificationCenter::AttachListener(name_, EventCallback::Bind<&EventRecorder::on>(this));
    }
    ~EventRecorder() { NotificationCenter::DetachListener(name_, EventCallback::Bind<&EventRecorder::on>(this)); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::size_t count() const { return payloads.size(); }
    std::vector<EventArgs::Payload> payloads;

private:
    void on(EventArgs& args) { payloads.push_back(args.data); }
    std::string name_;
};

}  // namespace Vellum::Testing
