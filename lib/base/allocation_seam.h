// Test builds only (CAMDATA_ALLOCATION_SEAM): lets a test make the N-th
// allocation of the record code fail, and count what is still allocated.
// The shipped library is built without it.
#ifndef CAMDATA_BASE_ALLOCATION_SEAM_H
#define CAMDATA_BASE_ALLOCATION_SEAM_H

#include <cstddef>

namespace camdata {
namespace seam {

// From now on, allocation number `n` (counting from 1) fails; 0 lets every
// allocation succeed. Resets the count of allocations made.
void FailAllocationNumber(std::size_t n);

// The number of allocations asked for since the last FailAllocationNumber.
std::size_t AllocationsAsked();

// Blocks handed out and not yet released, over the whole process.
long Outstanding();

// Called by AllocateZeroed: false makes that allocation fail.
bool AllowAllocation(std::size_t bytes);

// Called by AllocateZeroed after a successful allocation, and by Release
// for every block it frees.
void NoteAllocated();
void NoteReleased();

}  // namespace seam
}  // namespace camdata

#endif  // CAMDATA_BASE_ALLOCATION_SEAM_H
