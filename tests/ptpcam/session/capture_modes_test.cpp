// Capture as a camera does it: the answer at once and each picture after
// its capture time, BurstNumber images per InitiateCapture, DeviceBusy
// while a capture runs, a card that fills in the middle of a burst, a
// session that ends in the middle of one, and a capture held open
// (InitiateOpenCapture, TerminateOpenCapture). The camera's timer is run
// by the test.
#include <gtest/gtest.h>

#include "../fake_property_source.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/session.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/storage/object_store.h"
#include "manual_timer.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using std::chrono::milliseconds;
using testing::Bytes;
using testing::FakePropertySource;
using testing::ManualTimer;
using testing::Request;

// The store's first card. It is also the one StoreFull names in its parameter when a burst that
// asked for storage 0 runs out of room.
constexpr StorageId kCard = 0x00010001;

// A camera with the standard settings over a card of `capacity` bytes,
// making 32 by 24 pictures in 150 ms each on the test's timer, a session
// open.
class CaptureModes : public ::testing::Test {
protected:
    // Each of these three is built from the one before it, and members are constructed in the
    // order they are declared, so changing the order would hand over an object not yet built.
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    StandardProperties standard{source, Sizes(), "20261226T010203"};
    EmulatedCamera camera{standard, "Model F1"};
    ImageMaker maker;
    ManualTimer timer;
    // The state is given a plain pointer to the store, and the session is built on the state.
    // Declared this way round they are destroyed session first, then state, then store.
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;

    // Static, since the initialiser of standard calls it while the fixture is still being built.
    // Start gives the camera the same list, so settings and pictures agree on one size.
    static ModelSizes Sizes()
    {
        ModelSizes sizes;
        sizes.sizes = {ImageSize{"Tiny", 32, 24}};
        return sizes;
    }

    // 256 MiB is far more than the small pictures here need, so a card fills up just where a test
    // calls Start again with less.
    void SetUp() override { Start(256ull * 1024 * 1024); }

    void Start(std::uint64_t capacity)
    {
        // A second Start must take the old objects down from the top: assigning the new store
        // below destroys the old one, which the old state still points to.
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
        // Capture waits go to the test's timer, so no test sleeps: a picture is made when the test
        // calls Fire or FireAll.
        state->set_timer(&timer);
        session = std::make_unique<Session>(*state);
        ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    }

    // The events an operation causes carry its transaction id, so tests that compare events pass
    // their own tid and the others leave it at 5.
    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {},
             const Bytes &data = {}, std::uint32_t tid = 5)
    {
        return session->Handle(Request(code, params, tid), data);
    }

    void Set(std::uint16_t code, std::uint16_t value)
    {
        // The value travels as two bytes, low byte first: 3 becomes 03 00.
        const Bytes bytes = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
        ASSERT_EQ(Do(kOpSetDevicePropValue, {code}, bytes).response, kRcOk) << code;
    }

    std::vector<ObjectHandle> Images()
    {
        std::vector<ObjectHandle> handles;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. Callers
        // take the last handle in the list for the newest picture.
        EXPECT_EQ(store->Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &handles), kRcOk);
        return handles;
    }

    // Makes a picture of the same model and size as the camera's, without storing it, to learn how
    // many bytes one takes on the card.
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

TEST_F(CaptureModes, AnswersAtOnceAndMakesEachPictureAfterItsCaptureTime)
{
    // BurstNumber has not been set yet, and one picture is expected: a single Fire both makes it
    // and completes the capture.
    const Reply one = Do(kOpInitiateCapture, {0, 0}, {}, 70);
    EXPECT_EQ(one.response, kRcOk);
    EXPECT_EQ(one.fault.delay, milliseconds(0));
    EXPECT_TRUE(Images().empty());
    EXPECT_TRUE(session->TakeEvents().empty());
    ASSERT_TRUE(timer.Fire());
    ASSERT_EQ(Images().size(), 1u);
    // Looks at the last event alone, because the first picture on an empty card also announces the
    // folders made for it.
    EXPECT_EQ(session->TakeEvents().back(), (CameraEvent{kEvCaptureComplete, 70, {}}));
    EXPECT_FALSE(timer.pending());

    Set(kPropBurstNumber, 3);
    // The loop below compares whole event lists, so whatever is queued from before has to go
    // first.
    session->TakeEvents();
    // The timer records the length of each wait; clearing the record leaves the burst's own waits
    // to be counted at the end.
    timer.waits.clear();
    const Reply burst = Do(kOpInitiateCapture, {0, 0}, {}, 71);
    EXPECT_EQ(burst.response, kRcOk);
    EXPECT_EQ(burst.fault.delay, milliseconds(0));
    // Each wait makes one picture and announces it; CaptureComplete comes
    // with the last.
    const std::vector<ObjectHandle> before = Images();
    for (std::size_t made = 1; made <= 3; ++made) {
        ASSERT_TRUE(timer.Fire()) << made;
        const std::vector<ObjectHandle> images = Images();
        // The card already holds the single picture from above, so the counts run 2, 3, 4.
        // Stopping here on a wrong count also keeps images.back() below from reading an empty
        // list.
        ASSERT_EQ(images.size(), before.size() + made);
        // No folder events this time: the folders were made with the first picture and are used
        // again.
        std::vector<CameraEvent> expected = {{kEvObjectAdded, 71, {images.back()}}};
        if (made == 3) {
            expected.push_back({kEvCaptureComplete, 71, {}});
        }
        EXPECT_EQ(session->TakeEvents(), expected) << made;
    }
    EXPECT_FALSE(timer.pending());
    // One wait of 150 ms per picture, the first included, makes 450 ms for the burst, with no
    // further wait after the last.
    EXPECT_EQ(timer.waits, std::vector<milliseconds>(3, milliseconds(150)));
}

TEST_F(CaptureModes, ADelayFaultHoldsBackTheAnswerOnly)
{
    std::string why;
    // The fault is not used up by the next operation: SetDevicePropValue runs in between and the
    // capture still reports the delay.
    ASSERT_TRUE(state->faults().Add("delay:40", &why)) << why;
    Set(kPropBurstNumber, 2);
    timer.waits.clear();
    const Reply burst = Do(kOpInitiateCapture, {0, 0}, {}, 72);
    EXPECT_EQ(burst.response, kRcOk);
    EXPECT_EQ(burst.fault.delay, milliseconds(40));
    EXPECT_EQ(timer.FireAll(), 2u);
    // The 40 ms are handed back in the reply and are not added to the capture: the waits stay at
    // 150, not 190.
    EXPECT_EQ(timer.waits, std::vector<milliseconds>(2, milliseconds(150)));
    EXPECT_EQ(Images().size(), 2u);
}

TEST_F(CaptureModes, AnswersOtherOperationsAndRefusesAnotherCaptureWhileOneRuns)
{
    Set(kPropBurstNumber, 2);
    ASSERT_EQ(Do(kOpInitiateCapture, {0, 0}, {}, 60).response, kRcOk);
    // Makes the first of two pictures, so the capture is still running, with one wait pending, for
    // the whole table below.
    ASSERT_TRUE(timer.Fire());
    const ObjectHandle first = Images().at(0);
    // A second session on the same state shows that a running capture belongs to the camera and
    // not to the session that started it.
    Session other(*state);
    ASSERT_EQ(other.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);
    const struct {
        const char *what;
        Session *by;
        std::uint16_t operation;
        std::vector<std::uint32_t> params;
        std::uint16_t response;
    } meanwhile[] = {
        {"GetDeviceInfo", session.get(), kOpGetDeviceInfo, {}, kRcOk},
        {"GetObject of the picture made", session.get(), kOpGetObject, {first}, kRcOk},
        {"GetStorageInfo", &other, kOpGetStorageInfo, {kCard}, kRcOk},
        {"InitiateCapture", session.get(), kOpInitiateCapture, {0, 0}, kRcDeviceBusy},
        {"InitiateCapture by another", &other, kOpInitiateCapture, {0, 0}, kRcDeviceBusy},
        {"InitiateOpenCapture", &other, kOpInitiateOpenCapture, {0, 0}, kRcDeviceBusy},
    };
    for (const auto &m : meanwhile) {
        // Request takes its parameters as a braced list, which cannot be built from a vector at
        // run time, so they are appended by hand and counted in param_count.
        OperationRequest request = Request(m.operation, {}, 61);
        for (std::uint32_t p : m.params) {
            request.params[request.param_count++] = p;
        }
        EXPECT_EQ(m.by->Handle(request, {}).response, m.response) << m.what;
    }
    // The shutter on the body too.
    EXPECT_EQ(CaptureImage(*state, 0, 0), kRcDeviceBusy);
    // None of the refused captures added a picture or disturbed the one under way, whose second
    // picture is still to come.
    EXPECT_EQ(Images().size(), 1u);
    ASSERT_TRUE(timer.Fire());
    EXPECT_FALSE(timer.pending());
    EXPECT_EQ(Images().size(), 2u);
    // Once it is over, another starts.
    EXPECT_EQ(Do(kOpInitiateCapture, {0, 0}, {}, 62).response, kRcOk);
    // BurstNumber is still 2, so this capture adds two more to the two on the card.
    EXPECT_EQ(timer.FireAll(), 2u);
    EXPECT_EQ(Images().size(), 4u);

    // An open capture keeps InitiateCapture out in the same way.
    ASSERT_EQ(Do(kOpInitiateOpenCapture, {0, 0}, {}, 63).response, kRcOk);
    EXPECT_EQ(other.Handle(Request(kOpInitiateCapture, {0, 0}, 64), {}).response, kRcDeviceBusy);
}

TEST_F(CaptureModes, ASessionThatEndsInABurstKeepsThePicturesMadeSoFar)
{
    // Whether the session closes or its connection goes, the rest of the
    // burst is not made, and the clients still in session hear
    // CaptureComplete.
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "CloseSession" : "the session's end");
        // Each pass needs an empty card and a fresh session, since the counts below are absolute
        // and the pass before ended by dropping its session.
        Start(256ull * 1024 * 1024);
        Set(kPropBurstNumber, 4);
        Session other(*state);
        ASSERT_EQ(other.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);
        ASSERT_EQ(Do(kOpInitiateCapture, {0, 0}, {}, 50).response, kRcOk);
        ASSERT_TRUE(timer.Fire());
        // Drops what the first picture announced, so that the end of the capture is the one event
        // left to compare.
        other.TakeEvents();
        if (close) {
            ASSERT_EQ(Do(kOpCloseSession, {}, {}, 51).response, kRcOk);
        } else {
            session.reset();
        }
        // Ending the session cancels the wait for the second picture; nothing is left that could
        // run on behalf of a session that is gone.
        EXPECT_FALSE(timer.pending());
        EXPECT_EQ(Images().size(), 1u);
        // The event carries 50, the id of the InitiateCapture, and not the 51 of CloseSession.
        EXPECT_EQ(other.TakeEvents(), (std::vector<CameraEvent>{{kEvCaptureComplete, 50, {}}}));
        // The camera is free again.
        EXPECT_EQ(other.Handle(Request(kOpInitiateCapture, {0, 0}, 52), {}).response, kRcOk);
        // BurstNumber was set through the session that ended, yet it holds for this one too: it is
        // the camera's setting. One picture kept and four new ones make five.
        EXPECT_EQ(timer.FireAll(), 4u);
        EXPECT_EQ(Images().size(), 5u);
        session.reset();
    }
}

TEST_F(CaptureModes, ACardThatFillsInABurstKeepsWhatWasMade)
{
    // Room for two images and a little more.
    Start(2 * ImageBytes() + ImageBytes() / 2);
    Set(kPropBurstNumber, 5);
    session->TakeEvents();
    const Reply burst = Do(kOpInitiateCapture, {0, 0}, {}, 80);
    // Room for the first picture is enough for the answer to be OK, although five will not fit.
    EXPECT_EQ(burst.response, kRcOk);
    EXPECT_EQ(burst.fault.delay, milliseconds(0));
    // Two pictures made, then the third finds the card full.
    EXPECT_EQ(timer.FireAll(), 3u);
    const std::vector<ObjectHandle> images = Images();
    // With images of 1000 bytes the card has 2500: two leave 500, too little for the third. The
    // fourth and fifth are not tried, which is why the timer ran three times and not five.
    ASSERT_EQ(images.size(), 2u);
    const std::vector<CameraEvent> events = session->TakeEvents();
    ASSERT_EQ(events.size(), 6u);  // DCIM, its folder, two images, StoreFull, CaptureComplete
    EXPECT_EQ(events[3], (CameraEvent{kEvObjectAdded, 80, {images[1]}}));
    // Running out of room after the answer has gone can be told by an event alone, and
    // CaptureComplete still follows to release the waiting host.
    EXPECT_EQ(events[4], (CameraEvent{kEvStoreFull, 80, {kCard}}));
    EXPECT_EQ(events[5], (CameraEvent{kEvCaptureComplete, 80, {}}));

    // Full before the first: refused, nothing made or announced.
    const Reply full = Do(kOpInitiateCapture, {0, 0});
    // With no room for even one picture the refusal comes in the answer itself, and no capture is
    // started that would need a CaptureComplete.
    EXPECT_EQ(full.response, kRcStoreFull);
    EXPECT_EQ(full.fault.delay, milliseconds(0));
    EXPECT_FALSE(timer.pending());
    EXPECT_EQ(Images().size(), 2u);
    EXPECT_TRUE(session->TakeEvents().empty());
}

TEST_F(CaptureModes, AnOpenCaptureMakesItsPicturesWhenTerminated)
{
    Session other(*state);
    ASSERT_EQ(other.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);
    // The steps run in order and build on each other: "open" succeeds under transaction 90, and
    // the rows after it test against that open capture.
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
        // Each request is sent as transaction 90, so 90 is the id that TerminateOpenCapture must
        // name. The other session is refused even with the right id.
        EXPECT_EQ(s.by->Handle(Request(s.operation, s.params, 90), {}).response, s.response) << s.what;
    }
    EXPECT_TRUE(Images().empty());
    session->TakeEvents();

    // Bulb: one picture, announced with the opening transaction's id.
    const Reply bulb = session->Handle(Request(kOpTerminateOpenCapture, {90}, 95), {});
    // The terminating request is transaction 95, but its parameter names the opening one, and the
    // events below carry 90.
    EXPECT_EQ(bulb.response, kRcOk);
    // Terminating answers at once as well; the picture waits for the timer.
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(timer.FireAll(), 1u);
    ASSERT_EQ(Images().size(), 1u);
    const std::vector<CameraEvent> events = session->TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (CameraEvent{kEvCaptureComplete, 90, {}}));
    EXPECT_EQ(Do(kOpTerminateOpenCapture, {90}).response, kRcCaptureAlreadyTerminated);

    // Continuous: BurstNumber pictures.
    Set(kPropStillCaptureMode, 2);
    Set(kPropBurstNumber, 4);
    ASSERT_EQ(Do(kOpInitiateOpenCapture, {0, 0}, {}, 100).response, kRcOk);
    const Reply continuous = Do(kOpTerminateOpenCapture, {100}, {}, 101);
    EXPECT_EQ(continuous.response, kRcOk);
    EXPECT_EQ(continuous.fault.delay, milliseconds(0));
    EXPECT_EQ(timer.FireAll(), 4u);
    // One from the bulb capture and four from this one.
    EXPECT_EQ(Images().size(), 5u);

    // Another session's end leaves a capture open; its own end closes it
    // and makes nothing.
    ASSERT_EQ(other.Handle(Request(kOpInitiateOpenCapture, {0, 0}, 110), {}).response, kRcOk);
    // The session that ends here is not the one holding capture 110 open, so the other can still
    // terminate it and get its four pictures.
    session.reset();
    EXPECT_EQ(other.Handle(Request(kOpTerminateOpenCapture, {110}), {}).response, kRcOk);
    EXPECT_EQ(timer.FireAll(), 4u);
    EXPECT_EQ(Images().size(), 9u);
    {
        // The inner block ends this session with capture 120 still open, without a
        // TerminateOpenCapture.
        Session leaving(*state);
        ASSERT_EQ(leaving.Handle(Request(kOpOpenSession, {3}), {}).response, kRcOk);
        ASSERT_EQ(leaving.Handle(Request(kOpInitiateOpenCapture, {0, 0}, 120), {}).response, kRcOk);
    }
    // OK instead of DeviceBusy shows that the ended session's capture no longer holds the camera;
    // the count after it shows that no picture was made for it.
    EXPECT_EQ(other.Handle(Request(kOpInitiateOpenCapture, {0, 0}, 130), {}).response, kRcOk);
    EXPECT_EQ(Images().size(), 9u);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
