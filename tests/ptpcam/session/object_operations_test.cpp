// The object operations and capture over a real store and image maker:
// what each answers, the standard refusals (which change nothing), and the
// events that deletion and capture raise, in order, with the transaction id
// of the operation that caused them.
#include <gtest/gtest.h>

#include <algorithm>

#include "../fake_property_source.h"
#include "../ptp_text.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/wire_reader.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakePropertySource;
using testing::PtpText;
using testing::Request;

// Drives a Session with object and capture requests and compares its replies with what the
// ObjectStore beneath it reports directly. The fixture fills the store from an ImageMaker, builds
// a CameraState over both and opens a session. Tests then send operations through Do, unpack the
// data phase with DataOf and the small decoders, and collect events with TakeEvents, which empties
// the session's queue. Test and session share one store, so a change made by either is seen by the
// other. The Capture tests build their own cameras, because they need other properties, another
// card or no card.
constexpr std::uint32_t kNoSuchHandle = 0x7777;
constexpr std::uint32_t kNoSuchStorage = 0x00990001;

// The data-in phase of a reply, wherever it is held.
Bytes DataOf(const Reply &reply)
{
    // A reply holds its data either in its own buffer or as a slice of shared bytes. The own
    // buffer wins when it is filled, and it is also returned when there are no shared bytes, in
    // which case the result may be empty.
    if (!reply.data.empty() || !reply.shared.bytes) {
        return reply.data;
    }
    // The slice runs from offset for length bytes, so a partial object can point into the whole
    // object's bytes. The casts are there because iterator arithmetic takes a signed distance.
    const auto begin = reply.shared.bytes->begin() + static_cast<std::ptrdiff_t>(reply.shared.offset);
    return Bytes(begin, begin + static_cast<std::ptrdiff_t>(reply.shared.length));
}

// Decodes a PTP array: a 32-bit count followed by that many 32-bit values. An empty list still
// carries its count of 0, so input with no bytes at all fails the first check.
std::vector<std::uint32_t> U32s(const Bytes &array)
{
    WireReader reader(array.data(), array.size());
    std::uint32_t count = 0;
    std::vector<std::uint32_t> values;
    EXPECT_TRUE(reader.U32(&count));
    // The count is tested before the read, so nothing beyond the array is consumed and leftover
    // bytes show up in the at_end check. If the count promises more than is there, the loop stops
    // at the first failed read and the caller sees too few values.
    for (std::uint32_t i = 0, value = 0; i < count && reader.U32(&value); ++i) {
        values.push_back(value);
    }
    EXPECT_TRUE(reader.at_end());
    return values;
}

// ImagePixWidth and ImagePixHeight of an ObjectInfo dataset.
std::pair<std::uint32_t, std::uint32_t> ImageSizeOf(const Bytes &info)
{
    WireReader reader(info.data(), info.size());
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The 26 bytes skipped are the fields ahead of the image size: storage id 4, format 2,
    // protection 2, object size 4, thumbnail format 2, thumbnail size 4, thumbnail width 4 and
    // height 4. If a read fails, the size still to be read stays 0.
    EXPECT_TRUE(reader.Skip(26) && reader.U32(&width) && reader.U32(&height));
    return {width, height};
}

// Supplies a camera with a filled card and an open session. The state is given pointers to store
// and maker, so these are declared before it and outlive it; the session is declared last and goes
// first.
class ObjectOperations : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};
    ImageMaker maker;
    ObjectStore store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;

    void SetUp() override { Start(2); }

    // A camera over `store` holding `images` small images, with a session
    // open; captures are 64 by 48 with 16 by 12 thumbnails.
    void Start(std::uint32_t images)
    {
        // The session ends before the store is emptied, so none is open while the card is
        // replaced. Assigning a new ObjectStore keeps the address of store, which the setup below
        // passes on as a pointer.
        session.reset();
        store = ObjectStore();
        for (std::uint32_t i = 0; i < images; ++i) {
            AddedObjects added;
            ASSERT_EQ(store.Add(0, maker.Make(SmallImage(store.NextImageNumber(), 32, 24)), &added),
                      kRcOk);
        }
        CameraSetup setup;
        setup.store = &store;
        setup.images = &maker;
        // There are two sizes so that a capture has a choice to make; the larger is the one the
        // capture test expects.
        setup.sizes.sizes = {ImageSize{"Small", 64, 48}, ImageSize{"Tiny", 32, 24}};
        setup.sizes.thumb_width = 16;
        setup.sizes.thumb_height = 12;
        state = std::make_unique<CameraState>(camera, std::move(setup));
        session = std::make_unique<Session>(*state);
        ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    }

    // Describes an image without setting its capture time or exposure, which keep their defaults.
    // The number should come from the store's NextImageNumber.
    static ImageRequest SmallImage(std::uint32_t number, std::uint32_t width, std::uint32_t height)
    {
        ImageRequest wanted;
        wanted.model_name = "Model F1";
        wanted.width = width;
        wanted.height = height;
        wanted.image_number = number;
        wanted.thumb_width = 16;
        wanted.thumb_height = 12;
        return wanted;
    }

    // The transaction id matters where events are checked, as they carry it; those tests pass an
    // id of their own instead of the default 5.
    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {},
             std::uint32_t tid = 5)
    {
        return session->Handle(Request(code, params, tid), {});
    }

    // Asks the store directly, not the session, so the result can serve as the expected value for
    // what the session answers. The order counts: the tests take the first handle as DCIM and the
    // second as its folder.
    std::vector<ObjectHandle> Handles(std::uint16_t format = kAllFormats,
                                      ObjectHandle parent = kAnyParent)
    {
        std::vector<ObjectHandle> handles;
        EXPECT_EQ(store.Handles(kAllStorages, format, parent, &handles), kRcOk);
        return handles;
    }
};

TEST_F(ObjectOperations, ListAndSendWhatTheStoreHolds)
{
    const std::vector<ObjectHandle> all = Handles();
    const std::vector<ObjectHandle> images = Handles(kFormatExifJpeg);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_EQ(all.size(), 4u);  // DCIM, its folder, two images

    EXPECT_EQ(U32s(DataOf(Do(kOpGetStorageIDs))), store.StorageIds());
    Bytes info;
    ASSERT_EQ(store.StorageInfo(store.StorageIds()[0], &info), kRcOk);
    EXPECT_EQ(DataOf(Do(kOpGetStorageInfo, {store.StorageIds()[0]})), info);

    struct Query {
        std::uint32_t storage;
        std::uint32_t format;
        std::uint32_t parent;
        std::vector<ObjectHandle> expected;
    };
    std::vector<ObjectHandle> folder_children;
    ASSERT_EQ(store.Handles(kAllStorages, kAllFormats, all[1], &folder_children), kRcOk);
    // The filters are tried one at a time. The association format selects the two folders, while
    // the root parent selects DCIM alone, since everything else lies beneath it.
    const Query queries[] = {
        {kAllStorages, kAllFormats, kAnyParent, all},
        {store.StorageIds()[0], kAllFormats, kAnyParent, all},
        {kAllStorages, kFormatExifJpeg, kAnyParent, images},
        {kAllStorages, kFormatAssociation, kAnyParent, {all[0], all[1]}},
        {kAllStorages, kAllFormats, all[1], folder_children},
        {kAllStorages, kAllFormats, kRootParent, {all[0]}},
    };
    // Both operations take the same filter but answer differently: the count comes back as a
    // response parameter with no data phase, the handles as an array in the data phase. They must
    // agree for each query.
    for (const Query &q : queries) {
        const Reply count = Do(kOpGetNumObjects, {q.storage, q.format, q.parent});
        EXPECT_EQ(count.response, kRcOk);
        EXPECT_EQ(count.params, std::vector<std::uint32_t>{static_cast<std::uint32_t>(q.expected.size())});
        EXPECT_FALSE(count.has_data);
        EXPECT_EQ(U32s(DataOf(Do(kOpGetObjectHandles, {q.storage, q.format, q.parent}))), q.expected);
    }

    SharedBytes bytes;
    SharedBytes thumb;
    ASSERT_EQ(store.Bytes(images[0], &bytes), kRcOk);
    ASSERT_EQ(store.Thumb(images[0], &thumb), kRcOk);
    ASSERT_EQ(store.Info(images[0], &info), kRcOk);
    EXPECT_EQ(DataOf(Do(kOpGetObjectInfo, {images[0]})), info);
    const Reply object = Do(kOpGetObject, {images[0]});
    EXPECT_EQ(object.shared.bytes, bytes);  // the store's own bytes, not a copy
    EXPECT_EQ(DataOf(object), *bytes);
    EXPECT_EQ(DataOf(Do(kOpGetThumb, {images[0]})), *thumb);
}

TEST_F(ObjectOperations, SendPartOfAnObjectAndSayHowMuch)
{
    const ObjectHandle image = Handles(kFormatExifJpeg)[0];
    SharedBytes bytes;
    ASSERT_EQ(store.Bytes(image, &bytes), kRcOk);
    const std::uint32_t size = static_cast<std::uint32_t>(bytes->size());
    struct Case {
        std::uint32_t offset;
        std::uint32_t most;
        std::uint32_t sent;
    };
    // The number sent is the smaller of what was asked for and what is left after the offset: at
    // size - 5, a request for 100 bytes gives 5. The largest 32-bit request is valid and stands
    // for everything that is left.
    const Case cases[] = {
        {0, 100, 100},
        {10, 100, 100},
        {size - 5, 100, 5},      // the end comes first
        {size, 100, 0},          // at the end: nothing
        {0, 0xFFFFFFFF, size},   // the whole object
    };
    // The response parameter must state the bytes really sent, as that is how a client learns that
    // the object ended early.
    for (const Case &c : cases) {
        const Reply part = Do(kOpGetPartialObject, {image, c.offset, c.most});
        EXPECT_EQ(part.response, kRcOk);
        EXPECT_EQ(part.params, std::vector<std::uint32_t>{c.sent}) << c.offset;
        EXPECT_EQ(DataOf(part), Bytes(bytes->begin() + c.offset, bytes->begin() + c.offset + c.sent));
    }
    // An offset equal to the size is a valid request for nothing, but one byte further is an
    // error.
    EXPECT_EQ(Do(kOpGetPartialObject, {image, size + 1, 1}).response, kRcInvalidParameter);
}

TEST_F(ObjectOperations, RefuseWhatNamesNoObjectStorageOrFormatAndChangeNothing)
{
    const std::vector<ObjectHandle> before = Handles();
    const ObjectHandle image = Handles(kFormatExifJpeg)[0];
    struct Case {
        std::uint16_t operation;
        std::initializer_list<std::uint32_t> params;
        std::uint16_t response;
    };
    // An unknown handle and a wrong kind of object get different answers: an image given as the
    // parent exists, so it is InvalidParentObject and not InvalidObjectHandle. Format codes are 16
    // bits wide, so 0x13801 must be refused rather than cut down to 0x3801. A bad format also has
    // one response code as a filter and another for a capture.
    const Case cases[] = {
        {kOpGetStorageInfo, {kNoSuchStorage}, kRcInvalidStorageId},
        {kOpGetNumObjects, {kNoSuchStorage, 0, 0}, kRcInvalidStorageId},
        {kOpGetObjectHandles, {kNoSuchStorage, 0, 0}, kRcInvalidStorageId},
        {kOpGetObjectHandles, {kAllStorages, 0x1234, 0}, kRcInvalidCodeFormat},
        {kOpGetNumObjects, {kAllStorages, 0x13801, 0}, kRcInvalidCodeFormat},
        {kOpGetObjectHandles, {kAllStorages, 0, kNoSuchHandle}, kRcInvalidObjectHandle},
        {kOpGetObjectHandles, {kAllStorages, 0, image}, kRcInvalidParentObject},
        {kOpGetObjectInfo, {kNoSuchHandle}, kRcInvalidObjectHandle},
        {kOpGetObject, {kNoSuchHandle}, kRcInvalidObjectHandle},
        {kOpGetObject, {0}, kRcInvalidObjectHandle},
        {kOpGetPartialObject, {kNoSuchHandle, 0, 10}, kRcInvalidObjectHandle},
        {kOpGetThumb, {kNoSuchHandle}, kRcInvalidObjectHandle},
        {kOpGetThumb, {before[0]}, kRcNoThumbnailPresent},  // a folder
        {kOpDeleteObject, {kNoSuchHandle}, kRcInvalidObjectHandle},
        {kOpDeleteObject, {kAllObjects, 0x1234}, kRcInvalidCodeFormat},
        {kOpInitiateCapture, {0, kFormatAssociation}, kRcInvalidObjectFormatCode},
        {kOpInitiateCapture, {kNoSuchStorage, 0}, kRcInvalidStorageId},
    };
    for (const Case &c : cases) {
        const Reply reply = Do(c.operation, c.params);
        EXPECT_EQ(reply.response, c.response) << std::hex << c.operation;
        EXPECT_FALSE(reply.has_data) << std::hex << c.operation;
    }
    // The handles are compared as a whole, so an object lost or added by any of the refused
    // requests would show, and none of them may have queued an event.
    EXPECT_EQ(Handles(), before);
    EXPECT_TRUE(session->TakeEvents().empty());

    // Outside a session every one of them answers SessionNotOpen.
    Session closed(*state);
    // The parameter is now an existing object, so a deletion that got past the session check would
    // show in the last comparison.
    for (const Case &c : cases) {
        EXPECT_EQ(closed.Handle(Request(c.operation, {image}), {}).response, kRcSessionNotOpen)
            << std::hex << c.operation;
    }
    EXPECT_EQ(Handles(), before);
}

TEST_F(ObjectOperations, DeleteAnObjectForTheRunAndAnnounceIt)
{
    const ObjectHandle image = Handles(kFormatExifJpeg)[0];
    const StorageId storage = store.StorageIds()[0];
    // The id 21 differs from the default of Do, so the events below can be traced to this request.
    // The removal is announced first and the change of storage after it, with the storage id as
    // its parameter.
    EXPECT_EQ(Do(kOpDeleteObject, {image}, 21).response, kRcOk);
    EXPECT_EQ(Do(kOpGetObjectInfo, {image}).response, kRcInvalidObjectHandle);
    EXPECT_EQ(Handles(kFormatExifJpeg).size(), 1u);
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{
                                         {kEvObjectRemoved, 21, {image}},
                                         {kEvStorageInfoChanged, 21, {storage}},
                                     }));
}

TEST_F(ObjectOperations, AnnounceEveryObjectOfALargeDeletion)
{
    // 5,000 images (one made image, stored again and again) and their folder.
    const MadeImage image = maker.Make(SmallImage(1, 32, 24));
    // SetUp has already stored two images, so 4,998 are added here.
    while (Handles(kFormatExifJpeg).size() < 5000) {
        AddedObjects added;
        // Add takes its image by move, so each round needs a copy, and each copy needs the next
        // number from the store.
        MadeImage copy = image;
        copy.image_number = store.NextImageNumber();
        ASSERT_EQ(store.Add(0, std::move(copy), &added), kRcOk);
    }
    const std::size_t objects = Handles().size();
    // Empties the queue so that the events counted below come from the deletion alone.
    session->TakeEvents();
    // The handle 0xFFFFFFFF means all objects, the folders included.
    EXPECT_EQ(Do(kOpDeleteObject, {0xFFFFFFFF}, 30).response, kRcOk);
    const std::vector<CameraEvent> events = session->TakeEvents();
    // One event for each object and a single storage change at the end. A client's queue drops its
    // oldest events when full, so kMaxPendingEvents must be at least objects + 1 for this to hold.
    ASSERT_EQ(events.size(), objects + 1);
    for (std::size_t i = 0; i < objects; ++i) {
        // ASSERT stops at the first wrong event instead of reporting thousands.
        ASSERT_EQ(events[i].code, kEvObjectRemoved) << i;
    }
    EXPECT_EQ(events.back().code, kEvStorageInfoChanged);
}

TEST_F(ObjectOperations, CaptureAtTheLargestSizeThenAnnounceTheImageAndTheCapture)
{
    Start(0);  // an empty card: the capture makes its folders
    Session other(*state);
    // The second session is opened before the capture so that it is there to receive the events.
    ASSERT_EQ(other.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);

    // Zero for both parameters leaves the storage and the format to the camera.
    const Reply capture = Do(kOpInitiateCapture, {0, 0}, 77);
    EXPECT_EQ(capture.response, kRcOk);
    EXPECT_FALSE(capture.has_data);
    const std::vector<ObjectHandle> all = Handles();
    ASSERT_EQ(all.size(), 3u);
    // A parent is announced before what it contains, so a client never hears of an object in a
    // folder it does not know yet. CaptureComplete comes last and has no parameters. The other
    // session gets the same list, with the transaction id 77 of a request it did not send.
    const std::vector<CameraEvent> expected = {
        {kEvObjectAdded, 77, {all[0]}},  // DCIM
        {kEvObjectAdded, 77, {all[1]}},  // its first folder
        {kEvObjectAdded, 77, {all[2]}},  // the image
        {kEvCaptureComplete, 77, {}},
    };
    EXPECT_EQ(session->TakeEvents(), expected);
    EXPECT_EQ(other.TakeEvents(), expected);

    const Bytes info = DataOf(Do(kOpGetObjectInfo, {all[2]}));
    EXPECT_EQ(ImageSizeOf(info), (std::pair<std::uint32_t, std::uint32_t>{64, 48}));
    // The next capture goes into the same folder.
    EXPECT_EQ(Do(kOpInitiateCapture, {0, kFormatExifJpeg}, 78).response, kRcOk);
    // The folders exist by now, so just the new image and the completion are announced.
    EXPECT_EQ(session->TakeEvents().size(), 2u);
}

// A camera over `store` and `maker` whose model's largest size is 64 by 48.
CameraSetup CardSetup(ObjectStore *store, const ImageMaker *maker)
{
    // The setup holds plain pointers, so the caller must keep store and maker alive as long as the
    // state built from it. The thumbnail size stays at its default.
    CameraSetup setup;
    setup.store = store;
    setup.images = maker;
    setup.sizes.sizes = {ImageSize{"Small", 64, 48}};
    return setup;
}

TEST(Capture, TakesTheImageSizeSettingWhereTheModelHasOne)
{
    // 0xD02C made settable: the chosen (height, width, kind) is the size.
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    // Byte 4 of a property description follows the 2-byte code and the 2-byte data type and says
    // whether the property can be set. It is changed before the camera is built over the source.
    source.descriptions[0xD02C][4] = 1;  // GetSet
    const EmulatedCamera camera(source, "Model F1");
    ImageMaker maker;
    ObjectStore store;
    CameraState state(camera, CardSetup(&store, &maker));
    Session session(state);
    ASSERT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    // The height comes first in this property, while ImageSizeOf returns the width first, hence
    // 640 by 480 below. That size is not among the model's sizes, so it can come from nowhere but
    // the setting.
    const Bytes vga = testing::Array32({480, 640, 5, 0, 0, 0});
    ASSERT_EQ(session.Handle(Request(kOpSetDevicePropValue, {0xD02C}), vga).response, kRcOk);
    ASSERT_EQ(session.Handle(Request(kOpInitiateCapture, {0, 0}), {}).response, kRcOk);
    std::vector<ObjectHandle> images;
    ASSERT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &images), kRcOk);
    ASSERT_EQ(images.size(), 1u);
    Bytes info;
    ASSERT_EQ(store.Info(images[0], &info), kRcOk);
    EXPECT_EQ(ImageSizeOf(info), (std::pair<std::uint32_t, std::uint32_t>{640, 480}));
}

TEST(Capture, IsMadeAtTheStandardImageSizeWithTheExposureAndDateSet)
{
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    ModelSizes sizes;
    sizes.sizes = {ImageSize{"Small", 64, 48}, ImageSize{"Tiny", 32, 24}};
    const StandardProperties standard(source, sizes, "20261226T010203");
    const EmulatedCamera camera(standard, "Model F1");
    ImageMaker maker;
    ObjectStore store;
    CameraSetup setup = CardSetup(&store, &maker);
    // The state gets the same two sizes as the standard properties, so the camera and its image
    // size property offer the same choice.
    setup.sizes = sizes;
    CameraState state(camera, std::move(setup));
    Session session(state);
    ASSERT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    // Numbers are sent with the low byte first: 0x20, 0x03 is 0x0320 = 800, and 0x40, 0x06 is
    // 0x0640 = 1600. Exposure time is in units of 0.1 ms, so 167 is 16.7 ms, about 1/60 s. The
    // size chosen is the smaller one, so a capture that ignored it would come out at 64 by 48.
    const struct {
        std::uint16_t code;
        Bytes value;
    } set[] = {
        {kPropImageSize, PtpText("32x24")},
        {kPropExposureTime, {167, 0, 0, 0}},
        {kPropFNumber, {0x20, 0x03}},        // 800: f/8
        {kPropExposureIndex, {0x40, 0x06}},  // ISO 1600
        {kPropWhiteBalance, {4, 0}},         // daylight: a manual balance
        {kPropExposureProgramMode, {3, 0}},
        {kPropDateTime, PtpText("20270102T030405")},
    };
    // Each value must be accepted, since a refused one would leave the capture with the old
    // setting and make the comparison at the end hard to explain.
    for (const auto &s : set) {
        ASSERT_EQ(session.Handle(Request(kOpSetDevicePropValue, {s.code}), s.value).response, kRcOk)
            << s.code;
    }
    ASSERT_EQ(session.Handle(Request(kOpInitiateCapture, {0, 0}), {}).response, kRcOk);
    std::vector<ObjectHandle> images;
    ASSERT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &images), kRcOk);
    ASSERT_EQ(images.size(), 1u);
    SharedBytes bytes;
    ASSERT_EQ(store.Bytes(images[0], &bytes), kRcOk);

    // The maker's bytes for exactly that request: the same request gives
    // the same bytes.
    ImageRequest wanted;
    wanted.model_name = "Model F1";
    wanted.width = 32;
    wanted.height = 24;
    // The card was empty, so this is the first image.
    wanted.image_number = 1;
    wanted.capture_time = CaptureTimeFromUnix(1798859045);  // 2027-01-02 03:04:05
    wanted.exposure.known = true;
    wanted.exposure.time_units = 167;
    wanted.exposure.f_number = 800;
    wanted.exposure.iso = 1600;
    // The request does not carry the property's own code: the value 4 set above becomes 1, for a
    // manual balance. Exposure time, aperture, ISO and program are passed on unchanged.
    wanted.exposure.white_balance = 1;
    wanted.exposure.program = 3;
    // Comparing the whole JPEG checks the size, date and exposure together, without parsing the
    // file.
    EXPECT_EQ(*bytes, maker.Make(wanted).jpeg);
}

TEST(Capture, OnAFullCardAnswersStoreFullAndAddsNothing)
{
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera camera(source, "Model F1");
    ImageMaker maker;
    StoreOptions tiny;
    // The limit has to be below the size of the smallest image the maker can produce, so that the
    // very first capture does not fit.
    tiny.capacity_bytes = 64;  // less than any JPEG
    ObjectStore store(tiny);
    CameraState state(camera, CardSetup(&store, &maker));
    Session session(state);
    ASSERT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    EXPECT_EQ(session.Handle(Request(kOpInitiateCapture, {0, 0}), {}).response, kRcStoreFull);
    std::vector<ObjectHandle> handles;
    ASSERT_EQ(store.Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
    // Not even folders may remain. A capture on an empty card normally makes DCIM and a folder
    // first, so a failed one must not leave them behind.
    EXPECT_TRUE(handles.empty());
    // A failed capture announces nothing, not even CaptureComplete; the client learns of it from
    // the response alone.
    EXPECT_TRUE(session.TakeEvents().empty());
}

TEST(Capture, IsRefusedByACameraWithoutStoreOrMaker)
{
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera camera(source, "Model F1");
    // With no setup given, the state has neither a store nor a maker.
    CameraState state(camera);
    Session session(state);
    ASSERT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    EXPECT_EQ(session.Handle(Request(kOpInitiateCapture, {0, 0}), {}).response,
              kRcOperationNotSupported);
    // The list of storages is still answered, as an array with a count of 0; U32s would fail if
    // the data phase were missing.
    EXPECT_EQ(U32s(DataOf(session.Handle(Request(kOpGetStorageIDs), {}))),
              std::vector<std::uint32_t>{});
    // The braces make a vector holding one element, the number 0: the count is present and zero,
    // not absent.
    EXPECT_EQ(session.Handle(Request(kOpGetNumObjects, {kAllStorages, 0, 0}), {}).params,
              std::vector<std::uint32_t>{0});
    // Without a store no handle can exist, so this is the same refusal as for an unknown handle on
    // a real card, not OperationNotSupported.
    EXPECT_EQ(session.Handle(Request(kOpGetObject, {1}), {}).response, kRcInvalidObjectHandle);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
