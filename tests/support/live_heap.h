#pragma once
// The bytes this process holds allocated right now: what a test compares before and after work that must
// not keep memory. Counted by the allocator in use, the sanitizers' own where a sanitizer replaces glibc's.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' runtime has it; not every compiler ships the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace kestrova::testing {

inline size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks in the arenas, and the large ones mapped apart
#endif
}

}  // namespace kestrova::testing
