/*
 * Starts an external program on a path and watches for its end without blocking. open() spawns the
 * child and records it with its path; poll() later removes each finished child and sends failures
 * to onFailure.
 */
#include "platform/desktop/opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace pm::platform::desktop {

// This last poll() can still call onFailure, so whatever the callback uses must be alive here.
Opener::~Opener() {
    // Openers still running are left to finish on their own; reap those already done.
    poll();
}

void Opener::fail(const std::filesystem::path& path, const std::string& why) const {
    if (onFailure) onFailure(path, why);
}

bool Opener::open(const std::filesystem::path& path) {
    poll();
    // An absolute path never starts with '-', so the opener cannot take it for an option.
    const std::string arg = std::filesystem::absolute(path).string();
    // The array points into program_ and arg, which both outlive the spawn call.
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(arg.c_str()),
                            nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so errno is not read.
    const int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        fail(path, err == ENOENT ? program_ + " is not installed" : program_ + ": " + std::strerror(err));
        return false;
    }
    children_.push_back({pid, path});
    return true;
}

void Opener::poll() {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        const pid_t done = waitpid(it->pid, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // A missing program may show up as exit status 127 of the child instead of ENOENT in
        // open(); both give the same message.
        if (done < 0)
            fail(it->path, program_ + ": lost track of it");
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            fail(it->path, program_ + " is not installed");
        else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            fail(it->path, program_ + " exited with status " + std::to_string(WEXITSTATUS(status)));
        else if (WIFSIGNALED(status))
            fail(it->path, program_ + " was stopped by signal " + std::to_string(WTERMSIG(status)));
        it = children_.erase(it);
    }
}

}  // namespace pm::platform::desktop
