/*
 * Turns host text into an IPv4 address in host byte order. Dotted text is parsed directly; any
 * other name goes to the process-wide lookup if one is installed, or to getaddrinfo if not. The
 * installed lookup sits behind a mutex, so it may be replaced while other threads resolve. Service
 * names become TCP ports through getservbyname_r.
 */
#include "platform/net/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <mutex>

namespace kestrova {
namespace {

std::mutex lookupMutex;
HostLookup installedLookup;

std::optional<uint32_t> SystemLookup(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only IPv4 stream results are asked for, and only the first entry's address is used.
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return address;
}

}  // namespace

void SetHostLookup(HostLookup lookup) {
    std::lock_guard<std::mutex> guard(lookupMutex);
    installedLookup = std::move(lookup);
}

std::optional<uint32_t> FindHostAddress(const std::string& text) {
    if (text.empty()) return std::nullopt;
    in_addr dotted{};
    if (inet_pton(AF_INET, text.c_str(), &dotted) == 1) return ntohl(dotted.s_addr);
    HostLookup lookup;
    {
        std::lock_guard<std::mutex> guard(lookupMutex);
        // The copy is called outside the lock, so a slow lookup does not hold the mutex, and a
        // concurrent SetHostLookup cannot destroy the function while it runs.
        lookup = installedLookup;
    }
    return lookup ? lookup(text) : SystemLookup(text);
}

uint32_t ResolveHost(const char* text) {
    if (text == nullptr) return 0;
    return FindHostAddress(text).value_or(0);
}

std::optional<uint16_t> FindServicePort(const char* service) {
    servent entry;
    servent* found = nullptr;
    char buffer[1024];
    if (getservbyname_r(service, "tcp", &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    // s_port holds the port in network order inside an int.
    return ntohs(uint16_t(found->s_port));
}

}  // namespace kestrova
