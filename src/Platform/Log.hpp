#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

// The engine log: ordinary lines and error lines, nothing finer. Lines go to
// stderr (unless muted), to the log file once one is opened, and to every capture.
class Log {
public:
    enum class Level { Info, Error };
    using Listener = std::function<void(Level, std::string_view)>;

    static void info(std::string_view line);
    static void error(std::string_view line);
    static void write(Level level, std::string_view line);

    // Opens (appending) the log file, e.g. "<data dir>/vellum.log". Returns false if it cannot.
    // The log file keeps at most this many bytes before it moves to "<name>.1".
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
    // Appends to the file at `path` (made owner-only); a symlink there is refused.
    static bool openFile(const std::filesystem::path& path);
    static void closeFile();
    static void setStderrEnabled(bool enabled);

    // Adds a listener that sees every line; returns an id for removeListener.
    static int addListener(Listener listener);
    static void removeListener(int id);
};

// Records every log line written while it exists (tests, the scripted runner's wait-log).
class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    bool contains(std::string_view fragment) const;
    bool containsError(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    int id_;
    std::vector<Line> lines_;
};

}  // namespace Vellum::Platform
