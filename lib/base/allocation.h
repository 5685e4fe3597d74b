// The one place where records and their parts get memory. Every allocation
// of the record code goes through here, so that a test build can make the
// N-th one fail (see allocation_seam.h in the tests).
#ifndef CAMDATA_BASE_ALLOCATION_H
#define CAMDATA_BASE_ALLOCATION_H

#include <cstddef>

namespace camdata {

// Zero-filled memory of `bytes` bytes, or null when memory is exhausted.
void *AllocateZeroed(std::size_t bytes);

// Memory of `bytes` bytes whose content is unset, for a block that its
// maker fills entirely; null when memory is exhausted.
void *Allocate(std::size_t bytes);

// Frees what AllocateZeroed gave; null does nothing.
void Release(const void *memory);

}  // namespace camdata

#endif  // CAMDATA_BASE_ALLOCATION_H
