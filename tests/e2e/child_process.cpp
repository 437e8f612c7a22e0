/*
 * Starts programs for the end-to-end tests with `posix_spawnp`, giving each its own session. Stdin
 * is `/dev/null`, and stdout and stderr are appended to one log file. `MergedEnvironment` and
 * `SpawnArguments` build the null-terminated arrays that the spawn takes. The exit status is
 * collected once, through `ExitCode`, `WaitForExit` or `Kill`, and cached in `exitCode_`. After
 * that no further `waitpid` is made. The destructor kills the whole session.
 */
#include "tests/e2e/child_process.h"
#include "tests/support/wait_until.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace kestrova::e2e {
std::vector<std::string> MergedEnvironment(const Environment& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        // Entries without '=' are skipped. When a name repeats, the later entry wins.
        if (equals) variables[std::string(*entry, size_t(equals - *entry))] = equals + 1;
    }
    for (const auto& [name, value] : changes) variables[name] = value;
    std::vector<std::string> merged;
    // The map sorts the output by name, and any `changes` replace inherited values of the same
    // name.
    for (const auto& [name, value] : variables) merged.push_back(name + "=" + value);
    return merged;
}

std::vector<char*> SpawnArguments(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    // The pointers point into the strings' own buffers, so `texts` must not be resized or
    // destroyed while the pointers are in use.
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment,
                           const std::string& log)
    : log_(log) {
    std::vector<std::string> variables = MergedEnvironment(environment);
    std::vector<std::string> arguments = argv;
    const std::vector<char*> envp = SpawnArguments(variables);
    const std::vector<char*> args = SpawnArguments(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Stderr is made a copy of descriptor 1 after the log is opened there, so both streams share
    // one append-mode file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // As a session leader, the child's pid is also its process group id, which is what lets `Kill`
    // signal `-pid_`.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // On a spawn error, `pid_` is set to -1, which makes `Started` false and turns `ExitCode` and
    // `Kill` into no-ops.
    if (posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    Kill();
}

std::optional<int> ChildProcess::ExitCode() {
    if (exitCode_ || pid_ <= 0) return exitCode_;
    int status = 0;
    // `WNOHANG` returns at once while the program runs, leaving `exitCode_` empty. An end by
    // signal is recorded as -1.
    if (waitpid(pid_, &status, WNOHANG) == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    testing::WaitUntil([&] { return ExitCode() || pid_ <= 0; }, limit);
    return exitCode_;
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    // The session's group has the program's id; its members may outlive the program.
    kill(-pid_, SIGKILL);
    // The status is waited for only if it was not already collected, since a second `waitpid` on a
    // reaped pid would not return it.
    if (!exitCode_) {
        int status = 0;
        waitpid(pid_, &status, 0);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

std::string ChildProcess::Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kestrova::e2e
