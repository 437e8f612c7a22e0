#pragma once
// A system that will not make one more thread, for the calling thread only: from RefuseNewThreads on, every
// thread or process it tries to start fails as pthread_create does when the system is out of threads
// (EAGAIN), to the end of that thread. Other threads are untouched, so run it on a thread of the test's own.

namespace kestrova::testing {

// False when the filter could not be installed.
[[nodiscard]] bool RefuseNewThreads();

}  // namespace kestrova::testing
