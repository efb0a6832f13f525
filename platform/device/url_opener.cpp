/*
 * Checks that a link has a scheme, starts the program on it and returns without waiting for it to
 * end. Started processes are remembered in children_ and collected on a later Open() or in the
 * destructor.
 */
#include "platform/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "platform/core/log.h"

extern char** environ;

namespace plat {
namespace {

// A scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
bool HasScheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() {
    Reap();
}

bool UrlOpener::Open(std::string_view url) {
    Reap();
    // The program receives a C string, which an embedded zero byte would cut short.
    if (!HasScheme(url) || url.find('\0') != std::string_view::npos) {
        Log(LogLevel::Warning, "Not opening '{}': not a URL", url);
        return false;
    }
    std::string argument(url);
    char* argv[] = {program_.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself rather than setting errno, hence strerror(result) below.
    int result = ::posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log(LogLevel::Warning, "Cannot start {} to open a link: {}", program_, std::strerror(result));
        return false;
    }
    children_.push_back(child);
    return true;
}

// Collects the programs that have ended, so that none lingers as a zombie.
void UrlOpener::Reap() {
    // WNOHANG makes waitpid() return 0 for a child that is still running, which is kept; its pid
    // or -1 means there is nothing left to wait for.
    std::erase_if(children_, [](int child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace plat
