/*
 * Replaces the global operator new and delete so that allocations are counted and a chosen one can
 * be made to fail. The plain forms go through Allocate and Free, which sit on malloc and free; the
 * aligned forms wrap the same pair, so each block counts once whichever form made it.
 * FailNthAllocation sets a countdown that Allocate steps down, and TakeAllocationFailure reports
 * whether it ran out and cancels it.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace camdata {
namespace allocations {
namespace {

// Atomic so that a program with other threads stays sound; the countdown
// is meant for one thread.
std::atomic<std::size_t> made{0};
// These start from constants, so they are ready before any dynamic initializer in the program
// allocates.
std::atomic<std::size_t> freed{0};
std::atomic<std::size_t> countdown{0};  // 0: no failure asked for
std::atomic<bool> failed{false};

void *Allocate(std::size_t bytes)
{
    std::size_t left = countdown.load();
    // A failed exchange reloads left, so each pass works on the current value, and the loop stops
    // at 0 without wrapping. After FailNthAllocation(2) the first call sees 2 and goes on; the
    // second sees 1, leaves 0 and throws, and later calls succeed.
    while (left != 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) {
        failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may answer null, which would look like exhausted memory, so at least one byte is
    // asked for.
    void *memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    // Counted only after success, so a refused allocation changes neither count.
    ++made;
    return memory;
}

void Free(void *memory)
{
    if (memory != nullptr) {
        ++freed;
        std::free(memory);
    }
}

// Aligned blocks come from an ordinary one, large enough to hold the
// alignment's worth of slack and, just below the aligned address, the
// address malloc answered.
void *AllocateAligned(std::size_t bytes, std::align_val_t alignment)
{
    // At least a pointer's alignment, so that the slot below the aligned address is itself aligned
    // for a pointer.
    const std::size_t align = static_cast<std::size_t>(alignment) < alignof(void *)
                                  ? alignof(void *)
                                  : static_cast<std::size_t>(alignment);
    // Keeps the sum below from wrapping to a small size. Such a request throws without using up
    // the countdown.
    if (bytes > SIZE_MAX - align - sizeof(void *)) {
        throw std::bad_alloc();
    }
    void *base = Allocate(bytes + align + sizeof(void *));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(base) + sizeof(void *);
    // Rounds up to a multiple of align. With 8-byte pointers, a base of 0x1010 and align 64, first
    // is 0x1018, aligned is 0x1040 and the slot is at 0x1038.
    const std::uintptr_t aligned = (first + align - 1) / align * align;
    void **slot = reinterpret_cast<void **>(aligned) - 1;
    *slot = base;
    return reinterpret_cast<void *>(aligned);
}

void FreeAligned(void *memory)
{
    if (memory != nullptr) {
        // Only for addresses from AllocateAligned: it reads the base address from the slot just
        // below.
        Free(*(static_cast<void **>(memory) - 1));
    }
}

}  // namespace

std::size_t AllocationCount()
{
    return made;
}

std::size_t LiveAllocations()
{
    return made - freed;
}

void FailNthAllocation(std::size_t n)
{
    countdown = n;
    failed = false;
}

bool TakeAllocationFailure()
{
    countdown = 0;
    // Reading clears the flag, so a second call answers false.
    return failed.exchange(false);
}

}  // namespace allocations
}  // namespace camdata

using camdata::allocations::Allocate;
using camdata::allocations::AllocateAligned;
using camdata::allocations::Free;
using camdata::allocations::FreeAligned;

void *operator new(std::size_t bytes)
{
    return Allocate(bytes);
}
void *operator new[](std::size_t bytes)
{
    return Allocate(bytes);
}
// The planned failure arrives as an exception and leaves as null; it still counts as having
// happened.
void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t bytes, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}
void *operator new(std::size_t bytes, std::align_val_t alignment)
{
    return AllocateAligned(bytes, alignment);
}
void *operator new[](std::size_t bytes, std::align_val_t alignment)
{
    return AllocateAligned(bytes, alignment);
}
void *operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    try {
        return AllocateAligned(bytes, alignment);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    try {
        return AllocateAligned(bytes, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Every form of delete must match its form of new: an aligned block's address is not the one
// malloc gave.
void operator delete(void *memory) noexcept
{
    Free(memory);
}
void operator delete[](void *memory) noexcept
{
    Free(memory);
}
void operator delete(void *memory, std::size_t) noexcept
{
    Free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept
{
    Free(memory);
}
// Called when a constructor throws inside a nothrow new expression.
void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    Free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    Free(memory);
}
void operator delete(void *memory, std::align_val_t) noexcept
{
    FreeAligned(memory);
}
void operator delete[](void *memory, std::align_val_t) noexcept
{
    FreeAligned(memory);
}
void operator delete(void *memory, std::size_t, std::align_val_t) noexcept
{
    FreeAligned(memory);
}
void operator delete[](void *memory, std::size_t, std::align_val_t) noexcept
{
    FreeAligned(memory);
}
void operator delete(void *memory, std::align_val_t, const std::nothrow_t &) noexcept
{
    FreeAligned(memory);
}
void operator delete[](void *memory, std::align_val_t, const std::nothrow_t &) noexcept
{
    FreeAligned(memory);
}
