// Capture as a camera does it: the capture time on each answer, BurstNumber
// images per InitiateCapture, a card that fills in the middle of a burst,
// and a capture held open (InitiateOpenCapture, TerminateOpenCapture).
#include <gtest/gtest.h>

#include "../fake_property_source.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "ptpcam/standard_properties.h"
#include "ptpcam/storage/object_store.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using std::chrono::milliseconds;
using testing::Bytes;
using testing::FakePropertySource;
using testing::Request;

constexpr StorageId kCard = 0x00010001;

// A camera with the standard settings over a card of `capacity` bytes,
// making 32 by 24 pictures in 150 ms each, a session open.
class CaptureModes : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    StandardProperties standard{source, Sizes(), "20261226T010203"};
    EmulatedCamera camera{standard, "Model F1"};
    ImageMaker maker;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;

    static ModelSizes Sizes()
    {
        ModelSizes sizes;
        sizes.sizes = {ImageSize{"Tiny", 32, 24}};
        return sizes;
    }

    void SetUp() override { Start(256ull * 1024 * 1024); }

    void Start(std::uint64_t capacity)
    {
        session.reset();
        state.reset();
        StoreOptions options;
        options.capacity_bytes = capacity;
        store = std::make_unique<ObjectStore>(options);
        CameraSetup setup;
        setup.store = store.get();
        setup.images = &maker;
        setup.sizes = Sizes();
        setup.capture_time = milliseconds(150);
        state = std::make_unique<CameraState>(camera, std::move(setup));
        session = std::make_unique<Session>(*state);
        ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    }

    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {},
             const Bytes &data = {}, std::uint32_t tid = 5)
    {
        return session->Handle(Request(code, params, tid), data);
    }

    void Set(std::uint16_t code, std::uint16_t value)
    {
        const Bytes bytes = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
        ASSERT_EQ(Do(kOpSetDevicePropValue, {code}, bytes).response, kRcOk) << code;
    }

    std::vector<ObjectHandle> Images()
    {
        std::vector<ObjectHandle> handles;
        EXPECT_EQ(store->Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &handles), kRcOk);
        return handles;
    }

    std::uint64_t ImageBytes()
    {
        ImageRequest wanted;
        wanted.model_name = "Model F1";
        wanted.width = 32;
        wanted.height = 24;
        wanted.image_number = 1;
        return maker.Make(wanted).jpeg.size();
    }
};

TEST_F(CaptureModes, ABurstMakesBurstNumberImagesAndTakesTheirTime)
{
    const Reply one = Do(kOpInitiateCapture, {0, 0}, {}, 70);
    EXPECT_EQ(one.response, kRcOk);
    EXPECT_EQ(one.fault.delay, milliseconds(150));
    Set(kPropBurstNumber, 3);
    session->TakeEvents();
    const Reply burst = Do(kOpInitiateCapture, {0, 0}, {}, 71);
    EXPECT_EQ(burst.response, kRcOk);
    EXPECT_EQ(burst.fault.delay, milliseconds(450));
    const std::vector<ObjectHandle> images = Images();
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{
                                         {kEvObjectAdded, 71, {images[1]}},
                                         {kEvObjectAdded, 71, {images[2]}},
                                         {kEvObjectAdded, 71, {images[3]}},
                                         {kEvCaptureComplete, 71, {}},
                                     }));
}

TEST_F(CaptureModes, ACardThatFillsInABurstKeepsWhatWasMade)
{
    // Room for two images and a little more.
    Start(2 * ImageBytes() + ImageBytes() / 2);
    Set(kPropBurstNumber, 5);
    session->TakeEvents();
    const Reply burst = Do(kOpInitiateCapture, {0, 0}, {}, 80);
    EXPECT_EQ(burst.response, kRcOk);
    EXPECT_EQ(burst.fault.delay, milliseconds(300));
    const std::vector<ObjectHandle> images = Images();
    ASSERT_EQ(images.size(), 2u);
    const std::vector<CameraEvent> events = session->TakeEvents();
    ASSERT_EQ(events.size(), 6u);  // DCIM, its folder, two images, StoreFull, CaptureComplete
    EXPECT_EQ(events[3], (CameraEvent{kEvObjectAdded, 80, {images[1]}}));
    EXPECT_EQ(events[4], (CameraEvent{kEvStoreFull, 80, {kCard}}));
    EXPECT_EQ(events[5], (CameraEvent{kEvCaptureComplete, 80, {}}));

    // Full before the first: refused, nothing made or announced.
    const Reply full = Do(kOpInitiateCapture, {0, 0});
    EXPECT_EQ(full.response, kRcStoreFull);
    EXPECT_EQ(full.fault.delay, milliseconds(0));
    EXPECT_EQ(Images().size(), 2u);
    EXPECT_TRUE(session->TakeEvents().empty());
}

TEST_F(CaptureModes, AnOpenCaptureMakesItsPicturesWhenTerminated)
{
    Session other(*state);
    ASSERT_EQ(other.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);
    const struct {
        const char *what;
        Session *by;
        std::uint16_t operation;
        std::initializer_list<std::uint32_t> params;
        std::uint16_t response;
    } steps[] = {
        {"nothing open", session.get(), kOpTerminateOpenCapture, {90}, kRcCaptureAlreadyTerminated},
        {"another format", session.get(), kOpInitiateOpenCapture, {0, kFormatTiff}, kRcInvalidObjectFormatCode},
        {"an unknown storage", session.get(), kOpInitiateOpenCapture, {0x00990001, 0}, kRcInvalidStorageId},
        {"open", session.get(), kOpInitiateOpenCapture, {0, 0}, kRcOk},
        {"open twice", &other, kOpInitiateOpenCapture, {0, 0}, kRcDeviceBusy},
        {"another transaction", session.get(), kOpTerminateOpenCapture, {91}, kRcInvalidTransactionId},
        {"another session", &other, kOpTerminateOpenCapture, {90}, kRcInvalidTransactionId},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(s.by->Handle(Request(s.operation, s.params, 90), {}).response, s.response) << s.what;
    }
    EXPECT_TRUE(Images().empty());
    session->TakeEvents();

    // Bulb: one picture, announced with the opening transaction's id.
    const Reply bulb = session->Handle(Request(kOpTerminateOpenCapture, {90}, 95), {});
    EXPECT_EQ(bulb.response, kRcOk);
    ASSERT_EQ(Images().size(), 1u);
    const std::vector<CameraEvent> events = session->TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (CameraEvent{kEvCaptureComplete, 90, {}}));
    EXPECT_EQ(Do(kOpTerminateOpenCapture, {90}).response, kRcCaptureAlreadyTerminated);

    // Continuous: BurstNumber pictures.
    Set(kPropStillCaptureMode, 2);
    Set(kPropBurstNumber, 4);
    ASSERT_EQ(Do(kOpInitiateOpenCapture, {0, 0}, {}, 100).response, kRcOk);
    EXPECT_EQ(Do(kOpTerminateOpenCapture, {100}, {}, 101).fault.delay, milliseconds(600));
    EXPECT_EQ(Images().size(), 5u);

    // Another session's end leaves a capture open; its own end closes it
    // and makes nothing.
    ASSERT_EQ(other.Handle(Request(kOpInitiateOpenCapture, {0, 0}, 110), {}).response, kRcOk);
    session.reset();
    EXPECT_EQ(other.Handle(Request(kOpTerminateOpenCapture, {110}), {}).response, kRcOk);
    EXPECT_EQ(Images().size(), 9u);
    {
        Session leaving(*state);
        ASSERT_EQ(leaving.Handle(Request(kOpOpenSession, {3}), {}).response, kRcOk);
        ASSERT_EQ(leaving.Handle(Request(kOpInitiateOpenCapture, {0, 0}, 120), {}).response, kRcOk);
    }
    EXPECT_EQ(other.Handle(Request(kOpInitiateOpenCapture, {0, 0}, 130), {}).response, kRcOk);
    EXPECT_EQ(Images().size(), 9u);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
