#include "base/allocation.h"

#include <cstdlib>
#include <cstring>

#ifdef CAMDATA_ALLOCATION_SEAM
#include "base/allocation_seam.h"
#endif

namespace camdata {

namespace {

// `get(n)` for `bytes`, through the seam in a test build. malloc(0) and
// calloc(0) may give null; one byte is asked for then, so that an empty
// array is still a present one.
template <typename Get>
void *Take(std::size_t bytes, Get get)
{
#ifdef CAMDATA_ALLOCATION_SEAM
    if (!seam::AllowAllocation(bytes)) {
        return nullptr;
    }
#endif
    void *memory = get(bytes == 0 ? 1 : bytes);
#ifdef CAMDATA_ALLOCATION_SEAM
    if (memory != nullptr) {
        seam::NoteAllocated();
    }
#endif
    return memory;
}

}  // namespace

void *AllocateZeroed(std::size_t bytes)
{
    // A small block is taken as malloc gives it and cleared here: glibc's
    // calloc always takes its slow path, where malloc first looks in the
    // thread's cache of freed blocks. A large one comes from calloc, which
    // knows when fresh pages are zero already. Compilers turn malloc and a
    // memset of the whole block back into calloc, so the memset is reached
    // through a pointer they cannot see through.
    constexpr std::size_t kSmallBlock = 64 * 1024;
    static void *(*const volatile clear)(void *, int, std::size_t) = std::memset;
    return Take(bytes, [](std::size_t n) {
        if (n > kSmallBlock) {
            return std::calloc(n, 1);
        }
        void *memory = std::malloc(n);
        return memory != nullptr ? clear(memory, 0, n) : nullptr;
    });
}

void *Allocate(std::size_t bytes)
{
    return Take(bytes, [](std::size_t n) { return std::malloc(n); });
}

void Release(const void *memory)
{
#ifdef CAMDATA_ALLOCATION_SEAM
    if (memory != nullptr) {
        seam::NoteReleased();
    }
#endif
    std::free(const_cast<void *>(memory));
}

}  // namespace camdata
