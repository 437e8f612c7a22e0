#pragma once
// What /proc tells of another process: the CPU time of all its threads and its resident memory.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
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

// The process's anonymous resident memory (its own, apart from the pages of its code and files), in MB;
// negative when it cannot be read.
inline double ResidentMegabytesOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        long kilobytes = 0;
        if (std::sscanf(line.c_str(), "RssAnon: %ld kB", &kilobytes) == 1) return double(kilobytes) / 1024.0;
    }
    return -1;
}

}  // namespace kestrova::bench
