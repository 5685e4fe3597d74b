#include "base/allocation_seam.h"

#include <atomic>

namespace camdata {
namespace seam {
namespace {
std::atomic<std::size_t> g_failAt{0};
std::atomic<std::size_t> g_asked{0};
std::atomic<long> g_outstanding{0};
}  // namespace

void FailAllocationNumber(std::size_t n)
{
    g_asked = 0;
    g_failAt = n;
}

std::size_t AllocationsAsked()
{
    return g_asked;
}

long Outstanding()
{
    return g_outstanding;
}

void NoteAllocated()
{
    ++g_outstanding;
}

void NoteReleased()
{
    --g_outstanding;
}

bool AllowAllocation(std::size_t)
{
    const std::size_t number = ++g_asked;
    return g_failAt == 0 || number != g_failAt;
}

}  // namespace seam
}  // namespace camdata
