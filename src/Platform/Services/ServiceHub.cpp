#include "Platform/Services/ServiceHub.hpp"

#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/EmbeddedAuthentication.hpp"
#include "Platform/Services/Embedded/EmbeddedBalances.hpp"
#include "Platform/Services/Embedded/EmbeddedCloudSave.hpp"
#include "Platform/Services/Embedded/EmbeddedCore.hpp"
#include "Platform/Services/Embedded/EmbeddedDocuments.hpp"
#include "Platform/Services/Embedded/EmbeddedInventory.hpp"
#include "Platform/Services/Embedded/EmbeddedSaveFile.hpp"
#include "Platform/Services/Local/HouseVideoAds.hpp"
#include "Platform/Services/Local/LocalClipboard.hpp"
#include "Platform/Services/Local/LocalGamesPlatform.hpp"
#include "Platform/Services/Local/LocalRemoteConfig.hpp"
#include "Platform/Services/Local/LocalSocialSdk.hpp"
#include "Platform/Services/Local/SystemBrowser.hpp"
#include "Platform/Services/ServiceFaults.hpp"

#include <chrono>

#ifndef VELLUM_DEFAULT_ASSET_DIR
#define VELLUM_DEFAULT_ASSET_DIR "assets"
#endif

namespace Vellum::Platform {

namespace {

std::function<double()> steadySeconds() {
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

}  // namespace

struct ServiceHub::Impl {
    Impl(std::filesystem::path dir, MainThreadQueue& queue, ServiceHubSettings settings)
        : dataDirectory(std::move(dir)),
          backend(queue, faults, std::make_shared<Embedded::HubState>(),
                  std::chrono::milliseconds(static_cast<std::int64_t>(settings.quietCheckpointSeconds * 1000))),
          core(backend, dataDirectory, settings.syncEveryCommit),
          auth(backend, dataDirectory),
          balances(backend, settings.economy.currencyIds, settings.maxBalance),
          inventory(backend, settings.economy.inventoryDefinitionIds),
          cloudSave(backend),
          documents(backend),
          saveFile(backend, dataDirectory,
                   {settings.economy.currencyIds, settings.economy.inventoryDefinitionIds, settings.maxBalance}),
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
    ServiceFaults faults;  // before the backend, which refers to it
    Embedded::Backend backend;
    Embedded::EmbeddedCore core;
    Embedded::EmbeddedAuthentication auth;
    Embedded::EmbeddedBalances balances;
    Embedded::EmbeddedInventory inventory;
    Embedded::EmbeddedCloudSave cloudSave;
    Embedded::EmbeddedDocuments documents;
    Embedded::EmbeddedSaveFile saveFile;
    Local::LocalRemoteConfig remoteConfig;
    Local::LocalSocialSdk socialSdk;
    Local::LocalGamesPlatform gamesPlatform;
    Local::HouseVideoAds ads;
    Local::LocalClipboard clipboard;
    Local::SystemBrowser browser;
};

ServiceHub::ServiceHub(std::filesystem::path dataDirectory, MainThreadQueue& queue, ServiceHubSettings settings)
    : impl_(std::make_unique<Impl>(std::move(dataDirectory), queue, std::move(settings))) {}

ServiceHub::~ServiceHub() = default;

ServicesCore& ServiceHub::core() { return impl_->core; }
Authentication& ServiceHub::auth() { return impl_->auth; }
EconomyBalances& ServiceHub::balances() { return impl_->balances; }
EconomyInventory& ServiceHub::inventory() { return impl_->inventory; }
CloudSave& ServiceHub::cloudSave() { return impl_->cloudSave; }
RemoteConfig& ServiceHub::remoteConfig() { return impl_->remoteConfig; }
DocumentDatabase& ServiceHub::documents() { return impl_->documents; }
SocialSdk& ServiceHub::socialSdk() { return impl_->socialSdk; }
GamesPlatform& ServiceHub::gamesPlatform() { return impl_->gamesPlatform; }
VideoAds& ServiceHub::ads() { return impl_->ads; }
Clipboard& ServiceHub::clipboard() { return impl_->clipboard; }
Browser& ServiceHub::browser() { return impl_->browser; }
ServiceFaults& ServiceHub::faults() { return impl_->faults; }

const std::filesystem::path& ServiceHub::dataDirectory() const { return impl_->dataDirectory; }
std::filesystem::path ServiceHub::databasePath() const { return impl_->core.databasePath(); }

bool ServiceHub::saveFilesSupported() const { return true; }
ServiceTask<ExportedSave> ServiceHub::exportSave(const std::filesystem::path& directory) {
    return impl_->saveFile.exportSave(directory);
}
ServiceTask<ImportedSave> ServiceHub::importSave(const std::filesystem::path& file,
                                                 const std::filesystem::path& asideDirectory) {
    return impl_->saveFile.importSave(file, asideDirectory);
}

void ServiceHub::checkpoint() { impl_->backend.checkpointSoon(); }
void ServiceHub::waitForBackend() { impl_->backend.waitIdle(); }

}  // namespace Vellum::Platform
