/*
 * Opens web addresses through the desktop's opener, or through a new tab in the browser build. An
 * address must first pass a scheme, length and character check, then it is recorded, and in
 * record-only mode the work stops there. Each started opener is a child process whose id is kept
 * until a later call, or the destructor, finds it finished and collects it.
 */
#include "Platform/Services/Local/SystemBrowser.hpp"

#include "Platform/Log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace Vellum::Platform::Local {

namespace {

constexpr std::size_t kMaxUrlLength = 2048;

bool acceptableUrl(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() > kMaxUrlLength) return false;
    // Refuses spaces and control characters; bytes from 0x80 up pass, because the comparison is
    // unsigned.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

SystemBrowser::~SystemBrowser() { reapFinished(); }

bool SystemBrowser::openUrl(const std::string& url) {
    reapFinished();
    if (!acceptableUrl(url)) {
        Log::error("Browser: refused to open \"" + url.substr(0, 200) + "\": only http:// and https:// addresses open");
        return false;
    }
    opened_.push_back(url);
    if (recordOnly_) return true;

#ifdef __EMSCRIPTEN__
    // In the browser build the page opens it in a new tab.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    // The address is one argument of the opener: no shell ever sees it.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so rc, not errno, goes to strerror.
    const int rc = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::error(std::string("Browser: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    children_.push_back(child);
    return true;
#endif
}

void SystemBrowser::reapFinished() {
#ifndef __EMSCRIPTEN__
    // With WNOHANG, waitpid returns 0 for an opener still running, which stays listed; ECHILD
    // means there is nothing left to wait for, so the id is dropped.
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
#endif
}

}  // namespace Vellum::Platform::Local
