#pragma once
// The one switch between a descriptor's blocking and non-blocking modes. In non-blocking mode a call that
// would wait returns at once: the socket's own bounded waits do the waiting instead.

namespace kestrova {

// Whether calls on `handle` return at once; false also when its mode cannot be read.
[[nodiscard]] bool IsNonBlocking(int handle);
// Puts `handle` into non-blocking (true) or blocking (false) mode; false when the system refuses.
[[nodiscard]] bool SetNonBlocking(int handle, bool nonBlocking);

}  // namespace kestrova
