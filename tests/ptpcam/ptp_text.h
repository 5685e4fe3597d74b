// The tests' PTP strings of ASCII characters: their count, then their
// UTF-16 units. Reading leaves the terminator out, and a short string fails
// the calling test.
#ifndef CAMDATA_TESTS_PTPCAM_PTP_TEXT_H
#define CAMDATA_TESTS_PTPCAM_PTP_TEXT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// ASCII `text` as a PTP string: the count of units with the terminator,
// the units, the terminator (the empty text too: the count 1, then 0).
inline std::vector<std::uint8_t> PtpText(const std::string &text)
{
    std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(text.size() + 1)};
    for (char c : text) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(0);
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_PTP_TEXT_H
