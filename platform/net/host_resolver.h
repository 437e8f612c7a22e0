#pragma once
// Names to numbers for outgoing connections: host names to IPv4 addresses, behind a seam that tests fill so
// that no lookup leaves the machine, and service names to ports. Any thread may call these.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrova {

// Looks a host name up: its first IPv4 address in host byte order, or none when the name is unknown.
using HostLookup = std::function<std::optional<uint32_t>(const std::string& name)>;
// Installs `lookup` for the whole process; an empty one puts the system's resolver back.
void SetHostLookup(HostLookup lookup);

// The IPv4 address in host byte order of a dotted address text as it stands or, failing that, of a host
// name through the installed lookup; none when the name is unknown or the text empty.
[[nodiscard]] std::optional<uint32_t> FindHostAddress(const std::string& text);
// As FindHostAddress, with 0 for a null text or an unknown name, as the IP camera and the listener take it.
[[nodiscard]] uint32_t ResolveHost(const char* text);

// The TCP port of a service the system names (its services database), or none when it has no such service.
[[nodiscard]] std::optional<uint16_t> FindServicePort(const char* service);

}  // namespace kestrova
