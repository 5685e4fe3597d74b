// The code tables: every standard response code has its name, and object
// format codes are told from other codes by their form.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

TEST(PtpCodes, EveryStandardResponseHasOneName)
{
    std::set<std::string> names;
    for (std::uint16_t code = 0x2001; code <= 0x2020; ++code) {
        const char *name = ResponseName(code);
        ASSERT_NE(name, nullptr) << std::hex << code;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_STREQ(ResponseName(kRcInvalidStorageId), "InvalidStorageID");
    EXPECT_STREQ(ResponseName(kRcNoThumbnailPresent), "NoThumbnailPresent");
    EXPECT_EQ(ResponseName(0x2000), nullptr);
    EXPECT_EQ(ResponseName(0x2021), nullptr);
}

TEST(PtpCodes, ObjectFormatCodesByTheirForm)
{
    const struct {
        std::uint16_t code;
        bool format;
    } cases[] = {
        {0x3000, true},  {0x3001, true},  {0x3801, true},  {0x3FFF, true},
        {0xB000, true},  {0xB802, true},  {0x0000, false}, {0x1001, false},
        {0x2001, false}, {0x5001, false}, {0x4000, false}, {0xD001, false},
        {0xFFFF, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsObjectFormatCode(c.code), c.format) << std::hex << c.code;
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
