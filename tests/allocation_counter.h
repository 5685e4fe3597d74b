// Every operator new and delete of a test program, replaced (link
// allocation_counter.cpp into the program): allocations are counted, and
// the n-th one from now can be made to fail, for tests that check a call
// asks for no memory or survives running out of it.
//
// The counters are plain process-wide numbers: use them from one thread.
#ifndef CAMDATA_TESTS_ALLOCATION_COUNTER_H
#define CAMDATA_TESTS_ALLOCATION_COUNTER_H

#include <cstddef>

namespace camdata {
namespace allocations {

// Allocations made since the program started.
std::size_t AllocationCount();

// Allocations made and not yet freed (a difference of two readings is what
// the code between them kept).
std::size_t LiveAllocations();

// The n-th allocation from now (1: the next one) fails: the throwing forms
// throw std::bad_alloc, the nothrow forms answer null. Once only; 0 calls
// it off.
void FailNthAllocation(std::size_t n);

// Whether the failure asked for has happened since FailNthAllocation; the
// countdown is called off either way.
bool TakeAllocationFailure();

}  // namespace allocations
}  // namespace camdata

#endif  // CAMDATA_TESTS_ALLOCATION_COUNTER_H
