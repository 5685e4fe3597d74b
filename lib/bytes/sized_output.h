// The size-query convention, in one place, for the items of a record and
// the property datasets alike: a layout is run once counting, to learn its
// size and store it in the size slot, and, when there is a buffer, once
// more into the buffer, writing exactly that many bytes. Nothing is
// allocated.
#ifndef CAMDATA_BYTES_SIZED_OUTPUT_H
#define CAMDATA_BYTES_SIZED_OUTPUT_H

#include <cstddef>
#include <cstdint>

#include "bytes/byte_writer.h"
#include "camdata/camdata.h"

namespace camdata {

// `write(out)` writes the layout into `out` and returns true, or refuses the
// call by returning false; it gives the same answer on both runs. A refused
// call writes neither the size slot nor the buffer.
template <typename Write>
std::uint32_t WriteSized(std::uint32_t *size, void *buffer, Write write)
{
    ByteWriter counter;
    if (!write(counter)) {
        return RESULT_INVALID_PARAMETER;
    }
    const std::size_t bytes = counter.size();
    *size = static_cast<std::uint32_t>(bytes);
    if (buffer != nullptr) {
        ByteWriter out(buffer, bytes);
        write(out);
    }
    return RESULT_OK;
}

}  // namespace camdata

#endif  // CAMDATA_BYTES_SIZED_OUTPUT_H
