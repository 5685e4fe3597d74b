/*
 * Exercises ObjectStore, which holds the folders and images of one or more memory cards and
 * answers with PTP response codes. Image makes a small JPEG with a thumbnail, Add hands it to the
 * store, and Query and SpaceOf read back the handles and the room the store then reports. Tests on
 * the ThreeImages fixture name its handles 1 to 5 directly, so the order of the adds in its
 * constructor fixes numbers throughout. Several tests preload output arguments with marker values,
 * to tell an untouched output from one that was written. Byte counts come from the made JPEGs
 * themselves, so no expectation rests on an exact encoded length.
 */
#include "ptpcam/storage/object_store.h"

#include <gtest/gtest.h>

#include "golden_bytes.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace {

using Handles = std::vector<ObjectHandle>;
constexpr StorageId kCard = 0x00010001;

MadeImage Image(std::uint32_t number, std::uint32_t width = 64, std::uint32_t height = 48)
{
    ImageRequest wanted;
    wanted.model_name = "Model K10";
    wanted.width = width;
    wanted.height = height;
    wanted.image_number = number;
    wanted.thumb_width = 16;
    wanted.thumb_height = 12;
    // The base less 60 is 23:58:59, so image 1 is taken at 23:59:00, image 2 at 23:59:01 and so
    // on. The expected dates further down rely on this.
    wanted.capture_time = CaptureTimeFromUnix(1798761599 - 60 + number);  // 2026-12-31 23:59:..
    return ImageMaker().Make(wanted);
}

Handles Query(const ObjectStore &store, StorageId storage, std::uint16_t format, ObjectHandle parent)
{
    // Starts with a junk handle, so a store that appended to the list, or left it alone when
    // nothing matched, would fail the comparison in the caller.
    Handles handles = {0xBAD};
    EXPECT_EQ(store.Handles(storage, format, parent, &handles), kRcOk);
    return handles;
}

struct Space {
    std::uint64_t max = 0;
    std::uint64_t free = 0;
    std::uint32_t images = 0;
};

Space SpaceOf(const ObjectStore &store, StorageId storage = kCard)
{
    std::vector<std::uint8_t> info;
    EXPECT_EQ(store.StorageInfo(storage, &info), kRcOk);
    WireReader reader(info.data(), info.size());
    Space space;
    // Three 16-bit fields come before the capacity, hence the skip of 6 bytes. The reads must stay
    // in this order, as each one moves the reader on; the chain stops at the first that runs out
    // of data.
    EXPECT_TRUE(reader.Skip(6) && reader.U64(&space.max) && reader.U64(&space.free) &&
                reader.U32(&space.images));
    return space;
}

// The store of most tests: three images, as DCIM(1)/100CAMDT(2)/IMG_0001..3 (3..5).
struct ThreeImages : ::testing::Test {
    ThreeImages()
    {
        for (std::uint32_t n = 1; n <= 3; ++n) {
            MadeImage image = Image(n);
            // The copies are taken before the image is moved into the store below; afterwards the
            // moved-from image could not be relied on for comparison.
            jpegs.push_back(image.jpeg);
            thumbs.push_back(image.thumb_jpeg);
            AddedObjects made;
            // Storage 0 leaves the choice of card to the store, which reports the one it took in
            // made.storage.
            EXPECT_EQ(store.Add(0, std::move(image), &made), kRcOk);
            added.push_back(made);
        }
    }
    ObjectStore store;
    std::vector<std::vector<std::uint8_t>> jpegs, thumbs;
    std::vector<AddedObjects> added;
};

TEST(ObjectStore, AFreshCardIsEmpty)
{
    const ObjectStore store;
    EXPECT_EQ(store.StorageIds(), (std::vector<StorageId>{kCard}));
    // A new card has no folders either: DCIM and the folder under it come with the first image.
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kAnyParent), Handles{});
    const Space space = SpaceOf(store);
    EXPECT_EQ(space.max, 256u * 1024 * 1024);
    EXPECT_EQ(space.free, space.max);
    EXPECT_EQ(space.images, 256u);  // images of about 1 MiB until one is added
    EXPECT_EQ(store.NextImageNumber(), 1u);
}

TEST_F(ThreeImages, AddMakesTheDcfTreeOnce)
{
    EXPECT_EQ(added[0].storage, kCard);
    // Folders and images draw on one handle counter, parents first: DCIM gets 1, 100CAMDT gets 2,
    // and the image that caused them 3. The second image finds both folders there and takes 4.
    EXPECT_EQ(added[0].new_folders, (Handles{1, 2}));
    EXPECT_EQ(added[0].image, 3u);
    EXPECT_EQ(added[1].new_folders, Handles{});
    EXPECT_EQ(added[1].image, 4u);
    EXPECT_EQ(added[2].image, 5u);
    EXPECT_EQ(store.NextImageNumber(), 4u);
}

TEST_F(ThreeImages, QueriesByStorageFormatAndParent)
{
    // A parent selects its direct children and nothing deeper: DCIM yields folder 2 but not the
    // images inside it, which is why asking for JPEGs under handle 1 gives an empty list. A query
    // that matches nothing still succeeds.
    const struct {
        StorageId storage;
        std::uint16_t format;
        ObjectHandle parent;
        Handles expected;
    } cases[] = {
        {kAllStorages, kAllFormats, kAnyParent, {1, 2, 3, 4, 5}},
        {kCard, kAllFormats, kAnyParent, {1, 2, 3, 4, 5}},
        {kAllStorages, kAllFormats, kRootParent, {1}},
        {kAllStorages, kAllFormats, 1, {2}},
        {kAllStorages, kAllFormats, 2, {3, 4, 5}},
        {kAllStorages, kFormatExifJpeg, kAnyParent, {3, 4, 5}},
        {kAllStorages, kFormatAssociation, kAnyParent, {1, 2}},
        {kAllStorages, kFormatAssociation, kRootParent, {1}},
        {kAllStorages, kFormatTiff, kAnyParent, {}},
        {kAllStorages, 0xB001, kAnyParent, {}},  // a vendor format: none of them
        {kCard, kFormatExifJpeg, 1, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Query(store, c.storage, c.format, c.parent), c.expected)
            << std::hex << c.storage << " " << c.format << " " << c.parent;
    }
}

TEST_F(ThreeImages, InfoDescribesEachObject)
{
    using namespace golden;
    std::vector<std::uint8_t> info;
    ASSERT_EQ(store.Info(3, &info), kRcOk);
    // The fields run as storage, format, protection, size, then the thumbnail's format, size,
    // width and height, then the image's width, height and bit depth, parent 2, association type,
    // description and sequence number, and last the four texts. Both dates are the capture time of
    // image 1.
    EXPECT_EQ(info, Join({U32(kCard), U16(0x3801), U16(0), U32(static_cast<std::uint32_t>(jpegs[0].size())),
                         U16(0x3808), U32(static_cast<std::uint32_t>(thumbs[0].size())), U32(16), U32(12),
                         U32(64), U32(48), U32(24), U32(2), U16(0), U32(0), U32(0), Str("IMG_0001.JPG"),
                         Str("20261231T235900"), Str("20261231T235900"), Str("")}));
    ASSERT_EQ(store.Info(2, &info), kRcOk);
    // A folder has size 0, no thumbnail and association type 1. Its dates are those of the first
    // image, which brought it into being; images 2 and 3, one and two seconds later, have not
    // moved them.
    EXPECT_EQ(info, Join({U32(kCard), U16(0x3001), U16(0), U32(0), U16(0), U32(0), U32(0), U32(0), U32(0),
                         U32(0), U32(0), U32(1), U16(1), U32(0), U32(0), Str("100CAMDT"),
                         Str("20261231T235900"), Str("20261231T235900"), Str("")}));
    ASSERT_EQ(store.Info(1, &info), kRcOk);
    // DCIM lies at the top of the card, which its parent field shows as 0.
    EXPECT_EQ(info, Join({U32(kCard), U16(0x3001), U16(0), U32(0), U16(0), U32(0), U32(0), U32(0), U32(0),
                         U32(0), U32(0), U32(0), U16(1), U32(0), U32(0), Str("DCIM"),
                         Str("20261231T235900"), Str("20261231T235900"), Str("")}));
    EXPECT_EQ(store.StorageOf(3), kCard);
    EXPECT_EQ(store.StorageOf(1), kCard);
    // An unknown handle gives 0, which is no card's id, in place of a response code.
    EXPECT_EQ(store.StorageOf(99), 0u);
}

TEST_F(ThreeImages, BytesAndThumbnailsAreTheMadeOnes)
{
    for (std::size_t i = 0; i < 3; ++i) {
        SharedBytes bytes;
        ASSERT_EQ(store.Bytes(static_cast<ObjectHandle>(3 + i), &bytes), kRcOk);
        EXPECT_EQ(*bytes, jpegs[i]);
        ASSERT_EQ(store.Thumb(static_cast<ObjectHandle>(3 + i), &bytes), kRcOk);
        EXPECT_EQ(*bytes, thumbs[i]);
    }
    SharedBytes folder;
    // Asking for a folder's bytes succeeds with an empty buffer, while asking for its thumbnail
    // below is refused and leaves the caller's pointer as it was.
    ASSERT_EQ(store.Bytes(1, &folder), kRcOk);
    EXPECT_TRUE(folder->empty());
    SharedBytes untouched = std::make_shared<const std::vector<std::uint8_t>>(1, 0xAB);
    EXPECT_EQ(store.Thumb(1, &untouched), kRcNoThumbnailPresent);
    EXPECT_EQ(*untouched, std::vector<std::uint8_t>(1, 0xAB));
}

TEST_F(ThreeImages, RefusalsAnswerTheStandardCodeAndStoreNothing)
{
    const std::vector<std::uint8_t> sentinel = {0x5A};
    const Handles sentinel_handles = {0xBAD};
    // One call signature serves the whole table: each lambda gets the three possible outputs and
    // fills at most one. The lambdas capture nothing, since otherwise they would not convert to a
    // plain function pointer.
    struct Case {
        const char *what;
        std::uint16_t expected;
        std::uint16_t (*call)(ObjectStore &, std::vector<std::uint8_t> *, Handles *, SharedBytes *);
    };
    // Handle 6 is the next one the store would give out, so it tests the edge just past the last
    // object. Parent 99 does not exist and parent 3 is an image, and the two get different codes.
    // A format code must also look like one: 0x1001 and 0x2001 are refused, whereas the unused
    // vendor code 0xB001 in the query test merely matches nothing.
    const Case cases[] = {
        {"Handles, unknown storage", kRcInvalidStorageId,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Handles(0x00020001, 0, 0, h); }},
        {"Handles, storage 0", kRcInvalidStorageId,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Handles(0, 0, 0, h); }},
        {"Handles, not a format code", kRcInvalidCodeFormat,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Handles(kAllStorages, 0x1001, 0, h); }},
        {"Handles, no such parent", kRcInvalidObjectHandle,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Handles(kAllStorages, 0, 99, h); }},
        {"Handles, parent not a folder", kRcInvalidParentObject,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Handles(kAllStorages, 0, 3, h); }},
        {"StorageInfo, unknown", kRcInvalidStorageId,
         [](ObjectStore &s, std::vector<std::uint8_t> *d, Handles *, SharedBytes *) { return s.StorageInfo(0xFFFFFFFF, d); }},
        {"Info, handle 0", kRcInvalidObjectHandle,
         [](ObjectStore &s, std::vector<std::uint8_t> *d, Handles *, SharedBytes *) { return s.Info(0, d); }},
        {"Info, all", kRcInvalidObjectHandle,
         [](ObjectStore &s, std::vector<std::uint8_t> *d, Handles *, SharedBytes *) { return s.Info(0xFFFFFFFF, d); }},
        {"Bytes, unknown", kRcInvalidObjectHandle,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *, SharedBytes *b) { return s.Bytes(6, b); }},
        {"Thumb, unknown", kRcInvalidObjectHandle,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *, SharedBytes *b) { return s.Thumb(6, b); }},
        {"Delete, unknown", kRcInvalidObjectHandle,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Delete(6, 0, h); }},
        {"Delete, not a format code", kRcInvalidCodeFormat,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *h, SharedBytes *) { return s.Delete(kAllObjects, 0x2001, h); }},
        {"Add, unknown storage", kRcInvalidStorageId,
         [](ObjectStore &s, std::vector<std::uint8_t> *, Handles *, SharedBytes *) {
             AddedObjects made;
             return s.Add(0x00020001, Image(9), &made);
         }},
    };
    for (const Case &c : cases) {
        // The outputs are set afresh for each case, so one case that wrote to them cannot hide or
        // cause a failure in the next.
        std::vector<std::uint8_t> dataset = sentinel;
        Handles handles = sentinel_handles;
        SharedBytes bytes;
        EXPECT_EQ(c.call(store, &dataset, &handles, &bytes), c.expected) << c.what;
        EXPECT_EQ(dataset, sentinel) << c.what;
        EXPECT_EQ(handles, sentinel_handles) << c.what;
        EXPECT_EQ(bytes, nullptr) << c.what;
        EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kAnyParent), (Handles{1, 2, 3, 4, 5})) << c.what;
    }
    // The refused Add of image 9 has not used up a number either.
    EXPECT_EQ(store.NextImageNumber(), 4u);
}

TEST_F(ThreeImages, DeleteIsForTheRunAndHandlesAreNeverReused)
{
    const Space before = SpaceOf(store);
    SharedBytes kept;
    // Taken before the delete, this shared pointer keeps the bytes alive after the store has
    // dropped the object.
    ASSERT_EQ(store.Bytes(3, &kept), kRcOk);
    Handles removed;
    ASSERT_EQ(store.Delete(3, kAllFormats, &removed), kRcOk);
    EXPECT_EQ(removed, Handles{3});
    EXPECT_EQ(*kept, jpegs[0]);  // what a client holds stays valid
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, 2), (Handles{4, 5}));
    std::vector<std::uint8_t> info;
    EXPECT_EQ(store.Info(3, &info), kRcInvalidObjectHandle);
    // Only the JPEG's length counts against the card; the thumbnail adds nothing to the space that
    // comes back.
    EXPECT_EQ(SpaceOf(store).free, before.free + jpegs[0].size());

    // A folder goes with its contents, children first.
    ASSERT_EQ(store.Delete(2, kFormatExifJpeg /* ignored for one handle */, &removed), kRcOk);
    EXPECT_EQ(removed, (Handles{5, 4, 2}));
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kAnyParent), Handles{1});
    // With the images gone and DCIM still there, the card reports its full capacity, so folders
    // take up no space.
    EXPECT_EQ(SpaceOf(store).free, SpaceOf(store).max);

    // The next image makes its folder again, under new handles, and keeps
    // counting its file names.
    AddedObjects made;
    ASSERT_EQ(store.Add(0, Image(4), &made), kRcOk);
    // DCIM, handle 1, outlived the delete, so just the one folder is new. It gets 6 and the image
    // 7, although 2 to 5 are free again.
    EXPECT_EQ(made.new_folders, Handles{6});
    EXPECT_EQ(made.image, 7u);
    ASSERT_EQ(store.Info(7, &info), kRcOk);
    const std::vector<std::uint8_t> name = golden::Str("IMG_0004.JPG");
    // The name sits in the middle of the dataset, so its encoded form is searched for instead of
    // parsing up to it.
    EXPECT_NE(std::search(info.begin(), info.end(), name.begin(), name.end()), info.end());
}

TEST_F(ThreeImages, DeleteEveryObjectOfAFormatOrAll)
{
    Handles removed;
    // A format that no object has is no error: the delete succeeds and reports an empty list.
    ASSERT_EQ(store.Delete(kAllObjects, kFormatTiff, &removed), kRcOk);
    EXPECT_EQ(removed, Handles{});
    ASSERT_EQ(store.Delete(kAllObjects, kFormatExifJpeg, &removed), kRcOk);
    // The handles come back highest first. That order puts the contents ahead of their folder, as
    // the second delete shows with 2 before 1. Deleting by image format leaves the emptied folders
    // in place.
    EXPECT_EQ(removed, (Handles{5, 4, 3}));
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kAnyParent), (Handles{1, 2}));
    ASSERT_EQ(store.Delete(kAllObjects, kAllFormats, &removed), kRcOk);
    EXPECT_EQ(removed, (Handles{2, 1}));
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kAnyParent), Handles{});
}

TEST_F(ThreeImages, FreeSpaceFollowsWhatTheCardHolds)
{
    const std::uint64_t held = jpegs[0].size() + jpegs[1].size() + jpegs[2].size();
    std::uint64_t largest = 0;
    for (const auto &jpeg : jpegs) {
        // The template argument is spelled out because size_t and uint64_t may be different types,
        // and std::max needs both arguments to have the same one.
        largest = std::max<std::uint64_t>(largest, jpeg.size());
    }
    const Space space = SpaceOf(store);
    EXPECT_EQ(space.free, space.max - held);
    // The estimate divides by the largest image held and rounds down, replacing the guess of 1 MiB
    // used for an empty card.
    EXPECT_EQ(space.images, space.free / largest);
}

TEST_F(ThreeImages, FillLeavesTheFreeSpaceAskedForUntilAFormat)
{
    const std::uint64_t held = jpegs[0].size() + jpegs[1].size() + jpegs[2].size();
    const std::uint64_t max = SpaceOf(store).max;
    std::uint64_t most = 0;
    // Each fill sets the free space anew, up or down, within what the
    // objects leave.
    const struct {
        // The requested free space may run from 0 to the capacity less what the objects hold. One
        // byte more is refused, and so is the largest 64-bit value, where a sum with the held
        // bytes would wrap around to a small number.
        std::uint64_t free;
        std::uint16_t result;
    } fills[] = {
        {jpegs[0].size() / 2, kRcOk},
        {0, kRcOk},
        {5 * jpegs[0].size(), kRcOk},
        {max - held, kRcOk},
        {max - held + 1, kRcInvalidParameter},
        {max + 1, kRcInvalidParameter},
        {~std::uint64_t{0}, kRcInvalidParameter},
    };
    // Follows the last accepted value. After the fourth row it stays at max - held, which the
    // three refused rows must leave in force.
    std::uint64_t free = max - held;
    for (const auto &f : fills) {
        EXPECT_EQ(store.Fill(kCard, f.free, &most), f.result) << f.free;
        if (f.result == kRcOk) {
            free = f.free;
        } else {
            // On a refusal the store reports the largest free space it would have accepted.
            EXPECT_EQ(most, max - held) << f.free;
        }
        EXPECT_EQ(SpaceOf(store).free, free) << f.free;  // a refusal changes nothing
    }
    // Too little room for the next image: refused as by a full card.
    ASSERT_EQ(store.Fill(kCard, jpegs[0].size() / 2, &most), kRcOk);
    EXPECT_EQ(store.Room(kCard, jpegs[0].size()), kRcStoreFull);
    AddedObjects made;
    EXPECT_EQ(store.Add(0, Image(4), &made), kRcStoreFull);
    // A deleted image frees its own bytes; a format frees everything.
    Handles removed;
    ASSERT_EQ(store.Delete(added[0].image, kAllFormats, &removed), kRcOk);
    // The filling stays when an image goes. With a JPEG of 1000 bytes, 500 were free, and the
    // delete makes that 1500, not the whole card less the other two images.
    EXPECT_EQ(SpaceOf(store).free, jpegs[0].size() / 2 + jpegs[0].size());
    ASSERT_EQ(store.Format(kCard, &removed), kRcOk);
    EXPECT_EQ(SpaceOf(store).free, max);

    EXPECT_EQ(store.Fill(0x00990001, 0, &most), kRcInvalidStorageId);
}

TEST(ObjectStore, AFullCardRefusesTheImageAndChangesNothing)
{
    MadeImage first = Image(1);
    StoreOptions options;
    // Read the length before the image is moved into the store. Ten spare bytes hold no second
    // image, so the estimate of images left is 10 divided by the JPEG's length, which is 0.
    options.capacity_bytes = first.jpeg.size() + 10;
    ObjectStore store(options);
    AddedObjects made;
    ASSERT_EQ(store.Add(0, std::move(first), &made), kRcOk);
    EXPECT_EQ(SpaceOf(store).free, 10u);
    EXPECT_EQ(SpaceOf(store).images, 0u);
    AddedObjects untouched;
    untouched.image = 0xBAD;
    EXPECT_EQ(store.Add(0, Image(2), &untouched), kRcStoreFull);
    EXPECT_EQ(untouched.image, 0xBADu);
    // No fourth handle shows up, so the refused image left nothing behind.
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kAnyParent), (Handles{1, 2, 3}));
    EXPECT_EQ(store.NextImageNumber(), 2u);
    EXPECT_EQ(SpaceOf(store).free, 10u);
}

TEST(ObjectStore, SeveralCardsEachWithItsOwnTree)
{
    StoreOptions options;
    options.storage_count = 2;
    ObjectStore store(options);
    EXPECT_EQ(store.StorageIds(), (std::vector<StorageId>{0x00010001, 0x00020001}));
    AddedObjects first, second;
    // The second card is filled first on purpose: handles are counted across the whole store and
    // not per card, so this card gets 1 to 3 and the first card 4 to 6.
    ASSERT_EQ(store.Add(0x00020001, Image(1), &second), kRcOk);
    ASSERT_EQ(store.Add(0x00010001, Image(2), &first), kRcOk);
    EXPECT_EQ(second.new_folders, (Handles{1, 2}));
    EXPECT_EQ(first.new_folders, (Handles{4, 5}));
    EXPECT_EQ(Query(store, 0x00020001, kAllFormats, kAnyParent), (Handles{1, 2, 3}));
    EXPECT_EQ(Query(store, 0x00010001, kAllFormats, kAnyParent), (Handles{4, 5, 6}));
    EXPECT_EQ(Query(store, kAllStorages, kAllFormats, kRootParent), (Handles{1, 4}));

    using namespace golden;
    std::vector<std::uint8_t> info;
    ASSERT_EQ(store.StorageInfo(0x00020001, &info), kRcOk);
    const std::vector<std::uint8_t> tail = Join({Str("camdata memory card 2"), Str("CAMDATA2")});
    // Guards the subtraction below, which would step back before the start of a shorter dataset.
    ASSERT_GT(info.size(), tail.size());
    EXPECT_EQ(std::vector<std::uint8_t>(info.end() - static_cast<long>(tail.size()), info.end()), tail);

    // The number of cards is held between 1 and 4: asking for 0 gives one card, and asking for 9
    // gives four.
    for (const auto &c : {std::pair<std::uint32_t, std::size_t>{0, 1}, {1, 1}, {4, 4}, {9, 4}}) {
        StoreOptions count;
        count.storage_count = c.first;
        EXPECT_EQ(ObjectStore(count).StorageIds().size(), c.second) << c.first;
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
