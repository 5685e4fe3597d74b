// What a host writes to the card: objects it sends (SendObjectInfo, then
// SendObject), FormatStore, SetObjectProtection, MoveObject and CopyObject,
// each over a real store; the standard refusals, which change nothing, and
// the events each change raises.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "../fake_property_source.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/storage/dcf_names.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/wire_reader.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakePropertySource;
using testing::Request;

// The two ids differ in their upper half, which numbers the physical store; the lower half numbers
// the logical store within it.
constexpr StorageId kCard1 = 0x00010001;
constexpr StorageId kCard2 = 0x00020001;
constexpr std::uint64_t kCapacity = 1024 * 1024;

// What a host would announce for a text file. Storage and parent stay unset here, because the
// operation's parameters say where the object goes and the card fills them in.
ObjectInfoFields FileInfo(const std::string &name, std::uint32_t size)
{
    ObjectInfoFields info;
    info.object_format = kFormatText;
    info.object_compressed_size = size;
    info.filename = name;
    info.capture_date = "20261226T010203";
    info.keywords = "sent";
    return info;
}

// A folder has no bytes to follow, so SendObjectInfo alone makes it and no SendObject is needed.
ObjectInfoFields FolderInfo(const std::string &name)
{
    ObjectInfoFields info;
    info.object_format = kFormatAssociation;
    info.association_type = kAssociationGenericFolder;
    info.filename = name;
    return info;
}

// Bytes that differ from their neighbours, 1, 8, 15 and so on modulo 256, repeating after 256.
// Data that was shifted, cut short or zeroed would not compare equal.
Bytes Payload(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return bytes;
}

// Two cards of 1 MiB; the first holds two images (DCIM, 100CAMDT, two
// files), and a session is open.
class CardOperations : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};
    ImageMaker maker;
    // Two cards of kCapacity bytes each. The store is declared before the state and the session,
    // so it outlives both.
    ObjectStore store{StoreOptions{2, kCapacity}};
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;
    ObjectHandle dcim = 0;
    ObjectHandle folder = 0;
    std::vector<ObjectHandle> images;

    void SetUp() override
    {
        // The images go straight into the store, before there is a session, so the tests start
        // with no events queued for them.
        for (std::uint32_t i = 0; i < 2; ++i) {
            ImageRequest wanted;
            wanted.model_name = "Model F1";
            wanted.width = 32;
            wanted.height = 24;
            wanted.image_number = store.NextImageNumber();
            AddedObjects added;
            ASSERT_EQ(store.Add(0, maker.Make(wanted), &added), kRcOk);
            images.push_back(added.image);
        }
        // Handles are given out from 1 upwards as objects are made, and the first image needs its
        // folders made before it: DCIM is 1 and 100CAMDT is 2. A change in that order breaks these
        // two lines.
        dcim = 1;
        folder = 2;
        CameraSetup setup;
        // No image maker is set, since the tests on this fixture do not capture.
        setup.store = &store;
        state = std::make_unique<CameraState>(camera, std::move(setup));
        session = std::make_unique<Session>(*state);
        ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    }

    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {},
             const Bytes &data = {}, std::uint32_t tid = 5)
    {
        return session->Handle(Request(code, params, tid), data);
    }

    // Sends a dataset as the transport would: it asks how much data the session will take for this
    // request, then hands the data over. A limit below the dataset's size would mean a real host's
    // data is refused before it is read.
    Reply SendInfo(StorageId storage, ObjectHandle parent, const ObjectInfoFields &info,
                   std::uint32_t tid = 5)
    {
        const OperationRequest request = Request(kOpSendObjectInfo, {storage, parent}, tid);
        const Bytes dataset = BuildObjectInfo(info);
        EXPECT_GE(session->DataOutLimit(request), dataset.size());
        return session->Handle(request, dataset);
    }

    // By default this lists the objects on both cards, folders included, which makes it a simple
    // before and after picture for operations that must change nothing.
    std::vector<ObjectHandle> Handles(StorageId storage = kAllStorages,
                                      ObjectHandle parent = kAnyParent)
    {
        std::vector<ObjectHandle> handles;
        EXPECT_EQ(store.Handles(storage, kAllFormats, parent, &handles), kRcOk);
        return handles;
    }

    std::uint64_t FreeBytes(StorageId storage)
    {
        Bytes info;
        EXPECT_EQ(store.StorageInfo(storage, &info), kRcOk);
        // The free space follows StorageType, FilesystemType and AccessCapability at two bytes
        // each and MaxCapacity at eight: 2 + 2 + 2 + 8 = 14 bytes to skip.
        WireReader reader(info.data(), info.size());
        std::uint64_t free = 0;
        EXPECT_TRUE(reader.Skip(14) && reader.U64(&free));
        return free;
    }

    Bytes ObjectBytes(ObjectHandle handle)
    {
        SharedBytes bytes;
        EXPECT_EQ(store.Bytes(handle, &bytes), kRcOk);
        // A failed lookup may leave the pointer null; returning an empty list lets the caller's
        // comparison fail instead of crashing the test.
        return bytes ? *bytes : Bytes();
    }

    // Expects nothing itself, because callers use it to show that an object is absent as well.
    bool Listed(ObjectHandle handle)
    {
        Bytes info;
        return store.Info(handle, &info) == kRcOk;
    }

    std::uint16_t ProtectionOf(ObjectHandle handle)
    {
        Bytes info;
        EXPECT_EQ(store.Info(handle, &info), kRcOk);
        // ProtectionStatus comes after StorageID, four bytes, and ObjectFormat, two bytes.
        WireReader reader(info.data(), info.size());
        // A value that is neither protection status the tests use, so a read that fails cannot
        // pass for one.
        std::uint16_t status = 0xEEEE;
        EXPECT_TRUE(reader.Skip(6) && reader.U16(&status));
        return status;
    }
};

TEST_F(CardOperations, AnUploadedObjectIsListedWithItsInfoAndBytesAsSent)
{
    // A folder first (made at once), then a file into it.
    const Reply made = SendInfo(0, 0, FolderInfo("NOTES"), 30);
    ASSERT_EQ(made.response, kRcOk);
    // The answer holds storage, parent and new handle; the check comes first because the handle is
    // read by index.
    ASSERT_EQ(made.params.size(), 3u);
    const ObjectHandle notes = made.params[2];
    // Storage 0 and parent 0 left the choice to the camera, and the answer names what it chose:
    // the first card and its root.
    EXPECT_EQ(made.params, (std::vector<std::uint32_t>{kCard1, kRootParent, notes}));
    // The folder takes no space, so there is no StorageInfoChanged, unlike for the file below.
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{{kEvObjectAdded, 30, {notes}}}));
    EXPECT_EQ(Handles(kCard1, kRootParent), (std::vector<ObjectHandle>{dcim, notes}));

    const std::uint64_t free_before = FreeBytes(kCard1);
    const ObjectInfoFields info = FileInfo("README.TXT", 1000);
    const Reply planned = SendInfo(0, notes, info, 31);
    ASSERT_EQ(planned.response, kRcOk);
    const ObjectHandle file = planned.params.at(2);
    EXPECT_EQ(planned.params, (std::vector<std::uint32_t>{kCard1, notes, file}));
    // The file's handle is fixed when the upload is planned, before its bytes arrive, so the host
    // knows it early.
    EXPECT_GT(file, notes);
    // Not listed until its bytes come; SendObject takes exactly the size announced.
    EXPECT_FALSE(Listed(file));
    // The limit comes from the plan, so the transport can tell too much data before it has taken
    // it all in.
    EXPECT_EQ(session->DataOutLimit(Request(kOpSendObject)), 1000u);

    const Bytes bytes = Payload(1000);
    EXPECT_EQ(Do(kOpSendObject, {}, bytes, 32).response, kRcOk);
    // The events carry 32, the id of SendObject, and not 31: the object comes into being with its
    // bytes, not with its announcement.
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{
                                         {kEvObjectAdded, 32, {file}},
                                         {kEvStorageInfoChanged, 32, {kCard1}},
                                     }));
    // What is listed is the dataset as sent, date and keywords included, with just the storage and
    // the parent filled in by the card.
    ObjectInfoFields listed = info;
    listed.storage_id = kCard1;
    listed.parent_object = notes;
    EXPECT_EQ(Do(kOpGetObjectInfo, {file}).data, BuildObjectInfo(listed));
    EXPECT_EQ(ObjectBytes(file), bytes);
    EXPECT_EQ(FreeBytes(kCard1), free_before - 1000);
    EXPECT_EQ(Handles(kCard1, notes), std::vector<ObjectHandle>{file});
    // The plan is used up.
    EXPECT_EQ(Do(kOpSendObject, {}, bytes).response, kRcNoValidObjectInfo);
    // With no plan there is nothing to take, so the limit falls to 0.
    EXPECT_EQ(session->DataOutLimit(Request(kOpSendObject)), 0u);

    // An empty file, at the root of the second card.
    const Reply empty = SendInfo(kCard2, kRootParent, FileInfo("EMPTY", 0));
    ASSERT_EQ(empty.response, kRcOk);
    // Even a file of no bytes needs its SendObject: until then it is planned and not listed.
    EXPECT_EQ(Do(kOpSendObject, {}, {}).response, kRcOk);
    EXPECT_EQ(Handles(kCard2), std::vector<ObjectHandle>{empty.params.at(2)});
}

TEST_F(CardOperations, RefusedUploadsChangeNothing)
{
    const std::vector<ObjectHandle> before = Handles();
    const std::uint64_t free_before = FreeBytes(kCard1);
    // A handle the store has not given out.
    const ObjectHandle elsewhere = 0x7777;
    // Each row spoils one thing in an otherwise good request. The names with control characters
    // are UTF-8, C2 80 for U+0080 and C2 9F for U+009F. The literal is split before the B because
    // a hex escape takes in every hex digit that follows, and \x80B would be one escape.
    const struct {
        const char *what;
        StorageId storage;
        ObjectHandle parent;
        ObjectInfoFields info;
        std::uint16_t response;
    } cases[] = {
        {"an unknown storage", 0x00990001, 0, FileInfo("A.TXT", 1), kRcInvalidStorageId},
        {"an unknown parent", 0, elsewhere, FileInfo("A.TXT", 1), kRcInvalidParentObject},
        {"a file as the parent", 0, images[0], FileInfo("A.TXT", 1), kRcInvalidParentObject},
        {"a parent on another storage", kCard2, folder, FileInfo("A.TXT", 1), kRcInvalidParentObject},
        {"no object format", 0, 0, [] { auto i = FileInfo("A.TXT", 1); i.object_format = 0x1234; return i; }(),
         kRcInvalidObjectFormatCode},
        {"an empty name", 0, 0, FileInfo("", 1), kRcInvalidParameter},
        {"a name with a path", 0, 0, FileInfo("../A.TXT", 1), kRcInvalidParameter},
        {"a name \"..\"", 0, 0, FolderInfo(".."), kRcInvalidParameter},
        {"a control character", 0, 0, FileInfo("A\nB", 1), kRcInvalidParameter},
        {"a C1 control character, U+0080", 0, 0, FileInfo("A\xC2\x80" "B", 1), kRcInvalidParameter},
        {"a C1 control character, U+009F", 0, 0, FolderInfo("\xC2\x9F"), kRcInvalidParameter},
        {"more than the free space", 0, 0, FileInfo("BIG", kCapacity), kRcStoreFull},
        {"4 GiB or more", 0, 0, FileInfo("HUGE", 0xFFFFFFFF), kRcStoreFull},
    };
    for (const auto &c : cases) {
        // SendInfo also checks the data limit, so each of these is refused for what its dataset
        // says and not for its length.
        EXPECT_EQ(SendInfo(c.storage, c.parent, c.info).response, c.response) << c.what;
    }
    // A dataset that is not one ObjectInfo, and one longer than any.
    EXPECT_EQ(Do(kOpSendObjectInfo, {0, 0}, Bytes(60, 0xFF)).response, kRcInvalidParameter);
    // RefuseData stands for the case where the transport found more data than the limit allows:
    // the session gets no bytes and just gives the answer.
    EXPECT_EQ(session->RefuseData(Request(kOpSendObjectInfo, {0, 0})).response, kRcInvalidParameter);
    // SendObject with nothing planned.
    EXPECT_EQ(Do(kOpSendObject, {}, Payload(1)).response, kRcNoValidObjectInfo);
    // One comparison after all the cases is enough: a refusal that left an object, took space or
    // raised an event would show here.
    EXPECT_EQ(Handles(), before);
    EXPECT_EQ(FreeBytes(kCard1), free_before);
    EXPECT_TRUE(session->TakeEvents().empty());

    // Fewer bytes than announced, or more (drained by the transport): the
    // plan stays for another try.
    const Reply planned = SendInfo(0, folder, FileInfo("B.TXT", 10));
    ASSERT_EQ(planned.response, kRcOk);
    // Nine bytes where ten were announced. The card takes none of them, as the listing below
    // shows.
    EXPECT_EQ(Do(kOpSendObject, {}, Payload(9)).response, kRcIncompleteTransfer);
    EXPECT_EQ(session->RefuseData(Request(kOpSendObject)).response, kRcIncompleteTransfer);
    EXPECT_EQ(Handles(), before);
    // The same plan is still good after two failed tries, with no new SendObjectInfo.
    EXPECT_EQ(Do(kOpSendObject, {}, Payload(10)).response, kRcOk);

    // The folder planned into goes before the bytes come.
    ASSERT_EQ(SendInfo(0, folder, FileInfo("C.TXT", 10)).response, kRcOk);
    // Deleting the folder is allowed although an upload is planned into it; the plan does not hold
    // its parent.
    ASSERT_EQ(Do(kOpDeleteObject, {folder}).response, kRcOk);
    // The parent is checked again when the bytes come, since it may have gone after the plan was
    // accepted. Without that the object would end up under a handle that no longer exists.
    EXPECT_EQ(Do(kOpSendObject, {}, Payload(10)).response, kRcInvalidParentObject);
}

TEST(CardUploads, AFolderStoreIsReadOnly)
{
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place.
    char pattern[] = "/tmp/camdata-card-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(pattern);
    std::string error;
    std::unique_ptr<ObjectStore> files = ObjectStore::FromFolder(root.string(), &error);
    // A folder that cannot be used gives a null store and a text in error, so this has to stop the
    // test before the pointer is used.
    ASSERT_TRUE(files) << error;
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera camera(source, "Model F1");
    ImageMaker maker;
    CameraSetup setup;
    setup.store = files.get();
    setup.images = &maker;
    CameraState state(camera, std::move(setup));
    Session session(state);
    ASSERT_EQ(session.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    // The refusal comes at the announcement, so a host does not send a file's bytes in vain.
    EXPECT_EQ(session.Handle(Request(kOpSendObjectInfo, {0, 0}), BuildObjectInfo(FileInfo("A", 1)))
                  .response,
              kRcStoreReadOnly);
    EXPECT_EQ(session.Handle(Request(kOpFormatStore, {kCard1}), {}).response, kRcStoreReadOnly);
    // An open capture is refused at its start, and the camera is not held.
    for (const std::uint32_t storage : {0u, kCard1}) {
        EXPECT_EQ(session.Handle(Request(kOpInitiateOpenCapture, {storage, 0}), {}).response,
                  kRcStoreReadOnly);
    }
    // "Already terminated" means that nothing is open: the refused openings left no capture behind
    // that would keep the camera busy.
    EXPECT_EQ(session.Handle(Request(kOpTerminateOpenCapture, {5}), {}).response,
              kRcCaptureAlreadyTerminated);
    std::filesystem::remove_all(root);
}

TEST_F(CardOperations, FormatStoreEmptiesTheCardProtectedObjectsIncluded)
{
    // Set in the store directly, so it raises no event in the session. It is there to show that
    // formatting, unlike deleting, takes protected objects too.
    ASSERT_EQ(store.Protect(images[0], kProtectionReadOnly), kRcOk);
    // Something on the second card that must survive the format of the first.
    ASSERT_EQ(SendInfo(kCard2, 0, FolderInfo("KEEP")).response, kRcOk);
    const std::vector<ObjectHandle> second = Handles(kCard2);
    session->TakeEvents();

    // An unknown card, and a filesystem format the camera will not make. A second parameter of 0,
    // as used below, leaves the format to the camera.
    const struct {
        std::initializer_list<std::uint32_t> params;
        std::uint16_t response;
    } refused[] = {
        {{0x00990001, 0}, kRcInvalidStorageId},
        {{kCard1, kFilesystemGenericFlat}, kRcInvalidParameter},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(Do(kOpFormatStore, c.params).response, c.response);
    }
    // DCIM, 100CAMDT and the two images: the refused requests removed nothing.
    EXPECT_EQ(Handles(kCard1).size(), 4u);

    EXPECT_EQ(Do(kOpFormatStore, {kCard1, 0}, {}, 40).response, kRcOk);
    EXPECT_TRUE(Handles(kCard1).empty());
    EXPECT_EQ(Handles(kCard2), second);
    // The full capacity is free again, so folders cost no space and nothing was left behind.
    EXPECT_EQ(FreeBytes(kCard1), kCapacity);
    // Contents before their folder.
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{
                                         {kEvObjectRemoved, 40, {images[1]}},
                                         {kEvObjectRemoved, 40, {images[0]}},
                                         {kEvObjectRemoved, 40, {folder}},
                                         {kEvObjectRemoved, 40, {dcim}},
                                         {kEvStorageInfoChanged, 40, {kCard1}},
                                     }));
}

TEST_F(CardOperations, AProtectedObjectIsNeitherDeletedNorMoved)
{
    EXPECT_EQ(Do(kOpSetObjectProtection, {images[0], kProtectionReadOnly}, {}, 50).response, kRcOk);
    // A change of protection changes the object's info but not the card's free space, so this is
    // the one event.
    EXPECT_EQ(session->TakeEvents(),
              (std::vector<CameraEvent>{{kEvObjectInfoChanged, 50, {images[0]}}}));
    EXPECT_EQ(ProtectionOf(images[0]), kProtectionReadOnly);
    // First an undefined protection value for a good object, then a good value for an unknown one.
    // The status read after both is still the one set before.
    EXPECT_EQ(Do(kOpSetObjectProtection, {images[0], 2}).response, kRcInvalidParameter);
    EXPECT_EQ(Do(kOpSetObjectProtection, {0x7777, 1}).response, kRcInvalidObjectHandle);
    EXPECT_EQ(ProtectionOf(images[0]), kProtectionReadOnly);

    EXPECT_EQ(Do(kOpDeleteObject, {images[0]}).response, kRcObjectWriteProtected);
    // Moving to another card would remove the object from this one, so it is refused like a
    // deletion.
    EXPECT_EQ(Do(kOpMoveObject, {images[0], kCard2, 0}).response, kRcObjectWriteProtected);
    EXPECT_EQ(Handles().size(), 4u);
    EXPECT_TRUE(session->TakeEvents().empty());

    // Deleting everything leaves it and the folders that hold it.
    EXPECT_EQ(Do(kOpDeleteObject, {kAllObjects, 0}, {}, 51).response, kRcPartialDeletion);
    // The second image went, but DCIM and its folder stay because they still hold the protected
    // one; removing them would leave it without a parent. That is why the answer is
    // PartialDeletion and not OK.
    EXPECT_EQ(Handles(), (std::vector<ObjectHandle>{dcim, folder, images[0]}));
    // A deletion over all storages announces the space of both cards, even though the second was
    // empty and did not change.
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{
                                         {kEvObjectRemoved, 51, {images[1]}},
                                         {kEvStorageInfoChanged, 51, {kCard1}},
                                         {kEvStorageInfoChanged, 51, {kCard2}},
                                     }));

    // The protection is all that stood in the way: once it is lifted, the same deletion succeeds.
    EXPECT_EQ(Do(kOpSetObjectProtection, {images[0], kProtectionNone}).response, kRcOk);
    EXPECT_EQ(Do(kOpDeleteObject, {images[0]}).response, kRcOk);
}

TEST_F(CardOperations, MoveAndCopyWithinTheCamera)
{
    // Kept from before the operations, to compare the copies with.
    const Bytes image = ObjectBytes(images[0]);
    const std::uint64_t free1 = FreeBytes(kCard1);

    // A copy onto the other card: new handle, the same bytes.
    const Reply copy = Do(kOpCopyObject, {images[0], kCard2, 0}, {}, 60);
    ASSERT_EQ(copy.response, kRcOk);
    const ObjectHandle copied = copy.params.at(0);
    EXPECT_EQ(ObjectBytes(copied), image);
    EXPECT_EQ(Handles(kCard2, kRootParent), std::vector<ObjectHandle>{copied});
    // A copy takes its full size again on the card it goes to.
    EXPECT_EQ(FreeBytes(kCard2), kCapacity - image.size());
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{
                                         {kEvObjectAdded, 60, {copied}},
                                         {kEvStorageInfoChanged, 60, {kCard2}},
                                     }));

    // A folder copied with what it holds, parents first.
    const Reply tree = Do(kOpCopyObject, {folder, kCard2, kRootParent});
    ASSERT_EQ(tree.response, kRcOk);
    // The answer gives the handle of the new top folder; what it holds is found by listing below
    // that.
    const std::vector<ObjectHandle> in_copy = Handles(kCard2, tree.params.at(0));
    ASSERT_EQ(in_copy.size(), 2u);
    // The copies keep the order of their originals, so the first child is the copy of the first
    // image.
    EXPECT_EQ(ObjectBytes(in_copy[0]), image);

    // A move onto the other card frees the first.
    EXPECT_EQ(Do(kOpMoveObject, {images[1], kCard2, tree.params[0]}, {}, 61).response, kRcOk);
    // The moved image is gone from its old folder, while its neighbour stays.
    EXPECT_EQ(Handles(kCard1, folder), std::vector<ObjectHandle>{images[0]});
    // A move keeps the handle, even from one card to another; a copy gets a new one.
    EXPECT_EQ(store.StorageOf(images[1]), kCard2);
    EXPECT_EQ(FreeBytes(kCard1), free1 + ObjectBytes(images[1]).size());
    // The events of the folder copy above were not taken and are still in front, so the move's
    // events are counted from the end.
    const std::vector<CameraEvent> moved = session->TakeEvents();
    EXPECT_EQ(moved.back(), (CameraEvent{kEvStorageInfoChanged, 61, {kCard2}}));
    // The object's own change comes first and the space of the cards after it, ending with the
    // card moved to.
    EXPECT_EQ(moved.at(moved.size() - 3), (CameraEvent{kEvObjectInfoChanged, 61, {images[1]}}));

    // Moving or copying a folder into itself or below itself would make a tree that contains
    // itself, so the new parent is checked against everything under the object. The check holds
    // for a folder two levels apart as well as for the same one.
    const struct {
        const char *what;
        std::uint16_t operation;
        std::initializer_list<std::uint32_t> params;
        std::uint16_t response;
    } refused[] = {
        {"move: an unknown object", kOpMoveObject, {0x7777, 0, 0}, kRcInvalidObjectHandle},
        {"copy: an unknown object", kOpCopyObject, {0x7777, 0, 0}, kRcInvalidObjectHandle},
        {"move: into itself", kOpMoveObject, {dcim, 0, dcim}, kRcInvalidParentObject},
        {"copy: below itself", kOpCopyObject, {dcim, 0, folder}, kRcInvalidParentObject},
        {"move: into a file", kOpMoveObject, {images[0], 0, images[0]}, kRcInvalidParentObject},
        {"copy: an unknown storage", kOpCopyObject, {images[0], 0x00990001, 0}, kRcInvalidStorageId},
    };
    const std::vector<ObjectHandle> before = Handles();
    for (const auto &c : refused) {
        EXPECT_EQ(Do(c.operation, c.params).response, c.response) << c.what;
    }
    EXPECT_EQ(Handles(), before);
    EXPECT_TRUE(session->TakeEvents().empty());

    // An object moved below folders made after it goes when they go: the
    // image (the smallest handle) into INNER, INNER into LATE.
    const Reply late = SendInfo(kCard1, 0, FolderInfo("LATE"));
    const Reply inner = SendInfo(kCard1, 0, FolderInfo("INNER"));
    ASSERT_EQ(late.response, kRcOk);
    ASSERT_EQ(inner.response, kRcOk);
    // The image now has a smaller handle than its folder, and INNER a larger one than LATE. A
    // deletion that went through the handles once in rising order would pass the image before
    // finding that INNER goes, and leave it behind.
    ASSERT_EQ(Do(kOpMoveObject, {images[0], 0, inner.params.at(2)}).response, kRcOk);
    ASSERT_EQ(Do(kOpMoveObject, {inner.params[2], 0, late.params.at(2)}).response, kRcOk);
    ASSERT_EQ(Do(kOpDeleteObject, {late.params[2]}).response, kRcOk);
    EXPECT_FALSE(Listed(inner.params[2]));
    EXPECT_FALSE(Listed(images[0]));
    // The other image was moved to the second card earlier, so with this one gone nothing on the
    // first card takes space.
    EXPECT_EQ(FreeBytes(kCard1), kCapacity);
}

TEST_F(CardOperations, CopyingMoreThanTheFreeSpaceIsRefused)
{
    // Fill the second card to within less than an image.
    const std::uint32_t image = static_cast<std::uint32_t>(ObjectBytes(images[0]).size());
    // Leaves one byte too few. For an image of 1000 bytes the filler is 1048576 - 1000 + 1 =
    // 1047577, which leaves 999 free.
    const std::uint32_t filler = static_cast<std::uint32_t>(kCapacity) - image + 1;
    ASSERT_EQ(SendInfo(kCard2, 0, FileInfo("FILL", filler)).response, kRcOk);
    ASSERT_EQ(Do(kOpSendObject, {}, Payload(filler)).response, kRcOk);
    const std::vector<ObjectHandle> before = Handles();
    EXPECT_EQ(Do(kOpCopyObject, {images[0], kCard2, 0}).response, kRcStoreFull);
    // A move between cards needs the room on the new card just as a copy does; the space it would
    // free is on the other one.
    EXPECT_EQ(Do(kOpMoveObject, {images[0], kCard2, 0}).response, kRcStoreFull);
    // The image is still on the first card, so a move that does not fit takes nothing away before
    // it is refused.
    EXPECT_EQ(Handles(), before);
}

// A chain of folders as deep as a card's go, and a folder as full as one
// gets: what would go deeper is denied, what would not fit is refused, by
// upload, move and copy alike, and the card is as it was.
TEST_F(CardOperations, TreesStopAtTheCardsBounds)
{
    // U+00A0 follows the C1 range and is a name's character like any other.
    ASSERT_EQ(SendInfo(kCard2, 0, FileInfo("NO\xC2\xA0" "BREAK", 1)).response, kRcOk);
    ObjectHandle deepest = 0;
    // Runs up to and including the limit: the first folder, in the root, has depth 0, so the chain
    // is kMostFolderDepth + 1 folders long and the last sits exactly at the limit.
    for (std::uint32_t depth = 0; depth <= kMostFolderDepth; ++depth) {
        const Reply made = SendInfo(kCard1, deepest, FolderInfo("D" + std::to_string(depth)));
        ASSERT_EQ(made.response, kRcOk) << depth;
        deepest = made.params.at(2);
    }
    // The top of the chain, D0: of the folders in the first card's root it was made last.
    const ObjectHandle chain = Handles(kCard1, kRootParent).back();
    const Reply wide = SendInfo(kCard2, 0, FolderInfo("WIDE"));
    ASSERT_EQ(wide.response, kRcOk);
    const ObjectHandle full = wide.params.at(2);
    // Folders serve as entries because each is made by a single request and takes no space, so the
    // card cannot run out of bytes first.
    for (std::uint64_t n = 0; n < kMostEntriesPerFolder; ++n) {
        ASSERT_EQ(SendInfo(kCard2, full, FolderInfo("E" + std::to_string(n))).response, kRcOk);
    }
    session->TakeEvents();
    const std::vector<ObjectHandle> before = Handles();
    // The parameters depend on the operation: storage and parent for SendObjectInfo; object,
    // storage and parent for the others. The copied chain is refused although its new parent is
    // near the root, because the depth of all it holds counts: its last folder would come out two
    // levels too deep.
    const struct {
        const char *what;
        std::uint16_t operation;
        std::vector<std::uint32_t> params;
        std::uint16_t response;
    } refused[] = {
        {"a folder below the deepest", kOpSendObjectInfo, {kCard1, deepest}, kRcAccessDenied},
        {"a file below the deepest", kOpSendObjectInfo, {kCard1, deepest}, kRcAccessDenied},
        {"a folder moved below the deepest", kOpMoveObject, {dcim, 0, deepest}, kRcAccessDenied},
        {"a file copied below the deepest", kOpCopyObject, {images[0], 0, deepest}, kRcAccessDenied},
        {"the chain copied into a folder", kOpCopyObject, {chain, 0, folder}, kRcAccessDenied},
        {"one entry more in a full folder", kOpSendObjectInfo, {kCard2, full}, kRcStoreFull},
        {"an object moved into a full folder", kOpMoveObject, {images[0], 0, full}, kRcStoreFull},
        {"an object copied into a full folder", kOpCopyObject, {images[0], 0, full}, kRcStoreFull},
    };
    for (const auto &c : refused) {
        Reply reply;
        if (c.operation == kOpSendObjectInfo) {
            // The wording of a row decides what is sent: a description with "file" in it sends a
            // file, and the others send a folder.
            const bool file = std::string(c.what).find("file") != std::string::npos;
            reply = SendInfo(c.params[0], c.params[1], file ? FileInfo("F.TXT", 1) : FolderInfo("F"));
        } else {
            reply = Do(c.operation, {c.params[0], c.params[1], c.params[2]});
        }
        EXPECT_EQ(reply.response, c.response) << c.what;
    }
    EXPECT_EQ(Handles(), before);
    EXPECT_TRUE(session->TakeEvents().empty());
    // A folder's entries free again as they go.
    ASSERT_EQ(Do(kOpDeleteObject, {Handles(kCard2, full).back()}).response, kRcOk);
    // The deletion made room for exactly one entry, and the image that was refused above now takes
    // it.
    EXPECT_EQ(Do(kOpMoveObject, {images[0], 0, full}).response, kRcOk);
}

TEST(CardBounds, ACardHoldsAtMostItsObjectCount)
{
    // Works on the store without a session. For a folder PlanUpload makes the object at once, so
    // each call adds one to the card's count.
    ObjectStore store;
    // The same name is used for every folder here: the store accepts several entries of one name
    // in a folder.
    ObjectInfoFields info = FolderInfo("F");
    UploadPlan plan;
    // Folders of entries each, side by side, up to the card's count.
    ObjectHandle parent = 0;
    for (std::uint64_t n = 0; n < kMostObjectsPerCard; ++n) {
        // The folder that starts a group counts as an object itself. If a folder could hold 1000
        // entries, n = 0 would make the parent and 1 to 999 its children, so no folder reaches its
        // own limit before the card reaches its.
        if (n % kMostEntriesPerFolder == 0) {
            ASSERT_EQ(store.PlanUpload(0, 0, info, &plan), kRcOk);
            parent = plan.handle;
            continue;
        }
        ASSERT_EQ(store.PlanUpload(0, parent, info, &plan), kRcOk) << n;
    }
    // The root has taken one entry per group, so it is the card's count that refuses a folder, a
    // file and a copy alike.
    EXPECT_EQ(store.PlanUpload(0, 0, info, &plan), kRcStoreFull);
    EXPECT_EQ(store.PlanUpload(0, 0, FileInfo("A.TXT", 1), &plan), kRcStoreFull);
    std::vector<ObjectHandle> made;
    EXPECT_EQ(store.Copy(parent, 0, 0, &made), kRcStoreFull);
    // A format empties the card's count with the card.
    std::vector<ObjectHandle> removed;
    ASSERT_EQ(store.Format(kCard1, &removed), kRcOk);
    // Every object counted is also reported as removed, and the plan after it shows that the count
    // starts again from nothing.
    EXPECT_EQ(removed.size(), kMostObjectsPerCard);
    EXPECT_EQ(store.PlanUpload(0, 0, info, &plan), kRcOk);
}

// A capture needs room for what it adds: its image in its folder, and the
// folders it makes (DCIM, 100CAMDT) in theirs; a full root or DCIM folder
// refuses it as StoreFull before anything is made.
TEST(CardBounds, ACaptureNeedsRoomInTheFoldersItAddsTo)
{
    const struct {
        const char *what;
        bool dcim;              // DCIM made first
        std::uint64_t entries;  // then entries beside it (root) or in it
        std::uint16_t room;
    } cases[] = {
        {"a root with room for DCIM", false, kMostEntriesPerFolder - 1, kRcOk},
        {"a full root, DCIM not there", false, kMostEntriesPerFolder, kRcStoreFull},
        {"a DCIM with room for 100CAMDT", true, kMostEntriesPerFolder - 1, kRcOk},
        {"a full DCIM, 100CAMDT not there", true, kMostEntriesPerFolder, kRcStoreFull},
    };
    // A new store for each case, so that entries from one do not count in the next.
    for (const auto &c : cases) {
        ObjectStore store;
        UploadPlan plan;
        ObjectHandle parent = 0;
        if (c.dcim) {
            ASSERT_EQ(store.PlanUpload(0, 0, FolderInfo(kDcfRootFolder), &plan), kRcOk);
            // The entries then go into DCIM; without it they stay at parent 0, the root.
            parent = plan.handle;
        }
        for (std::uint64_t n = 0; n < c.entries; ++n) {
            ASSERT_EQ(store.PlanUpload(0, parent, FolderInfo("E" + std::to_string(n)), &plan), kRcOk);
        }
        // In the first two cases the entry that must fit is DCIM in the root, in the last two it
        // is 100CAMDT in DCIM. One entry below the limit passes, and at the limit it is refused.
        EXPECT_EQ(store.Room(0, 1), c.room) << c.what;
    }
}

// The bytes planned uploads hold, across sessions, within the budget: past
// it SendObjectInfo answers DeviceBusy and the plans made go on.
TEST(CardUploads, PlannedUploadsHoldAtMostTheBudget)
{
    ObjectStore store{StoreOptions{1, kCapacity}};
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera camera(source, "Model F1");
    CameraSetup setup;
    setup.store = &store;
    // Small enough to add up by hand, and far below the card's size, so the budget is reached
    // while the card still has plenty of room.
    setup.upload_budget = 100;
    CameraState state(camera, std::move(setup));
    // Held by pointer so that it can be ended in the middle of the test; the second session lives
    // to the end.
    auto first = std::make_unique<Session>(state);
    Session second(state);
    // Shared by both helpers, so each request they send has a new transaction id.
    std::uint32_t tid = 1;
    auto plan = [&](Session &s, const ObjectInfoFields &info) {
        return s.Handle(Request(kOpSendObjectInfo, {0, 0}, tid++), BuildObjectInfo(info)).response;
    };
    auto send = [&](Session &s, std::size_t size) {
        return s.Handle(Request(kOpSendObject, {}, tid++), Payload(size)).response;
    };
    ASSERT_EQ(first->Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    ASSERT_EQ(second.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);

    // In order, with the first session's plan plus the second's: 60; 60 + 50 is over 100; 60 + 40
    // fits exactly; 70 + 40 is over, counting the 70 in place of the 60 and not on top of it; 60 +
    // 100 is over. HUGE is over as well, but the store's refusal comes before the budget's.
    const struct {
        const char *what;
        Session *session;
        ObjectInfoFields info;
        std::uint16_t response;
    } steps[] = {
        {"60 of 100", first.get(), FileInfo("A", 60), kRcOk},
        {"50 more", &second, FileInfo("B", 50), kRcDeviceBusy},
        {"40 more", &second, FileInfo("B", 40), kRcOk},
        {"70 in place of the 60", first.get(), FileInfo("A2", 70), kRcDeviceBusy},
        {"what the store refuses first", first.get(), FileInfo("HUGE", 0xFFFFFFFF), kRcStoreFull},
        {"the whole budget", &second, FileInfo("C", 100), kRcDeviceBusy},
    };
    for (const auto &step : steps) {
        // A refused plan leaves the session's earlier one as it was, so after the last step 60 and
        // 40 are still held.
        EXPECT_EQ(plan(*step.session, step.info), step.response) << step.what;
    }
    // The first plan kept its place: its bytes go on the card.
    EXPECT_EQ(send(*first, 60), kRcOk);
    // Once its bytes are on the card the plan of 60 no longer counts, and the second session's 40
    // remain.
    EXPECT_EQ(state.upload_held(), 40u);
    // A folder holds nothing, and replaces the plan of 40.
    EXPECT_EQ(plan(second, FolderInfo("F")), kRcOk);
    EXPECT_EQ(state.upload_held(), 0u);
    EXPECT_EQ(plan(second, FileInfo("D", 100)), kRcOk);
    // One session holds the whole budget, so not even a single byte more can be planned by the
    // other.
    EXPECT_EQ(plan(*first, FileInfo("E", 1)), kRcDeviceBusy);
    // A session that ends, or closes, gives its plan's share back.
    EXPECT_EQ(second.Handle(Request(kOpCloseSession, {}, tid++), {}).response, kRcOk);
    // Takes the full 100, which would be refused if any of the closed session's share were still
    // held.
    EXPECT_EQ(plan(*first, FileInfo("E", 100)), kRcOk);
    // Ends the session without CloseSession, as a lost connection would, with its plan of 100
    // still waiting for bytes.
    first.reset();
    EXPECT_EQ(state.upload_held(), 0u);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
