#pragma once
// What /proc tells of another process: the CPU time of all its threads, its resident memory, its open
// descriptors and threads, and which process of a session runs a given executable.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kestrova::bench {

// CPU-seconds (user and system) the process's threads have taken; negative when it cannot be read.
inline double ProcessCpuSecondsOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) return -1;
    // The name, in parentheses, may hold spaces: the fields are counted after its closing one.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    // From the state (field 3) on, utime and stime are fields 14 and 15.
    for (int i = 3; i < 14 && fields >> field; ++i) {
    }
    unsigned long long user = 0, system = 0;
    if (!(fields >> user >> system)) return -1;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// A number of the process's status file ("RssAnon: %ld kB", "Threads: %ld"); negative when it cannot be read.
inline long StatusFigureOf(pid_t pid, const char* format) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        long value = 0;
        if (std::sscanf(line.c_str(), format, &value) == 1) return value;
    }
    return -1;
}

// The process's anonymous resident memory (its own, apart from the pages of its code and files), in MB;
// negative when it cannot be read.
inline double ResidentMegabytesOf(pid_t pid) {
    const long kilobytes = StatusFigureOf(pid, "RssAnon: %ld kB");
    return kilobytes < 0 ? -1 : double(kilobytes) / 1024.0;
}

inline long ThreadsOf(pid_t pid) {
    return StatusFigureOf(pid, "Threads: %ld");
}

// The descriptors the process has open; negative when they cannot be listed.
inline long OpenDescriptorsOf(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error);
    if (error) return -1;
    long count = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) ++count;
    return count;
}

// The process of session `session` that runs `executable` (a process started under another, such as a
// profiler, is its child or further down); -1 when none does.
inline pid_t ProcessRunning(const std::string& executable, pid_t session) {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::canonical(executable, error);
    for (auto it = std::filesystem::directory_iterator("/proc", error);
         it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(it->path() / "stat");
        std::string stat;
        if (!std::getline(file, stat) || stat.rfind(')') == std::string::npos) continue;
        // After the name: state, parent, group and session.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string state;
        long parent = 0, group = 0, itsSession = 0;
        if (!(fields >> state >> parent >> group >> itsSession) || itsSession != session) continue;
        std::error_code unreadable;
        if (std::filesystem::read_symlink(it->path() / "exe", unreadable) == wanted) return pid_t(std::stol(name));
    }
    return -1;
}

}  // namespace kestrova::bench
