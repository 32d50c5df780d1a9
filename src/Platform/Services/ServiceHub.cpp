/*
 * Gives the game one entry point to its services, some hosted by an exchangeable backend and the
 * others local to the device. An empty services URL selects EmbeddedServices and any other text
 * selects ServerServices; both implement HostedServices, so the hub's methods forward without
 * asking which is in use. Impl owns the whole set and is built once, in the hub's constructor. The
 * fault plans it holds are shared by the hosted services and several local ones, so they have to
 * exist before any of these and outlive them. Order of declaration carries such dependencies
 * throughout.
 */
#include "Platform/Services/ServiceHub.hpp"

#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/EmbeddedAuthentication.hpp"
#include "Platform/Services/Embedded/EmbeddedBalances.hpp"
#include "Platform/Services/Embedded/EmbeddedCloudSave.hpp"
#include "Platform/Services/Embedded/EmbeddedCore.hpp"
#include "Platform/Services/Embedded/EmbeddedDocuments.hpp"
#include "Platform/Services/Embedded/EmbeddedInventory.hpp"
#include "Platform/Services/Embedded/EmbeddedOperations.hpp"
#include "Platform/Services/Embedded/EmbeddedSaveFile.hpp"
#include "Platform/Services/Local/HouseVideoAds.hpp"
#include "Platform/Services/Local/LocalClipboard.hpp"
#include "Platform/Services/Local/LocalGamesPlatform.hpp"
#include "Platform/Services/Local/LocalRemoteConfig.hpp"
#include "Platform/Services/Local/LocalSocialSdk.hpp"
#include "Platform/Services/Local/SystemBrowser.hpp"
#include "Platform/Services/Remote/RemoteServices.hpp"
#include "Platform/Services/ServiceFaults.hpp"

#include <algorithm>
#include <chrono>

#ifndef VELLUM_DEFAULT_ASSET_DIR
// Used when the build does not define its own folder. The path is relative, so it resolves against
// the working directory of the process.
#define VELLUM_DEFAULT_ASSET_DIR "assets"
#endif

namespace Vellum::Platform {

namespace {

// The start is captured when the clock is made, so each clock counts from about zero. A steady
// clock never runs backwards, even when the system time is changed.
std::function<double()> steadySeconds() {
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// The hosted services of one backend, as the hub hands them out.
class HostedServices {
public:
    // Impl deletes the chosen backend through a pointer to this base, so the destructor has to be
    // virtual for the derived members to be destroyed.
    virtual ~HostedServices() = default;
    virtual ServicesCore& core() = 0;
    virtual Authentication& auth() = 0;
    virtual EconomyBalances& balances() = 0;
    virtual EconomyInventory& inventory() = 0;
    virtual CloudSave& cloudSave() = 0;
    virtual PlayerOperations& operations() = 0;
    virtual DocumentDatabase& documents() = 0;
    virtual std::filesystem::path databasePath() const = 0;
    virtual bool saveFilesSupported() const = 0;
    virtual ServiceTask<ExportedSave> exportSave(const std::filesystem::path& directory) = 0;
    virtual ServiceTask<ImportedSave> importSave(const std::filesystem::path& file,
                                                 const std::filesystem::path& asideDirectory) = 0;
    virtual void checkpoint() = 0;
    virtual void waitIdle() = 0;
    virtual int pendingCalls() const = 0;
    // Null unless a backend overrides it, so callers must check the pointer before using it.
    virtual SessionRecovery* sessionRecovery() { return nullptr; }
};

class EmbeddedServices final : public HostedServices {
public:
    // The quiet time is cut to whole milliseconds: 2.0 seconds becomes 2000, and 0.0015 becomes 1.
    // The save file part takes its ids and ceiling directly from the settings, so a change to how
    // economyRules() prepares them does not reach it through rules_.
    EmbeddedServices(MainThreadQueue& queue, ServiceFaults& faults, const std::filesystem::path& dataDirectory,
                     const ServiceHubSettings& settings)
        : backend_(queue, faults, std::make_shared<Embedded::HubState>(),
                   std::chrono::milliseconds(static_cast<std::int64_t>(settings.quietCheckpointSeconds * 1000))),
          core_(backend_, dataDirectory, settings.syncEveryCommit),
          auth_(backend_, dataDirectory),
          rules_(economyRules(settings)),
          balances_(backend_, rules_),
          inventory_(backend_, rules_),
          cloudSave_(backend_),
          operations_(backend_, rules_, balances_.listeners()),
          documents_(backend_),
          saveFile_(backend_, dataDirectory,
                    {settings.economy.currencyIds, settings.economy.inventoryDefinitionIds, settings.maxBalance},
                    settings.importStepHook) {}

    ServicesCore& core() override { return core_; }
    Authentication& auth() override { return auth_; }
    EconomyBalances& balances() override { return balances_; }
    EconomyInventory& inventory() override { return inventory_; }
    CloudSave& cloudSave() override { return cloudSave_; }
    PlayerOperations& operations() override { return operations_; }
    DocumentDatabase& documents() override { return documents_; }
    std::filesystem::path databasePath() const override { return core_.databasePath(); }
    bool saveFilesSupported() const override { return true; }
    ServiceTask<ExportedSave> exportSave(const std::filesystem::path& directory) override {
        return saveFile_.exportSave(directory);
    }
    ServiceTask<ImportedSave> importSave(const std::filesystem::path& file,
                                         const std::filesystem::path& asideDirectory) override {
        return saveFile_.importSave(file, asideDirectory);
    }
    // The authentication object also implements SessionRecovery, so recovery and sign-in act on
    // the same object.
    SessionRecovery* sessionRecovery() override { return &auth_; }
    void checkpoint() override { backend_.checkpointSoon(); }
    void waitIdle() override { backend_.waitIdle(); }
    int pendingCalls() const override { return backend_.state().pendingCalls; }

private:
    // Builds the limits once, as a shared constant object, so balances, inventory and operations
    // all work to the same rules.
    static std::shared_ptr<const Embedded::EconomyRules> economyRules(const ServiceHubSettings& settings) {
        auto rules = std::make_shared<Embedded::EconomyRules>();
        rules->currencyIds = settings.economy.currencyIds;
        // Sorting has to come first because std::unique drops only neighbouring duplicates: {"b",
        // "a", "b"} is sorted to {"a", "b", "b"} and then cut to {"a", "b"}.
        std::sort(rules->currencyIds.begin(), rules->currencyIds.end());
        rules->currencyIds.erase(std::unique(rules->currencyIds.begin(), rules->currencyIds.end()),
                                 rules->currencyIds.end());
        // Copied as given: order and duplicates are kept, unlike the currency ids above.
        rules->definitionIds = settings.economy.inventoryDefinitionIds;
        // A negative ceiling becomes 0. The type is spelled out because std::max cannot deduce one
        // type from an int and a std::int64_t.
        rules->maxBalance = std::max<std::int64_t>(0, settings.maxBalance);
        return rules;
    }

    // First, because every part below except rules_ is constructed with it; destruction in reverse
    // order removes those parts before the backend.
    Embedded::Backend backend_;
    Embedded::EmbeddedCore core_;
    Embedded::EmbeddedAuthentication auth_;
    // Has to precede balances_, inventory_ and operations_, which receive this pointer in their
    // initialisers. Declared later, it would be read before it was constructed.
    std::shared_ptr<const Embedded::EconomyRules> rules_;
    Embedded::EmbeddedBalances balances_;
    Embedded::EmbeddedInventory inventory_;
    Embedded::EmbeddedCloudSave cloudSave_;
    // Takes the listeners of balances_ as it is constructed, so it must stay below that member.
    Embedded::EmbeddedOperations operations_;
    Embedded::EmbeddedDocuments documents_;
    Embedded::EmbeddedSaveFile saveFile_;
};

// Adapts the members of RemoteServices to the HostedServices interface, and answers for what
// exists only on the device: the database path and the save files.
class ServerServices final : public HostedServices {
public:
    ServerServices(MainThreadQueue& queue, ServiceFaults& faults, const std::filesystem::path& dataDirectory,
                   const ServiceHubSettings& settings)
        : services_(queue, faults, settings.servicesUrl, settings.servicesCaFile, dataDirectory) {}

    ServicesCore& core() override { return services_.core; }
    Authentication& auth() override { return services_.auth; }
    EconomyBalances& balances() override { return services_.balances; }
    EconomyInventory& inventory() override { return services_.inventory; }
    CloudSave& cloudSave() override { return services_.cloudSave; }
    PlayerOperations& operations() override { return services_.operations; }
    DocumentDatabase& documents() override { return services_.documents; }
    std::filesystem::path databasePath() const override { return {}; }
    // A hosted player moves with a transfer code; the server's data is not the device's to export.
    bool saveFilesSupported() const override { return false; }
    ServiceTask<ExportedSave> exportSave(const std::filesystem::path&) override {
        return refuseSaveFiles<ExportedSave>(CallKind::SaveFileExport, "Save file: export");
    }
    // Only the file's name goes into the label, so "saves/a.json" appears as "a.json" without its
    // directory.
    ServiceTask<ImportedSave> importSave(const std::filesystem::path& file, const std::filesystem::path&) override {
        return refuseSaveFiles<ImportedSave>(CallKind::SaveFileImport, "Save file: import " + file.filename().string());
    }
    // Every write the server acknowledged is already the server's to keep.
    void checkpoint() override {}
    void waitIdle() override { services_.backend.waitIdle(); }
    int pendingCalls() const override { return services_.backend.state().pendingCalls; }

private:
    // The refusal is thrown inside the work handed to the backend, so callers receive it as the
    // error of an ordinary task and need no separate path for the hosted server. The lambda must
    // state its return type: a body that only throws would be deduced as returning void.
    template <class T>
    ServiceTask<T> refuseSaveFiles(CallKind kind, std::string label) {
        return services_.backend.call<T>(kind, std::move(label), Access::SignedIn, [](Remote::RemoteContext&) -> T {
            throw ServiceFailure(ServiceErrorCode::Unavailable,
                                 "save files are for the services kept on this device; with the hosted server a "
                                 "transfer code moves the player");
        });
    }

    Remote::RemoteServices services_;
};

std::unique_ptr<HostedServices> makeHostedServices(MainThreadQueue& queue, ServiceFaults& faults,
                                                   const std::filesystem::path& dataDirectory,
                                                   const ServiceHubSettings& settings) {
    // Emptiness is the only test made here. A malformed address still selects the server, so a
    // typing mistake does not silently move the player to the embedded backend.
    if (settings.servicesUrl.empty()) {
        return std::make_unique<EmbeddedServices>(queue, faults, dataDirectory, settings);
    }
    return std::make_unique<ServerServices>(queue, faults, dataDirectory, settings);
}

}  // namespace

// Holds the objects behind the hub's references, which therefore stay valid only as long as the
// hub does. The initialisers depend on the order of the members, so moving one means checking what
// it reads.
struct ServiceHub::Impl {
    // `dir` is moved from by the first initialiser, so the later ones must read the dataDirectory
    // member instead. With no asset directory set, the configuration path becomes the default
    // folder followed by RemoteConfig/remote_config.json. The ads get the clock from the settings
    // if there is one, otherwise a fresh steady clock.
    Impl(std::filesystem::path dir, MainThreadQueue& queue, ServiceHubSettings settings)
        : dataDirectory(std::move(dir)),
          remote(!settings.servicesUrl.empty()),
          hosted(makeHostedServices(queue, faults, dataDirectory, settings)),
          remoteConfig((settings.assetDirectory.empty() ? std::filesystem::path(VELLUM_DEFAULT_ASSET_DIR)
                                                        : settings.assetDirectory) /
                           "RemoteConfig" / "remote_config.json",
                       dataDirectory / "remote_config.json"),
          socialSdk(queue, faults, dataDirectory, settings.socialLoginCancels),
          gamesPlatform(queue, faults),
          ads(queue, faults, settings.realTimeSeconds ? settings.realTimeSeconds : steadySeconds(),
              settings.houseAdSeconds),
          browser(settings.recordBrowserUrls) {}

    std::filesystem::path dataDirectory;
    // Set by the same test that makeHostedServices() uses to choose the backend; the two must
    // change together, or remote() would misreport which one is running.
    bool remote;
    ServiceFaults faults;  // before the backend, which refers to it
    // Built after dataDirectory and faults, both of which its factory is given, and destroyed
    // before them.
    std::unique_ptr<HostedServices> hosted;
    Local::LocalRemoteConfig remoteConfig;
    // This and the next two members are also constructed with the fault plans, so they too must
    // stay below faults.
    Local::LocalSocialSdk socialSdk;
    Local::LocalGamesPlatform gamesPlatform;
    Local::HouseVideoAds ads;
    Local::LocalClipboard clipboard;
    Local::SystemBrowser browser;
};

ServiceHub::ServiceHub(std::filesystem::path dataDirectory, MainThreadQueue& queue, ServiceHubSettings settings)
    : impl_(std::make_unique<Impl>(std::move(dataDirectory), queue, std::move(settings))) {}

// Defined here because Impl is complete only at this point; std::unique_ptr cannot delete a type
// that is merely declared, as it is in the header.
ServiceHub::~ServiceHub() = default;

ServicesCore& ServiceHub::core() { return impl_->hosted->core(); }
Authentication& ServiceHub::auth() { return impl_->hosted->auth(); }
SessionRecovery* ServiceHub::sessionRecovery() { return impl_->hosted->sessionRecovery(); }
EconomyBalances& ServiceHub::balances() { return impl_->hosted->balances(); }
EconomyInventory& ServiceHub::inventory() { return impl_->hosted->inventory(); }
CloudSave& ServiceHub::cloudSave() { return impl_->hosted->cloudSave(); }
PlayerOperations& ServiceHub::operations() { return impl_->hosted->operations(); }
RemoteConfig& ServiceHub::remoteConfig() { return impl_->remoteConfig; }
DocumentDatabase& ServiceHub::documents() { return impl_->hosted->documents(); }
SocialSdk& ServiceHub::socialSdk() { return impl_->socialSdk; }
GamesPlatform& ServiceHub::gamesPlatform() { return impl_->gamesPlatform; }
VideoAds& ServiceHub::ads() { return impl_->ads; }
Clipboard& ServiceHub::clipboard() { return impl_->clipboard; }
Browser& ServiceHub::browser() { return impl_->browser; }
// The same object the services were constructed with, so plans set through this reference apply to
// them without any further step.
ServiceFaults& ServiceHub::faults() { return impl_->faults; }

// Returns a reference into the hub, whereas databasePath() below returns a path by value that the
// caller may keep after the hub is gone.
const std::filesystem::path& ServiceHub::dataDirectory() const { return impl_->dataDirectory; }
std::filesystem::path ServiceHub::databasePath() const { return impl_->hosted->databasePath(); }
bool ServiceHub::remote() const { return impl_->remote; }

bool ServiceHub::saveFilesSupported() const { return impl_->hosted->saveFilesSupported(); }
// May be called with either backend: under the hosted server it still returns a task, one that
// fails, so callers that skip saveFilesSupported() have to handle the error there.
ServiceTask<ExportedSave> ServiceHub::exportSave(const std::filesystem::path& directory) {
    return impl_->hosted->exportSave(directory);
}
ServiceTask<ImportedSave> ServiceHub::importSave(const std::filesystem::path& file,
                                                 const std::filesystem::path& asideDirectory) {
    return impl_->hosted->importSave(file, asideDirectory);
}

void ServiceHub::checkpoint() { impl_->hosted->checkpoint(); }
void ServiceHub::waitForBackend() { impl_->hosted->waitIdle(); }
int ServiceHub::pendingCalls() const { return impl_->hosted->pendingCalls(); }

}  // namespace Vellum::Platform
