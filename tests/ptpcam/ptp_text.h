// The tests' reading of a PTP string of ASCII characters: its count, then
// its UTF-16 units; the terminator is left out. A short string fails the
// calling test.
#ifndef CAMDATA_TESTS_PTPCAM_PTP_TEXT_H
#define CAMDATA_TESTS_PTPCAM_PTP_TEXT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace testing {

inline std::string ReadPtpText(WireReader &r)
{
    std::uint8_t count = 0;
    EXPECT_TRUE(r.U8(&count));
    std::string text;
    for (std::uint8_t i = 0; i < count; ++i) {
        std::uint16_t unit = 0;
        EXPECT_TRUE(r.U16(&unit));
        if (unit != 0) {
            text.push_back(static_cast<char>(unit));
        }
    }
    return text;
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_PTP_TEXT_H
