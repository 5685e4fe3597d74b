// Expected datasets written out field by field, as the tests' golden
// tables: the library tests' little-endian numbers (tests/item_bytes.h), and the
// two things datasets add, 64-bit numbers and PTP strings.
#ifndef CAMDATA_TESTS_PTPCAM_STORAGE_GOLDEN_BYTES_H
#define CAMDATA_TESTS_PTPCAM_STORAGE_GOLDEN_BYTES_H

#include <cstdint>
#include <string>

#include "../ptp_text.h"
#include "item_bytes.h"

namespace camdata {
namespace ptpcam {
namespace golden {

using camdata::test::Bytes;
using camdata::test::Join;
using camdata::test::U16;
using camdata::test::U32;

inline Bytes U64(std::uint64_t v)
{
    return Join({U32(static_cast<std::uint32_t>(v)), U32(static_cast<std::uint32_t>(v >> 32))});
}

// An ASCII text as a PTP string: the count of UTF-16 units with the
// terminator, the units, the terminator; the empty text is the count 0.
inline Bytes Str(const std::string &ascii)
{
    return ascii.empty() ? Bytes{0} : testing::PtpText(ascii);
}

}  // namespace golden
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_STORAGE_GOLDEN_BYTES_H
