// The size of a block that the library allocated: exact on Windows and
// under AddressSanitizer, rounded up to the allocator's granule (less than
// 32 bytes more) with glibc.
#ifndef CAMDATA_TESTS_CONNECTION_ALLOCATED_BYTES_H
#define CAMDATA_TESTS_CONNECTION_ALLOCATED_BYTES_H

#include <cstddef>

#if defined(_WIN32)
#include <malloc.h>
#else
#include <malloc.h>
#endif

namespace camdata::test {

inline std::size_t AllocatedBytes(void *block)
{
#if defined(_WIN32)
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_CONNECTION_ALLOCATED_BYTES_H
