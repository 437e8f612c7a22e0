#include "platform/shell/shell_open.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <stop_token>
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/thread.h"

extern char** environ;

namespace kestrova {
namespace {

constexpr char kComponent[] = "shell";
constexpr char kDefaultOpener[] = "xdg-open";

std::mutex g_openerMutex;
std::string g_opener = kDefaultOpener;

std::string Opener() {
    std::lock_guard<std::mutex> g(g_openerMutex);
    return g_opener;
}

// "scheme:rest" with a scheme of a letter followed by letters, digits, "+", "-" or ".".
bool IsAddress(std::string_view target) {
    size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The threads that wait for the started programs.
ThreadGroup& WatchThreads() {
    static ThreadGroup threads;
    return threads;
}

// How a program ended, from its wait status: "with exit code 4", "by signal 9 (SIGKILL)".
std::string EndText(int status) {
    if (WIFEXITED(status)) return "with exit code " + std::to_string(WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    const char* name = sigabbrev_np(signal);
    return "by signal " + std::to_string(signal) + (name ? std::string(" (SIG") + name + ")" : std::string());
}

// Waits for the program behind `pidFd` to end, reaps it and logs an end that was not a success. A stop ends
// the wait and leaves the program running on its own; the system reaps it once this process has ended.
void WatchProgram(pid_t pid, int pidFd, const std::string& name, StopFlag& stop) {
    const int wake = eventfd(0, EFD_CLOEXEC);
    if (wake < 0) {
        LogWarning(kComponent, "cannot wait for " + name + ": " + SystemErrorText(errno));
    } else {
        {
            const std::stop_callback wakeUp(stop.Token(), [wake] { (void)eventfd_write(wake, 1); });
            pollfd waits[2] = {{pidFd, POLLIN, 0}, {wake, POLLIN, 0}};
            while (poll(waits, 2, -1) < 0 && errno == EINTR) {
            }
        }
        close(wake);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            LogWarning(kComponent, name + " ended " + EndText(status));
    }
    close(pidFd);
}

}  // namespace

bool StartProgram(const std::vector<std::string>& argv, int stdinFd) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    // Our sockets (the web server's listener among them) must not live on in a browser we start.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);  // the program ignores it; the child should not inherit that
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const bool searchPath = argv[0].find('/') == std::string::npos;
    int err = searchPath ? posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ)
                         : posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        LogError(kComponent, "cannot start " + argv[0] + ": " + SystemErrorText(err));
        return false;
    }
    // Started either way from here on; what follows only decides whether its end is waited for.
    // Through syscall: this C library's header declares pidfd_open without C linkage.
    const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0) {
        LogWarning(kComponent, "cannot wait for " + argv[0] + ": " + SystemErrorText(errno));
        return true;
    }
    try {
        if (WatchThreads().Start([pid, pidFd, name = argv[0]](StopFlag& stop) { WatchProgram(pid, pidFd, name, stop); }))
            return true;
        LogWarning(kComponent, "not waiting for " + argv[0] + ": the program is ending");
    } catch (const std::system_error& error) {
        LogWarning(kComponent, "no thread to wait for " + argv[0] + ": " + error.what());
    }
    close(pidFd);
    return true;
}

void StopWatchingPrograms() {
    WatchThreads().StopAll();
}

bool ShellOpen(std::wstring_view target) {
    const std::string path = NativePath(target);
    if (path.empty()) return false;
    if (FileExists(target)) {
        if (IsProgramFile(path))
            return StartProgram({path.find('/') == std::string::npos ? "./" + path : path});
        return StartProgram({Opener(), path});
    }
    if (IsAddress(path)) return StartProgram({Opener(), path});
    LogError(kComponent, "nothing to open at " + path);
    return false;
}

bool OpenHelp() {
    return ShellOpen(ProgramDataFolder() + L"Kestrova.html");
}

void SetShellOpener(std::string program) {
    std::lock_guard<std::mutex> g(g_openerMutex);
    g_opener = program.empty() ? kDefaultOpener : std::move(program);
}

}  // namespace kestrova
