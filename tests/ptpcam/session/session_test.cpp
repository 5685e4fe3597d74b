// The operations of a session: what each answers, before and inside a
// session, and for properties the model does not answer.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "../fake_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/events.h"
#include "ptpcam/session/operation_table.h"
#include "ptpcam/session/session.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakeDatasets;
using testing::FakePropertySource;
using testing::Request;

// The members initialise in declaration order, and each initialiser names the one before it, so
// that order has to stay. Every test gets its own fixture, hence a session that is not yet open
// and settings nothing has changed.
class Operations : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};
    CameraState state{camera};
    Session session{state};

    // Sends no data phase and the default transaction id 5.
    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {})
    {
        return session.Handle(Request(code, params), {});
    }
};

TEST_F(Operations, AnswerOnlyDeviceInfoAndOpenSessionBeforeASession)
{
    const Reply info = Do(kOpGetDeviceInfo);
    EXPECT_EQ(info.response, kRcOk);
    EXPECT_TRUE(info.has_data);
    EXPECT_EQ(info.data, state.device_info());

    struct Case {
        std::uint16_t code;
        std::uint16_t response;
    };
    const Case cases[] = {
        {kOpCloseSession, kRcSessionNotOpen},
        {kOpGetStorageIDs, kRcSessionNotOpen},
        {kOpGetDevicePropDesc, kRcSessionNotOpen},
        {kOpGetDevicePropValue, kRcSessionNotOpen},
        {kOpSetDevicePropValue, kRcSessionNotOpen},
        {kOpGetObjectHandles, kRcSessionNotOpen},
        {0x1011, kRcOperationNotSupported},  // SelfTest
        {0x9999, kRcOperationNotSupported},
    };
    for (const Case &c : cases) {
        const Reply a = Do(c.code, {0xD010});
        EXPECT_EQ(a.response, c.response) << std::hex << c.code;
        EXPECT_FALSE(a.has_data);
    }
}

TEST_F(Operations, ListTheTableAndTheCameraEventsInDeviceInfo)
{
    std::vector<std::uint16_t> operations;
    for (const Operation &operation : ptpcam::Operations()) {
        operations.push_back(operation.code);
    }
    const std::vector<std::uint16_t> events(std::begin(kCameraEvents), std::end(kCameraEvents));
    EXPECT_EQ(Do(kOpGetDeviceInfo).data, camera.DeviceInfo(operations, events));
    EXPECT_EQ(events, (std::vector<std::uint16_t>{0x4002, 0x4003, 0x4004, 0x4005, 0x4006, 0x4007,
                                                  0x400A, 0x400C, 0x400D}));
}

// The transport logs operations by the protocol's names; the table must
// go by the same ones, and name no operation the protocol's list leaves out.
TEST(OperationTable, GoesByTheProtocolsNames)
{
    std::size_t named = 0;
    for (std::uint32_t code = 0x1000; code <= 0x1FFF; ++code) {
        const Operation *row = FindOperation(static_cast<std::uint16_t>(code));
        const char *name = OperationName(static_cast<std::uint16_t>(code));
        named += name != nullptr ? 1 : 0;
        if (row != nullptr) {
            ASSERT_NE(name, nullptr) << std::hex << code;
            EXPECT_STREQ(row->name, name) << std::hex << code;
        }
    }
    EXPECT_EQ(named, ptpcam::Operations().size());
}

TEST_F(Operations, OpenOneSessionAtATime)
{
    // A session id of 0 and a missing id are refused alike, and neither leaves a session open,
    // since opening with 7 then succeeds.
    EXPECT_EQ(Do(kOpOpenSession, {0}).response, kRcInvalidParameter);
    EXPECT_EQ(Do(kOpOpenSession).response, kRcInvalidParameter);
    EXPECT_EQ(Do(kOpOpenSession, {7}).response, kRcOk);
    const Reply again = Do(kOpOpenSession, {8});
    EXPECT_EQ(again.response, kRcSessionAlreadyOpen);
    // The reply names the session already open, 7, not the 8 just asked for.
    EXPECT_EQ(again.params, std::vector<std::uint32_t>{7});
    EXPECT_EQ(Do(kOpCloseSession).response, kRcOk);
    // Closing brings back the refusals of a closed session, and the same object can then be opened
    // under another id.
    EXPECT_EQ(Do(kOpGetStorageIDs).response, kRcSessionNotOpen);
    EXPECT_EQ(Do(kOpOpenSession, {8}).response, kRcOk);
}

TEST_F(Operations, AnswerPropertiesInsideASession)
{
    // Asserted, because without a session each request below would answer SessionNotOpen.
    ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);

    const Reply storage = Do(kOpGetStorageIDs);
    EXPECT_EQ(storage.response, kRcOk);
    // A PTP array starts with a 32-bit count, so four zero bytes are an empty list of storages.
    EXPECT_EQ(storage.data, Bytes(4, 0));

    const Reply desc = Do(kOpGetDevicePropDesc, {0xD012});
    EXPECT_EQ(desc.response, kRcOk);
    EXPECT_EQ(desc.data, FakeDatasets::WordList());

    const Reply value = Do(kOpGetDevicePropValue, {0x0002});
    EXPECT_EQ(value.response, kRcOk);
    EXPECT_EQ(value.data, (Bytes{1, 0, 0, 0}));

    struct Case {
        std::uint16_t operation;
        std::initializer_list<std::uint32_t> params;
        std::uint16_t response;
    };
    // The order of checks shows in the set requests, all sent without data: 0xD011 fails as
    // unsupported and 0xD047 as access denied before the missing value counts as a bad format.
    // 0x1D012 would pass as the answered 0xD012 if it were cut to 16 bits.
    const Case refused[] = {
        {kOpGetDevicePropDesc, {0xD011}, kRcDevicePropNotSupported},
        {kOpGetDevicePropValue, {0xD011}, kRcDevicePropNotSupported},
        // A code travels in 32 bits, but no property has high bits set.
        {kOpGetDevicePropDesc, {0x1D012}, kRcDevicePropNotSupported},
        {kOpGetDevicePropDesc, {}, kRcDevicePropNotSupported},
        // Settable, but no data phase is no value of its type.
        {kOpSetDevicePropValue, {0xD010}, kRcInvalidDevicePropFormat},
        {kOpSetDevicePropValue, {0xD011}, kRcDevicePropNotSupported},
        {kOpSetDevicePropValue, {0xD047}, kRcAccessDenied},  // get-only
        {0x1011, {}, kRcOperationNotSupported},  // SelfTest
        {kOpInitiateCapture, {}, kRcOperationNotSupported},  // a camera without a store
    };
    for (const Case &c : refused) {
        const Reply a = session.Handle(Request(c.operation, c.params), {});
        EXPECT_EQ(a.response, c.response) << std::hex << c.operation;
        EXPECT_FALSE(a.has_data);
    }
}

TEST_F(Operations, TakeDataOnlyAsLargeAsTheOperationCan)
{
    ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    // Whatever the limit, the table says whether a data-out phase comes
    // (which a USB host does not say in its command).
    struct Case {
        std::uint16_t operation;
        std::uint32_t param;
        std::size_t limit;
        bool takes_data;
    };
    const Case cases[] = {
        {kOpSetDevicePropValue, 0xD010, 1, true},   // a UINT8 list
        {kOpSetDevicePropValue, 0xD012, 2, true},   // a UINT16 list
        {kOpSetDevicePropValue, 0xD047, 0, true},   // get-only
        {kOpSetDevicePropValue, 0xD011, 0, true},   // not answered
        {kOpSetDevicePropValue, 0x1D010, 0, true},  // no property code
        {kOpSendObject, 0, 0, true},                // no SendObjectInfo before it
        {kOpGetDeviceInfo, 0, 0, false},            // no data-out phase
        {kOpGetObject, 1, 0, false},
        {0x9999, 0, 0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(session.DataOutLimit(Request(c.operation, {c.param})), c.limit)
            << std::hex << c.operation << " " << c.param;
        EXPECT_EQ(session.TakesDataOut(Request(c.operation, {c.param})), c.takes_data)
            << std::hex << c.operation;
    }
    // An operation without a data-out phase whose host sent one anyway is
    // answered as without it; SetDevicePropValue refuses the value.
    const Reply info = session.RefuseData(Request(kOpGetDeviceInfo));
    EXPECT_EQ(info.response, kRcOk);
    EXPECT_EQ(info.data, state.device_info());
    EXPECT_EQ(session.RefuseData(Request(kOpSetDevicePropValue, {0xD010})).response,
              kRcInvalidDevicePropFormat);
    EXPECT_EQ(session.RefuseData(Request(0x9999)).response, kRcOperationNotSupported);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
