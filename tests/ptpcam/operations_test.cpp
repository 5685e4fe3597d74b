// The operations of a session: what each answers, before and inside a
// session, and for properties the model does not answer.
#include <gtest/gtest.h>

#include "fake_property_source.h"
#include "ptpcam/operations.h"
#include "ptpcam/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakeDatasets;
using testing::FakePropertySource;

// Builds a request without a data phase from the initiator. The list must fit into r.params, since
// the loop does not check; the tests here pass at most one parameter.
OperationRequest Request(std::uint16_t code, std::initializer_list<std::uint32_t> params = {})
{
    OperationRequest r;
    r.data_phase = kDataPhaseNoneOrIn;
    r.code = code;
    r.transaction_id = 5;
    for (std::uint32_t p : params) {
        r.params[r.param_count++] = p;
    }
    return r;
}

// The camera is built from source, so source must stay declared before it. GoogleTest makes a new
// fixture for each test, so what one test opens does not reach the next.
class Operations : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};
    Session session;

    // Hands the fixture's session to Perform by pointer. An open or close made by one call is
    // therefore seen by the next one in the same test.
    OperationAnswer Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {})
    {
        return Perform(camera, &session, Request(code, params));
    }
};

TEST_F(Operations, AnswerOnlyDeviceInfoAndOpenSessionBeforeASession)
{
    const OperationAnswer info = Do(kOpGetDeviceInfo);
    EXPECT_EQ(info.code, kRcOk);
    EXPECT_TRUE(info.has_data);
    EXPECT_EQ(info.data, camera.device_info());

    struct Case {
        std::uint16_t code;
        std::uint16_t response;
    };
    // Known operations are refused for want of a session, whereas unknown codes are called
    // unsupported even though no session is open. Each gets the same parameter, so only the code
    // decides the answer.
    const Case cases[] = {
        {kOpCloseSession, kRcSessionNotOpen},
        {kOpGetStorageIDs, kRcSessionNotOpen},
        {kOpGetDevicePropDesc, kRcSessionNotOpen},
        {kOpGetDevicePropValue, kRcSessionNotOpen},
        {kOpSetDevicePropValue, kRcSessionNotOpen},
        {0x1007, kRcOperationNotSupported},  // GetObjectHandles
        {0x9999, kRcOperationNotSupported},
    };
    for (const Case &c : cases) {
        const OperationAnswer a = Do(c.code, {0xD010});
        EXPECT_EQ(a.code, c.response) << std::hex << c.code;
        EXPECT_FALSE(a.has_data);
    }
}

TEST_F(Operations, OpenOneSessionAtATime)
{
    // Zero is not accepted as a session id, and leaving the id out is answered in the same way.
    EXPECT_EQ(Do(kOpOpenSession, {0}).code, kRcInvalidParameter);
    EXPECT_EQ(Do(kOpOpenSession).code, kRcInvalidParameter);
    EXPECT_EQ(Do(kOpOpenSession, {7}).code, kRcOk);
    const OperationAnswer again = Do(kOpOpenSession, {8});
    EXPECT_EQ(again.code, kRcSessionAlreadyOpen);
    // The refusal carries the id of the session that is open, 7, and not the 8 that was asked for.
    ASSERT_EQ(again.param_count, 1u);
    EXPECT_EQ(again.params[0], 7u);
    EXPECT_EQ(Do(kOpCloseSession).code, kRcOk);
    EXPECT_EQ(Do(kOpGetStorageIDs).code, kRcSessionNotOpen);
    // Id 8 was refused above only because 7 was open; once 7 is closed the same request succeeds.
    EXPECT_EQ(Do(kOpOpenSession, {8}).code, kRcOk);
}

TEST_F(Operations, AnswerPropertiesInsideASession)
{
    // Has to succeed before anything else is checked, because without a session the operations
    // below would all be refused for that reason.
    ASSERT_EQ(Do(kOpOpenSession, {1}).code, kRcOk);

    const OperationAnswer storage = Do(kOpGetStorageIDs);
    EXPECT_EQ(storage.code, kRcOk);
    // A PTP array starts with a 32-bit element count, so an empty list of storages is four zero
    // bytes and still counts as an answer.
    EXPECT_EQ(storage.data, Bytes(4, 0));

    const OperationAnswer desc = Do(kOpGetDevicePropDesc, {0xD012});
    EXPECT_EQ(desc.code, kRcOk);
    EXPECT_EQ(desc.data, FakeDatasets::WordList());

    const OperationAnswer value = Do(kOpGetDevicePropValue, {0x0002});
    EXPECT_EQ(value.code, kRcOk);
    // The answer is the bare value, 1 in four little-endian bytes, without the descriptor around
    // it.
    EXPECT_EQ(value.data, (Bytes{1, 0, 0, 0}));

    struct Case {
        std::uint16_t operation;
        // An initializer_list only refers to its elements. They live as long as the `refused`
        // table because it is initialised in place with braces; a Case copied out of it would not
        // keep them alive.
        std::initializer_list<std::uint32_t> params;
        std::uint16_t response;
    };
    // Cut to 16 bits, 0x1D012 would become 0xD012, which was answered above, so that case shows
    // the whole parameter is judged. Setting is denied even for 0xD011, which the get operations
    // call unsupported: the denial does not depend on the property.
    const Case refused[] = {
        {kOpGetDevicePropDesc, {0xD011}, kRcDevicePropNotSupported},
        {kOpGetDevicePropValue, {0xD011}, kRcDevicePropNotSupported},
        // A code travels in 32 bits, but no property has high bits set.
        {kOpGetDevicePropDesc, {0x1D012}, kRcDevicePropNotSupported},
        {kOpGetDevicePropDesc, {}, kRcDevicePropNotSupported},
        {kOpSetDevicePropValue, {0xD010}, kRcAccessDenied},
        {kOpSetDevicePropValue, {0xD011}, kRcAccessDenied},
        {0x100E, {}, kRcOperationNotSupported},  // InitiateCapture
    };
    for (const Case &c : refused) {
        const OperationAnswer a = Perform(camera, &session, Request(c.operation, c.params));
        EXPECT_EQ(a.code, c.response) << std::hex << c.operation;
        EXPECT_FALSE(a.has_data);
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
