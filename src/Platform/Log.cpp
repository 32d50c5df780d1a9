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

struct LogState {
    std::mutex mutex;
    bool stderrEnabled = true;
    int consoleColumns = 0;  // measured when the console is first used
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
};

LogState& state() {
    static LogState s;
    return s;
}

std::shared_ptr<spdlog::logger> makeConsole() {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("vellum-console", sink);
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    return logger;
}

}  // namespace

void Log::info(std::string_view line) { write(Level::Info, line); }
void Log::error(std::string_view line) { write(Level::Error, line); }

void Log::write(Level level, std::string_view line) {
    auto& s = state();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled) {
            if (!s.console) {
                s.console = makeConsole();
                s.consoleColumns = consoleColumns();
            }
            // One screen line each: the log file keeps the whole line.
            const std::string shown =
                consoleLine(level == Level::Error ? "[error] " + std::string(line) : std::string(line), s.consoleColumns);
            s.console->info("{}", shown);
        }
        if (s.file) {
            if (level == Level::Error) {
                s.file->error("{}", line);
            } else {
                s.file->info("{}", line);
            }
        }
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
        // Create the file owner-only before the sink opens it for appending.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::fchmod(fd, 0600);
        ::close(fd);
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), false);
        auto logger = std::make_shared<spdlog::logger>("vellum-file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        logger->flush_on(spdlog::level::info);
        s.file = logger;
        return true;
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

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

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
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace Vellum::Platform
