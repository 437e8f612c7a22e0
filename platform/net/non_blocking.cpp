/*
 * Reads a descriptor's status flags with fcntl and changes only O_NONBLOCK, leaving every other
 * flag as it was.
 */
#include "platform/net/non_blocking.h"

#include <fcntl.h>

namespace kestrova {

bool IsNonBlocking(int handle) {
    const int flags = fcntl(handle, F_GETFL, 0);
    return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

bool SetNonBlocking(int handle, bool nonBlocking) {
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(handle, F_SETFL, nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

}  // namespace kestrova
