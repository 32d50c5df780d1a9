#include "Platform/Log.hpp"

#include "Platform/ConsoleLine.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <mutex>

namespace Vellum::Platform {

namespace {

// `mutex` guards all the other members; the functions that take an LogState& expect it to be held
// already.
struct LogState {
    std::mutex mutex;
    bool stderrEnabled = true;
    int consoleColumns = 0;  // measured when the console is first used
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::filesystem::path filePath;
    std::uintmax_t fileBytes = 0;  // the file's size, as far as this process wrote it
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
};

// Built on first use, so logging also works during the setup of other static objects.
LogState& state() {
    static LogState s;
    return s;
}

std::shared_ptr<spdlog::logger> makeConsole() {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("vellum-console", sink);
    // The bare message, without time or level; write() adds the error mark itself.
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    return logger;
}

// Opens (creating it owner-only) the log file at `path` for appending, without following
// a symlink planted in its place. Null when it cannot.
std::shared_ptr<spdlog::logger> openLogFile(const std::filesystem::path& path, std::uintmax_t& size) {
    // Non-blocking: a pipe planted at the name fails here (no reader) instead of waiting for one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fchmod(fd, 0600);
    size = static_cast<std::uintmax_t>(info.st_size);
    ::close(fd);
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), false);
    auto logger = std::make_shared<spdlog::logger>("vellum-file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    logger->flush_on(spdlog::level::info);
    return logger;
}

// Past its size limit the log moves to "<name>.1" (replacing the one before) and starts anew.
void rotateIfFull(LogState& s) {
    if (!s.file || s.fileBytes < Log::kMaxFileBytes) return;
    // Closed before the rename; an open sink would go on writing to the moved file.
    s.file.reset();
    std::error_code ec;
    auto older = s.filePath;
    older += ".1";
    // A failed rename does not throw. The same file is then reopened with its full size, so the
    // next write tries again.
    std::filesystem::rename(s.filePath, older, ec);
    try {
        s.file = openLogFile(s.filePath, s.fileBytes);
    } catch (const std::exception&) {
        // With no file, write() skips this output until openFile succeeds.
        s.file.reset();
    }
}

}  // namespace

void Log::info(std::string_view line) { write(Level::Info, line); }
void Log::error(std::string_view line) { write(Level::Error, line); }

void Log::write(Level level, std::string_view line) {
    auto& s = state();
    std::map<int, Listener> listeners;
    {
        // Held across both outputs, so lines from several threads appear in the same order in the
        // console and the file.
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled) {
            if (!s.console) {
                s.console = makeConsole();
                s.consoleColumns = consoleColumns();
            }
            // One screen line each: the log file keeps the whole line.
            const std::string shown =
                consoleLine(level == Level::Error ? "[error] " + std::string(line) : std::string(line), s.consoleColumns);
            // The line is passed as an argument, so braces in it are not read as format fields.
            s.console->info("{}", shown);
        }
        if (s.file) {
            if (level == Level::Error) {
                s.file->error("{}", line);
            } else {
                s.file->info("{}", line);
            }
            // An estimate slightly on the high side: a 100-byte info line counts as 132 and takes
            // 130 with its newline.
            s.fileBytes += line.size() + 32;  // the line and its time stamp and level
            rotateIfFull(s);
        }
        // Working on a copy lets a listener add or remove listeners without locking up or
        // disturbing the loop.
        listeners = s.listeners;
    }
    // Listeners run outside the lock so they may log themselves.
    for (auto& [id, listener] : listeners) {
        listener(level, line);
    }
}

bool Log::openFile(const std::filesystem::path& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    try {
        // Stored first, because rotateIfFull builds both file names from it.
        s.filePath = path;
        s.file = openLogFile(path, s.fileBytes);
        rotateIfFull(s);
        return static_cast<bool>(s.file);
    } catch (const std::exception&) {
        s.file.reset();
        return false;
    }
}

void Log::closeFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
}

void Log::setStderrEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

int Log::addListener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

LogCapture::LogCapture()
    : id_(Log::addListener([this](Log::Level level, std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.push_back({level, std::string(line)});
      })) {}

LogCapture::~LogCapture() { Log::removeListener(id_); }

// Returns a copy, so the caller can read it while other threads go on logging.
std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// count() takes the lock itself; locking here as well would deadlock.
bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

bool LogCapture::containsError(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.level == Log::Level::Error && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& line : lines_) {
        // Counts matching lines, not occurrences: a line holding the fragment twice adds one.
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace Vellum::Platform
