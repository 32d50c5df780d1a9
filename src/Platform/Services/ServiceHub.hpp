#pragma once

#include "Platform/Services/SaveFile.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

class MainThreadQueue;
class ServicesCore;
class Authentication;
class EconomyBalances;
class EconomyInventory;
class CloudSave;
class PlayerOperations;
class RemoteConfig;
class DocumentDatabase;
class SocialSdk;
class GamesPlatform;
class VideoAds;
class Clipboard;
class Browser;
class ServiceFaults;
class SessionRecovery;

// What the economy holds: the game's own currencies and inventory definitions. A balance
// or an item of any other id is refused.
struct EconomyDefinitions {
    std::vector<std::string> currencyIds;
    std::vector<std::string> inventoryDefinitionIds;
};

struct ServiceHubSettings {
    // The hosted server's address ("https://host[:port][/prefix]" or "http://..."): the
    // services then live there (the local stand-ins stay local). Empty: the embedded backend
    // in the data directory. An address that is not http(s) fails initialisation, saying why.
    std::string servicesUrl;
    // The certificates (PEM) an https server's certificate must chain to, for a server with a
    // private one; empty: the system's trusted certificates.
    std::string servicesCaFile;
    // The game names its economy (the platform knows none of its identifiers).
    EconomyDefinitions economy;
    // Holds RemoteConfig/remote_config.json; empty: the game's own assets folder. A file
    // "remote_config.json" in the data directory replaces the keys it holds.
    std::filesystem::path assetDirectory;
    // The social-network log-in reports that the player cancelled it.
    bool socialLoginCancels = false;
    // The browser records addresses instead of starting the system browser.
    bool recordBrowserUrls = false;
    // Seconds of real time, for the house advertisement; empty: a steady clock.
    std::function<double()> realTimeSeconds;
    double houseAdSeconds = 5.0;
    // The largest balance a currency may reach.
    std::int64_t maxBalance = std::numeric_limits<std::int64_t>::max();
    // Flush every commit to the disk itself, not only to the operating system: survives
    // power loss, not only a crash of the game (which either way loses nothing committed).
    // Off is for tests and benchmarks.
    bool syncEveryCommit = true;
    // Seconds without a call after which the writes are copied from the write-ahead log
    // into the database file itself (a killed game then leaves everything in one file).
    double quietCheckpointSeconds = 2.0;
    // For tests: told each step of a save import on the embedded backend's worker, by name
    // ("checked", "staged NAME", "journal", "committed", "moved NAME", "token", "done"...).
    std::function<void(std::string_view)> importStepHook;
};

// Owns every platform service the game reaches: the hosted services (the embedded backend,
// one SQLite file in the data directory, or the remote one, a server reached over HTTP;
// either worked on by one background thread) and the local stand-ins.
// Calls are made on the main thread; completions arrive through the queue, which must
// outlive the hub (completions still queued when the hub goes are safe to run or drop).
class ServiceHub {
public:
    ServiceHub(std::filesystem::path dataDirectory, MainThreadQueue& queue,
               ServiceHubSettings settings = {});
    // Finishes every queued write and joins the backend thread.
    ~ServiceHub();
    ServiceHub(const ServiceHub&) = delete;
    ServiceHub& operator=(const ServiceHub&) = delete;

    ServicesCore& core();
    Authentication& auth();
    // The way back from a damaged cached session: the embedded backend's; nothing with the remote one.
    SessionRecovery* sessionRecovery();
    EconomyBalances& balances();
    EconomyInventory& inventory();
    CloudSave& cloudSave();
    // Balances, inventory and cloud store changed together, all or nothing.
    PlayerOperations& operations();
    RemoteConfig& remoteConfig();
    DocumentDatabase& documents();
    SocialSdk& socialSdk();
    GamesPlatform& gamesPlatform();
    VideoAds& ads();
    Clipboard& clipboard();
    Browser& browser();
    ServiceFaults& faults();

    const std::filesystem::path& dataDirectory() const;
    // The embedded backend's database file ("services.db" in the data directory); empty
    // with the remote backend.
    std::filesystem::path databasePath() const;
    // The remote backend is in use (the settings named a services address).
    bool remote() const;

    // Save files: the embedded backend's way of moving a player to another device (a hosted
    // server offers transfer codes instead). Both need a signed-in player.
    bool saveFilesSupported() const;
    // Writes the signed-in player's whole save into "vellum-save-<UTC time>.json" in `directory`.
    ServiceTask<ExportedSave> exportSave(const std::filesystem::path& directory);
    // Continues as the player of a save file; what it replaces is first kept as a save file in
    // `asideDirectory`. A damaged or foreign file fails (InvalidArgument) and changes nothing.
    ServiceTask<ImportedSave> importSave(const std::filesystem::path& file, const std::filesystem::path& asideDirectory);

    // Copies what the calls started so far wrote into the database file itself (the app is
    // being paused, and may be killed there).
    void checkpoint();

    // Calls to the hosted services (core, sign-in, balances, inventory, cloud store, operations,
    // documents, save files) started and not yet completed: a call counts from its start until
    // its task completes at the start of a frame. Main thread only.
    int pendingCalls() const;

    // Blocks until the backend thread has finished every call started so far; their
    // completions still arrive through the queue. For tests and benchmarks.
    void waitForBackend();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Vellum::Platform
