// The still-image containers: their bytes, and the checks on what a host
// sends before anything of it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ptpcam/usb/usb_container.h"

namespace camdata {
namespace ptpcam {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the writers for response, event, data and command containers against bytes spelled out by
// hand, and checks which received bytes the command and data-header parsers refuse. The writers
// append to an empty vector, and two of the tests feed what was written back into a parser. The
// refusal tables build most of their input with one helper that leaves the length field, the type
// and the real size free to disagree. The tests share no state, so each can run alone.
TEST(UsbContainer, WritesEachKindLittleEndian)
{
    // The second value has four different bytes, so a wrong byte order shows up at once.
    const std::uint32_t params[] = {0x00010001, 0xAABBCCDD};
    Bytes response;
    AppendResponseContainer(&response, 0x2001, 0x01020304, params, 2);
    // The length counts the header too: 12 + 2 * 4 = 20. The transaction id 0x01020304 goes out as
    // 4, 3, 2, 1.
    EXPECT_EQ(response, (Bytes{20, 0, 0, 0, 3, 0, 0x01, 0x20, 4, 3, 2, 1,
                               1, 0, 1, 0, 0xDD, 0xCC, 0xBB, 0xAA}));

    const std::uint32_t event_params[] = {1, 2, 3, 4};
    Bytes event;
    AppendEventContainer(&event, 0x4002, 9, event_params, 4);  // three are sent
    // The dropped parameter must be missing from the length as well as from the bytes: 12 + 3 * 4
    // = 24.
    EXPECT_EQ(event, (Bytes{24, 0, 0, 0, 4, 0, 0x02, 0x40, 9, 0, 0, 0,
                            1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

    Bytes data;
    AppendDataContainerHeader(&data, 0x1009, 5, 1000);
    // Only the 12 header bytes are appended, but the length covers the payload to follow: 1000 +
    // 12 = 1012 = 0x3F4.
    EXPECT_EQ(data, (Bytes{0xF4, 3, 0, 0, 2, 0, 0x09, 0x10, 5, 0, 0, 0}));
}

TEST(UsbContainer, ALengthPastTheFieldIsUnknown)
{
    struct Case {
        std::uint64_t payload;
        std::uint32_t field;
    };
    // 0xFFFFFFFF in the field means an unknown length. The second row gives 0xFFFFFFFE, the
    // largest length that can be stated; one byte more already reads as unknown. In the last row a
    // plain 64-bit sum with the header would wrap to 11, so the limit has to hold before the
    // addition.
    const Case cases[] = {
        {0,                     12},
        {0xFFFFFFFFull - 13,    0xFFFFFFFE},
        {0xFFFFFFFFull - 12,    0xFFFFFFFF},
        {0xFFFFFFFFull,         0xFFFFFFFF},
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        Bytes data;
        AppendDataContainerHeader(&data, 0x1009, 1, c.payload);
        ContainerHeader header;
        ASSERT_TRUE(ParseContainerHeader(data.data(), data.size(), &header));
        EXPECT_EQ(header.length, c.field) << c.payload;
    }
}

TEST(UsbContainer, ACommandRoundTrips)
{
    OperationRequest request;
    request.code = 0x101B;
    request.transaction_id = 42;
    request.param_count = 3;
    request.params[0] = 7;
    request.params[1] = 0x100;
    request.params[2] = 0xFFFFFFFF;
    Bytes bytes;
    AppendCommandContainer(&bytes, request);
    ASSERT_EQ(bytes.size(), 24u);

    OperationRequest parsed;
    ASSERT_TRUE(ParseCommandContainer(bytes.data(), bytes.size(), &parsed));
    EXPECT_EQ(parsed.code, 0x101B);
    EXPECT_EQ(parsed.transaction_id, 42u);
    ASSERT_EQ(parsed.param_count, 3u);
    EXPECT_EQ(parsed.Param(2), 0xFFFFFFFFu);
    // Reading past param_count gives 0, not leftover contents.
    EXPECT_EQ(parsed.Param(3), 0u);
}

// A 12-byte command container for GetDeviceInfo with its length field and
// type as given, and `extra` bytes after it.
Bytes Command(std::uint32_t length, std::uint16_t type, std::size_t extra)
{
    Bytes b{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24),
            static_cast<std::uint8_t>(type), 0, 0x01, 0x10, 1, 0, 0, 0};
    // The length field is not adjusted for the extra bytes, so a caller can make it agree with the
    // real size or contradict it.
    b.resize(b.size() + extra, 0);
    return b;
}

TEST(UsbContainer, RefusesACommandWhoseLengthLiesOrWhoseShapeIsWrong)
{
    struct Case {
        const char *what;
        Bytes bytes;
    };
    // In the rows for a cut parameter and for six parameters the length matches the size (12 + 2 =
    // 14, 12 + 24 = 36), so only the parameter check can refuse them.
    const Case cases[] = {
        {"shorter than a header",          Bytes{12, 0, 0, 0, 1, 0, 1, 0x10}},
        {"length says more than came",     Command(16, 1, 0)},
        {"length says less than came",     Command(12, 1, 4)},
        {"length below the header",        Command(8, 1, 0)},
        {"a parameter cut short",          Command(14, 1, 2)},
        {"six parameters",                 Command(36, 1, 24)},
        {"a data container",               Command(12, 2, 0)},
        {"a response container",           Command(12, 3, 0)},
        {"length 0xFFFFFFFF",              Command(0xFFFFFFFF, 1, 0)},
    };
    for (const Case &c : cases) {
        OperationRequest parsed;
        EXPECT_FALSE(ParseCommandContainer(c.bytes.data(), c.bytes.size(), &parsed)) << c.what;
    }
    // The same helper with a matching length parses, which shows that the refusals above come from
    // the changed fields.
    const Bytes good = Command(12, 1, 0);
    OperationRequest parsed;
    EXPECT_TRUE(ParseCommandContainer(good.data(), good.size(), &parsed));
    EXPECT_EQ(parsed.param_count, 0u);
}

TEST(UsbContainer, ADataHeaderNeedsItsTypeAndAWholeHeaderLength)
{
    struct Case {
        Bytes bytes;
        bool ok;
        bool unknown;
    };
    const Case cases[] = {
        {Command(12, 2, 0),         true,  false},
        {Command(1 << 20, 2, 0),    true,  false},  // the rest comes later
        {Command(0xFFFFFFFF, 2, 0), true,  true},
        {Command(11, 2, 0),         false, false},
        {Command(0, 2, 0),          false, false},
        {Command(12, 1, 0),         false, false},
        {Bytes{12, 0, 0, 0, 2, 0},  false, false},
    };
    for (const Case &c : cases) {
        ContainerHeader header;
        bool unknown = false;
        EXPECT_EQ(ParseDataHeader(c.bytes.data(), c.bytes.size(), &header, &unknown), c.ok);
        // The flag is compared only for accepted headers; nothing is promised about it after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(unknown, c.unknown);
        }
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
