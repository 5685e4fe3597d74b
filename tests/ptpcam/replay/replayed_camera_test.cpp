// The replayed camera, asked as a host asks, with no socket: recorded
// datasets byte for byte, sets validated against the recorded description,
// the transcript's answers for the same code, parameters and data, their
// events again, and what was never recorded kept as a divergence.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/replay/replay_session.h"
#include "ptpcam/replay/replayed_camera.h"
#include "ptpcam/recording/recording_samples.h"
#include "../session/requests.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
using camdata::ptpcam::replay::ReplayedCamera;
using camdata::ptpcam::replay::ReplayedEvent;
using camdata::ptpcam::replay::ReplaySession;

// Builds one small recording and questions a replayed camera made from it, checking response
// codes, data, parameters, events and the list of divergences. Most tests go through a fixture
// that calls the camera directly with the session already marked open, while the last puts a
// session in front of it and has to open that first. The camera keeps state between asks: a value
// that was set, contents it made, objects a capture has announced. The order of asks within a test
// therefore matters, and each test starts from a fresh camera.
Recording Sample()
{
    Recording r;
    r.identity.transport = "ptpip";
    r.identity.name = "desk";
    r.has_device_info = true;
    r.device_info = SampleDeviceInfo();
    // The description and the later value disagree on purpose: the description's CurrentValue is
    // 50 and the value recorded is 100, so a test can tell which one a reply came from.
    r.properties[0x5001].descriptions.push_back({0, SampleBatteryDesc()});
    r.properties[0x5001].values.push_back({0, {100}});
    r.properties[0x5007].descriptions.push_back({0, SampleFNumberDesc()});
    r.storage_ids = {0x00010001};
    r.storage_infos[0x00010001] = SampleStorageInfo();
    r.objects[1].storage = 0x00010001;
    // The arguments are the file size and the thumbnail size. Object 1 has 6 bytes and no
    // thumbnail, object 2 has 8 bytes and a thumbnail of 4, and the tests count on those lengths.
    r.objects[1].info = SampleObjectInfo(6, 0);
    r.objects[1].file.present = true;
    r.objects[1].file.size = 6;
    r.objects[1].file.bytes = {1, 2, 3, 4, 5, 6};
    r.objects[2].storage = 0x00010001;
    r.objects[2].info = SampleObjectInfo(8, 4);  // contents not recorded
    RecordedTransaction vendor;
    vendor.time_ms = 1000;
    vendor.transaction_id = 40;
    // The camera finds this answer by code, parameters and data out together; changing any of the
    // three here turns the matching asks below into divergences.
    vendor.code = 0x9001;
    vendor.params = {7};
    vendor.has_data_out = true;
    vendor.data_out = {0xAA};
    vendor.has_data_in = true;
    vendor.data_in = {0x10, 0x20};
    vendor.response = kRcOk;
    vendor.response_params = {3};
    r.transcript.push_back(vendor);
    RecordedEvent event;
    event.time_ms = 1250;
    event.code = 0x4006;
    // Ties the event to transaction 40 above. Its delay in the replay is the difference of the two
    // times, 1250 - 1000 = 250 ms.
    event.after = 40;
    event.params = {0x5001};
    r.events.push_back(event);
    return r;
}

class Replayed : public ::testing::Test {
protected:
    Reply Ask(const OperationRequest &request, const std::vector<std::uint8_t> &data_out = {})
    {
        // Answer is given this vector to fill, so clearing it first leaves just the events of the
        // latest ask.
        events_.clear();
        return camera_.Answer(request, data_out, &open_, &events_);
    }

    // Declared before camera_ because the callback given to the camera appends to it: members are
    // built in this order and destroyed in reverse, so the vector outlives the camera.
    std::vector<std::string> first_;
    ReplayedCamera camera_{Sample(), [this](const std::string &line) { first_.push_back(line); }};
    // Starts true so that the tests of this fixture need no OpenSession.
    bool open_ = true;
    std::vector<ReplayedEvent> events_;
};

TEST_F(Replayed, AnswersTheRecordedDatasets)
{
    EXPECT_EQ(Ask(Request(kOpGetDeviceInfo)).data, SampleDeviceInfo());
    EXPECT_EQ(Ask(Request(kOpGetStorageInfo, {0x00010001})).data, SampleStorageInfo());
    EXPECT_EQ(Ask(Request(kOpGetObjectInfo, {2})).data, SampleObjectInfo(8, 4));
    // The camera as it began: the first description's CurrentValue, not
    // the value recorded later.
    EXPECT_EQ(Ask(Request(kOpGetDevicePropDesc, {0x5001})).data, SampleBatteryDesc(50));
    EXPECT_EQ(Ask(Request(kOpGetDevicePropValue, {0x5001})).data, std::vector<std::uint8_t>{50});
    EXPECT_TRUE(camera_.divergences().empty());
}

TEST_F(Replayed, ObjectContentsAreRecordedOrMadeAtTheRecordedSize)
{
    const Reply recorded = Ask(Request(kOpGetObject, {1}));
    ASSERT_TRUE(recorded.shared.bytes);
    EXPECT_EQ(*recorded.shared.bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    // Only the size of object 2 is known, so its contents are made: 8 bytes that begin with FF D8,
    // the marker that starts a JPEG.
    const Reply made = Ask(Request(kOpGetObject, {2}));
    ASSERT_TRUE(made.shared.bytes);
    EXPECT_EQ(made.shared.length, 8u);
    EXPECT_EQ((*made.shared.bytes)[0], 0xFF);
    EXPECT_EQ((*made.shared.bytes)[1], 0xD8);
    EXPECT_EQ(Ask(Request(kOpGetThumb, {1})).response, kRcNoThumbnailPresent);
    EXPECT_EQ(Ask(Request(kOpGetThumb, {2})).shared.length, 4u);
    // Handle 1, from offset 2, at most 3 bytes. The reply shares the whole contents and marks the
    // slice by offset and length; the number of bytes sent also comes back as a parameter.
    const Reply part = Ask(Request(kOpGetPartialObject, {1, 2, 3}));
    EXPECT_EQ(part.shared.offset, 2u);
    EXPECT_EQ(part.shared.length, 3u);
    EXPECT_EQ(part.params, std::vector<std::uint32_t>{3});
}

// Contents made for an unrecorded object are kept for its next asks (a
// host reading it in parts) and let go once another is made, so a card of
// many unrecorded objects is not held whole.
TEST_F(Replayed, MadeContentsAreHeldOneAtATime)
{
    // A weak pointer watches the contents without keeping them alive, and the inner scope drops
    // both replies, so afterwards only the camera can be holding them.
    std::weak_ptr<const std::vector<std::uint8_t>> held;
    {
        const Reply first = Ask(Request(kOpGetPartialObject, {2, 0, 4}));
        const Reply second = Ask(Request(kOpGetPartialObject, {2, 4, 4}));
        ASSERT_TRUE(first.shared.bytes);
        // Compares the pointers, not the bytes: the second part must come from the same buffer,
        // not from an equal one made again.
        EXPECT_EQ(first.shared.bytes, second.shared.bytes);
        held = first.shared.bytes;
    }
    EXPECT_FALSE(held.expired());
    // The thumbnail of object 2 is made as well, so it takes the place of the file contents held
    // until now.
    EXPECT_EQ(Ask(Request(kOpGetThumb, {2})).shared.length, 4u);
    EXPECT_TRUE(held.expired());
}

TEST_F(Replayed, SetsAreValidatedAgainstTheRecordedDescription)
{
    struct Case {
        std::uint16_t code;
        std::vector<std::uint8_t> value;
        std::uint16_t response;
    };
    // Values are little-endian: 0x30, 0x02 reads as 0x0230, or 560, which is 280 plus 28 steps of
    // 10. One more, 561, leaves a remainder of 1 and is refused.
    const std::vector<Case> cases = {
        {0x5001, {50},        kRcAccessDenied},  // get-only
        {0x5007, {0x30, 0x02}, kRcOk},          // 560 in 280..2200 step 10
        {0x5007, {0x31, 0x02}, kRcInvalidDevicePropValue},  // 561: off the step
        {0x5007, {0x0A, 0x00}, kRcInvalidDevicePropValue},  // 10: below the range
        {0x5007, {0x30},       kRcInvalidDevicePropFormat},  // one byte of a UINT16
        {0x5099, {0x01},       kRcDevicePropNotSupported},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Ask(Request(kOpSetDevicePropValue, {c.code}), c.value).response, c.response);
    }
    // 0x023A is 570, or 29 steps above 280. It differs from the 560 accepted in the loop, so the
    // read below shows that the latest set wins, and the one after it that the refused set left
    // 0x5001 alone.
    EXPECT_EQ(Ask(Request(kOpSetDevicePropValue, {0x5007}), {0x3A, 0x02}).response, kRcOk);
    EXPECT_EQ(Ask(Request(kOpGetDevicePropValue, {0x5007})).data, (std::vector<std::uint8_t>{0x3A, 0x02}));
    EXPECT_EQ(Ask(Request(kOpGetDevicePropValue, {0x5001})).data, std::vector<std::uint8_t>{50});
}

TEST_F(Replayed, AVendorOperationIsAnsweredAsRecordedWithItsEvents)
{
    // The host's transaction id is 12 where the recording has 40, so the match cannot depend on
    // the id.
    const Reply reply = Ask(Request(0x9001, {7}, 12), {0xAA});
    EXPECT_EQ(reply.response, kRcOk);
    EXPECT_EQ(reply.data, (std::vector<std::uint8_t>{0x10, 0x20}));
    EXPECT_EQ(reply.params, std::vector<std::uint32_t>{3});
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].event.code, 0x4006);
    EXPECT_EQ(events_[0].event.transaction_id, 12u);  // the host's, not the recorded one
    EXPECT_EQ(events_[0].delay.count(), 250);
    EXPECT_TRUE(camera_.divergences().empty());
}

TEST_F(Replayed, WhatWasNeverRecordedIsADivergence)
{
    struct Case {
        OperationRequest request;
        std::vector<std::uint8_t> data_out;
        std::uint16_t response;
    };
    const std::vector<Case> cases = {
        {Request(0x9001, {8}), {0xAA}, kRcOperationNotSupported},  // other parameters
        {Request(0x9001, {7}), {0xAB}, kRcOperationNotSupported},  // other data out
        {Request(kOpInitiateCapture, {0, 0}), {}, kRcOperationNotSupported},
        {Request(kOpGetDevicePropDesc, {0x5099}), {}, kRcDevicePropNotSupported},
        {Request(kOpGetObject, {9}), {}, kRcInvalidObjectHandle},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Ask(c.request, c.data_out).response, c.response);
    }
    // Each case adds one entry in the order asked, including those answered with a specific code
    // such as an invalid handle, so the indexes below follow the table.
    ASSERT_EQ(camera_.divergences().size(), cases.size());
    EXPECT_EQ(camera_.divergences()[0], "operation (0x9001) 0x00000008: never recorded");
    EXPECT_EQ(camera_.divergences()[2],
              "InitiateCapture (0x100E) 0x00000000 0x00000000: never recorded");
    // Only the first is passed on (what stops a strict replay).
    EXPECT_EQ(first_, std::vector<std::string>{camera_.divergences()[0]});
}

TEST_F(Replayed, HandlesFollowTheFilters)
{
    const auto handles = [&](std::vector<std::uint32_t> params) {
        std::vector<std::uint32_t> values;
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and would not
        // compile in a lambda that returns one.
        EXPECT_TRUE(ReadU32Array(Ask(Request(kOpGetObjectHandles, params)).data, &values));
        return values;
    };
    EXPECT_EQ(handles({0xFFFFFFFF, 0, 0}), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(handles({0x00010001, 0x3801, 0xFFFFFFFF}), (std::vector<std::uint32_t>{1, 2}));
    // A format that no object has gives an empty array that still parses, whereas an unknown
    // storage is refused with an error response.
    EXPECT_EQ(handles({0x00010001, 0x3001, 0}), std::vector<std::uint32_t>{});
    EXPECT_EQ(Ask(Request(kOpGetObjectHandles, {0x00020001, 0, 0})).response, kRcInvalidStorageId);
    // The count comes back as a response parameter, not as data.
    EXPECT_EQ(Ask(Request(kOpGetNumObjects, {0xFFFFFFFF, 0, 0})).params,
              std::vector<std::uint32_t>{2});
}

// A captured object is there once the replayed capture announces it.
TEST(ReplayedCapture, TheNewObjectAppearsWithItsEvent)
{
    Recording r = Sample();
    RecordedTransaction capture;
    capture.time_ms = 2000;
    capture.transaction_id = 41;
    capture.code = kOpInitiateCapture;
    capture.params = {0, 0};
    capture.response = kRcOk;
    r.transcript.push_back(capture);
    RecordedEvent added;
    added.time_ms = 2200;
    added.code = 0x4002;
    // Must equal the capture's transaction id, and the parameter below names the object whose
    // arrival the event announces.
    added.after = 41;
    added.params = {2};
    r.events.push_back(added);
    ReplayedCamera camera(std::move(r));
    bool open = true;
    // Nothing clears this between asks, unlike in the fixture; the size check below holds because
    // the capture is the only ask before it that raises an event.
    std::vector<ReplayedEvent> events;
    const auto ask = [&](std::uint16_t code, std::vector<std::uint32_t> params) {
        return camera.Answer(Request(code, params), {}, &open, &events);
    };
    EXPECT_EQ(ask(kOpGetNumObjects, {0xFFFFFFFF, 0, 0}).params, std::vector<std::uint32_t>{1});
    // Handle 2 is in the recording but not yet on the camera, and the answer differs from the
    // invalid handle given for one that was never recorded.
    EXPECT_EQ(ask(kOpGetObjectInfo, {2}).response, kRcOperationNotSupported);
    EXPECT_EQ(ask(kOpInitiateCapture, {0, 0}).response, kRcOk);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event.code, 0x4002);
    EXPECT_EQ(events[0].delay.count(), 200);
    // The object counts as soon as the capture is answered; the 200 ms is only reported with the
    // event, and the test does not wait for it.
    EXPECT_EQ(ask(kOpGetNumObjects, {0xFFFFFFFF, 0, 0}).params, std::vector<std::uint32_t>{2});
    EXPECT_EQ(ask(kOpGetObjectInfo, {2}).data, SampleObjectInfo(8, 4));
}

TEST(ReplaySessionTest, ASessionIsNeededAndEventsKeepTheirDelay)
{
    ReplayedCamera camera(Sample());
    ReplaySession session(camera);
    // Device info is answered before any session is open, while the storage list on the next line
    // is not.
    EXPECT_EQ(session.Handle(Request(kOpGetDeviceInfo), {}).response, kRcOk);
    EXPECT_EQ(session.Handle(Request(kOpGetStorageIDs), {}).response, kRcSessionNotOpen);
    EXPECT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    EXPECT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcSessionAlreadyOpen);
    EXPECT_EQ(session.Handle(Request(0x9001, {7}), {0xAA}).response, kRcOk);
    const std::vector<CameraEvent> events = session.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // Events are numbered from 1, and the delay can still be asked for after TakeEvents has handed
    // the event over.
    EXPECT_EQ(session.EventFaultFor(1).delay.count(), 250);
    EXPECT_TRUE(session.TakeEvents().empty());
    // A set, and a vendor operation recorded with data out, take data out.
    EXPECT_TRUE(session.TakesDataOut(Request(kOpSetDevicePropValue, {0x5007})));
    EXPECT_TRUE(session.TakesDataOut(Request(0x9001, {7})));
    EXPECT_FALSE(session.TakesDataOut(Request(kOpGetObject, {1})));
}

}  // namespace
