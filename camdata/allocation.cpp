#include "camdata/allocation.h"

#include <cstdlib>
#include <cstring>

#ifdef CAMDATA_ALLOCATION_SEAM
#include "camdata/allocation_seam.h"
#endif

namespace camdata {

void *AllocateZeroed(std::size_t bytes)
{
#ifdef CAMDATA_ALLOCATION_SEAM
    if (!seam::AllowAllocation(bytes)) {
        return nullptr;
    }
#endif
    // calloc(0) may give null; ask for one byte so that an empty array is
    // still a present one.
    void *memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
#ifdef CAMDATA_ALLOCATION_SEAM
    if (memory != nullptr) {
        seam::NoteAllocated();
    }
#endif
    return memory;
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

char *DuplicateText(const char *text)
{
    const std::size_t bytes = std::strlen(text) + 1;
    char *copy = static_cast<char *>(AllocateZeroed(bytes));
    if (copy != nullptr) {
        std::memcpy(copy, text, bytes);
    }
    return copy;
}

}  // namespace camdata
