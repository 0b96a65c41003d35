#pragma once
// Starting a program of the build and waiting for it with a time limit, for the tests that run
// the real programs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pm::test {

// Starts `argv` with `extraEnv` ("NAME=value") added to this process's environment, its output
// and errors going to `output`.
inline pid_t startProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnv,
                          const std::filesystem::path& output) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const auto& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0], &files, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

struct Outcome {
    bool timedOut = false;
    int status = 0;  // as waitpid gives it
    [[nodiscard]] bool exitedWith(int code) const {
        return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code;
    }
    [[nodiscard]] std::string describe() const {
        if (timedOut) return "still running at the time limit (killed)";
        if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
};

// Waits up to `limit`; a program still running then is killed and reported as timed out.
inline Outcome waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    Outcome o;
    for (;;) {
        const pid_t done = ::waitpid(pid, &o.status, WNOHANG);
        if (done == pid) return o;
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &o.status, 0);
    o.timedOut = true;
    return o;
}

}  // namespace pm::test
