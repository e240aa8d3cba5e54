/*
 * Starts the handler as one child process per opened target and keeps its pid until a wait that
 * does not block shows it has ended. Open adds pids to m_children and Reap removes them, so a
 * finished child stays a zombie until the next Reap. The list has no lock, so both belong on one
 * thread.
 */
#include "hosts/desktop/ExternalOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace zorblent {

namespace {

constexpr const char* kHandler = "xdg-open";

}  // namespace

ExternalOpener::~ExternalOpener() {
    Reap();
}

bool ExternalOpener::HandlerAvailable() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // The last folder has no colon after it, and npos + 1 would wrap to 0 and yield the same
        // text forever, so an empty view ends the loop instead.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (!folder.empty() && ::access((folder + "/" + kHandler).c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool ExternalOpener::Open(std::string_view target, std::string* error) {
    const std::string text(target);
    if (!m_enabled) {
        std::fprintf(stderr, "zorblent: would open %s\n", text.c_str());
        return true;
    }
    // The handler's own chatter stays out of the game's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string handler = kHandler;
    char* argv[] = {handler.data(), const_cast<char*>(text.c_str()), nullptr};
    pid_t child = 0;
    // The spawn call returns its error number rather than leaving it in errno, hence
    // strerror(result) below.
    const int result = posix_spawnp(&child, kHandler, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        *error = std::string("cannot start ") + kHandler + ": " + std::strerror(result);
        return false;
    }
    m_children.push_back(child);
    return true;
}

void ExternalOpener::Reap() {
    std::erase_if(m_children, [](pid_t child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        // A result of 0 means the child still runs and its pid stays listed; a negative one means
        // it cannot be waited for, so keeping it would be pointless.
        return done == child || done < 0;
    });
}

}  // namespace zorblent
