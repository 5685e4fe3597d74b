// The camera's clock and its records: DateTime runs from what a host set
// and stamps each capture; what is no date is refused; every operation a
// host performs and every event the camera raises is on record, client or
// not. The clock's time source is the test's, so nothing here sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "../fake_property_source.h"
#include "../ptp_text.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakePropertySource;
using testing::PtpText;
using testing::Request;
using Clock = std::chrono::steady_clock;

std::string TextOf(const Bytes &wire)
{
    WireReader reader(wire.data(), wire.size());
    std::string text;
    EXPECT_TRUE(ReadPtpString(reader, &text));
    return text;
}

class CameraClockTest : public ::testing::Test {
protected:
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    ModelSizes sizes;
    std::unique_ptr<StandardProperties> standard;
    std::unique_ptr<EmulatedCamera> camera;
    ImageMaker maker;
    ObjectStore store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);

    void SetUp() override
    {
        sizes.sizes = {ImageSize{"Tiny", 32, 24}};
        standard = std::make_unique<StandardProperties>(source, sizes, "20261226T010203");
        camera = std::make_unique<EmulatedCamera>(*standard, "Model F1");
        CameraSetup setup;
        setup.store = &store;
        setup.images = &maker;
        setup.sizes = sizes;
        setup.clock_source = [this] { return now; };
        state = std::make_unique<CameraState>(*camera, std::move(setup));
        session = std::make_unique<Session>(*state, 3);
    }

    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {},
             const Bytes &data = {})
    {
        return session->Handle(Request(code, params), data);
    }

    std::string DateTime() { return TextOf(Do(kOpGetDevicePropValue, {kPropDateTime}).data); }

    // The CaptureDate of the newest image's ObjectInfo, and whether its
    // JPEG carries the same moment in EXIF's form.
    std::string NewestCaptureDate(bool *exif_agrees)
    {
        std::vector<ObjectHandle> images;
        EXPECT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &images), kRcOk);
        Bytes info;
        EXPECT_EQ(store.Info(*std::max_element(images.begin(), images.end()), &info), kRcOk);
        WireReader reader(info.data(), info.size());
        std::string name, date;
        EXPECT_TRUE(reader.Skip(52) && ReadPtpString(reader, &name) &&
                    ReadPtpString(reader, &date));
        SharedBytes bytes;
        EXPECT_EQ(store.Bytes(*std::max_element(images.begin(), images.end()), &bytes), kRcOk);
        // "20270102T030405" in EXIF's form: "2027:01:02 03:04:05".
        const std::string exif = date.substr(0, 4) + ":" + date.substr(4, 2) + ":" +
                                 date.substr(6, 2) + " " + date.substr(9, 2) + ":" +
                                 date.substr(11, 2) + ":" + date.substr(13, 2);
        *exif_agrees = std::search(bytes->begin(), bytes->end(), exif.begin(), exif.end()) !=
                       bytes->end();
        return date;
    }
};

TEST_F(CameraClockTest, RunsFromWhatAHostSetAndStampsEachCapture)
{
    ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    ASSERT_EQ(Do(kOpSetDevicePropValue, {kPropDateTime}, PtpText("20270102T235958")).response,
              kRcOk);
    EXPECT_EQ(DateTime(), "20270102T235958");

    bool exif = false;
    ASSERT_EQ(Do(kOpInitiateCapture, {0, 0}).response, kRcOk);
    EXPECT_EQ(NewestCaptureDate(&exif), "20270102T235958");
    EXPECT_TRUE(exif);

    now += std::chrono::seconds(2);  // past midnight: the date turns too
    EXPECT_EQ(DateTime(), "20270103T000000");
    ASSERT_EQ(Do(kOpInitiateCapture, {0, 0}).response, kRcOk);
    EXPECT_EQ(NewestCaptureDate(&exif), "20270103T000000");
    EXPECT_TRUE(exif);

    // Tenths and a zone are kept in the form they were set in.
    ASSERT_EQ(Do(kOpSetDevicePropValue, {kPropDateTime}, PtpText("20270102T030405.2+0100"))
                  .response,
              kRcOk);
    now += std::chrono::milliseconds(1500);
    EXPECT_EQ(DateTime(), "20270102T030406.7+0100");
    EXPECT_EQ(state->clock().Text(), "20270102T030406.7+0100");
}

TEST_F(CameraClockTest, RefusesWhatIsNoDateAndChangesNothing)
{
    ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    ASSERT_EQ(Do(kOpSetDevicePropValue, {kPropDateTime}, PtpText("20270102T030405")).response,
              kRcOk);
    const std::uint64_t raised = state->events_record().last_raised();
    struct Case {
        Bytes value;
        std::uint16_t response;
    };
    const Case cases[] = {
        {PtpText("garbage"),          kRcInvalidDevicePropValue},
        {PtpText(""),                 kRcInvalidDevicePropValue},
        {PtpText("20270230T030405"),  kRcInvalidDevicePropValue},
        {PtpText("20270102T250405"),  kRcInvalidDevicePropValue},
        {PtpText("20270102T030405x"), kRcInvalidDevicePropValue},
        {{0x02, 0x41},                kRcInvalidDevicePropFormat},  // not a whole string
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Do(kOpSetDevicePropValue, {kPropDateTime}, c.value).response, c.response);
    }
    EXPECT_EQ(DateTime(), "20270102T030405");
    EXPECT_EQ(state->events_record().last_raised(), raised);  // nothing announced
    // The camera's own setter refuses the same.
    EXPECT_EQ(state->SetDateTime("19051231T000000"), kRcInvalidDevicePropValue);
    EXPECT_EQ(state->SetDateTime("20300101T000000Z"), kRcOk);
    EXPECT_EQ(DateTime(), "20300101T000000Z");
}

TEST_F(CameraClockTest, KeepsEachOperationWithItsClientParametersAndBytes)
{
    ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    now += std::chrono::milliseconds(250);
    ASSERT_EQ(Do(kOpInitiateCapture, {0, 0}).response, kRcOk);
    std::vector<ObjectHandle> images;
    ASSERT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &images), kRcOk);
    const ObjectHandle image = images.front();
    const Reply got = Do(kOpGetObject, {image});
    ASSERT_EQ(got.response, kRcOk);
    EXPECT_EQ(Do(kOpGetObject, {0x7777}).response, kRcInvalidObjectHandle);
    EXPECT_EQ(Do(kOpSetDevicePropValue, {kPropDateTime}, PtpText("garbage")).response,
              kRcInvalidDevicePropValue);

    const std::vector<OperationRecord> kept = state->operations().Since();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept[0].code, kOpOpenSession);
    EXPECT_EQ(kept[0].ms, 0u);
    EXPECT_EQ(kept[1].ms, 250u);
    const OperationRecord &download = kept[2];
    EXPECT_EQ(download.number, 3u);
    EXPECT_EQ(download.client, 3u);
    EXPECT_EQ(download.code, kOpGetObject);
    ASSERT_EQ(download.param_count, 1u);
    EXPECT_EQ(download.params[0], image);
    EXPECT_EQ(download.response, kRcOk);
    EXPECT_EQ(download.bytes_in, 0u);
    SharedBytes bytes;
    ASSERT_EQ(store.Bytes(image, &bytes), kRcOk);
    EXPECT_EQ(download.bytes_out, bytes->size());
    EXPECT_EQ(kept[3].response, kRcInvalidObjectHandle);
    EXPECT_EQ(kept[3].bytes_out, 0u);
    EXPECT_EQ(kept[4].bytes_in, PtpText("garbage").size());
    EXPECT_EQ(state->operations().Since(4).size(), 1u);
}

TEST(OperationLog, KeepsTheNewestAndNumbersThemAll)
{
    OperationLog log;
    for (std::size_t i = 0; i < kOperationsKept + 10; ++i) {
        OperationRecord record;
        record.code = kOpGetObject;
        log.Add(record);
    }
    const std::vector<OperationRecord> kept = log.Since();
    ASSERT_EQ(kept.size(), kOperationsKept);
    EXPECT_EQ(kept.front().number, 11u);
    EXPECT_EQ(kept.back().number, kOperationsKept + 10);
    EXPECT_EQ(log.last(), kOperationsKept + 10);
    EXPECT_TRUE(log.Since(log.last()).empty());
}

TEST_F(CameraClockTest, RecordsEveryEventRaisedWithWhetherASessionWasThere)
{
    // No session yet: the battery's change is on record, sent to no one.
    now += std::chrono::milliseconds(40);
    ASSERT_EQ(state->SetBatteryLevel(20), kRcOk);
    ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    ASSERT_EQ(state->SetBatteryLevel(10), kRcOk);

    const std::vector<RaisedEvent> raised = state->events_record().Raised();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].number, 1u);
    EXPECT_EQ(raised[0].event.code, kEvDevicePropChanged);
    EXPECT_EQ(raised[0].queued, 0u);
    EXPECT_EQ(raised[0].ms, 40u);
    EXPECT_EQ(raised[1].queued, 1u);
    EXPECT_EQ(state->events_record().Raised(1).size(), 1u);
    EXPECT_EQ(session->TakeEvents().size(), 1u);  // what the session was given
}

TEST(RaisedEvents, KeepOnlyTheNewest)
{
    EventQueues queues;
    for (std::uint32_t i = 0; i < kRaisedEventsKept + 5; ++i) {
        queues.Post(CameraEvent{kEvObjectAdded, i, {i}});
    }
    const std::vector<RaisedEvent> raised = queues.Raised();
    ASSERT_EQ(raised.size(), kRaisedEventsKept);
    EXPECT_EQ(raised.front().event.transaction_id, 5u);
    EXPECT_EQ(raised.back().number, kRaisedEventsKept + 5);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
