// --files: a folder's files served as they are, never changed on disk.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../ptp_text.h"
#include "../temp_folder.h"
#include "golden_bytes.h"
#include "ptpcam/images/exif_block.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/jpeg_codec.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Handles = std::vector<ObjectHandle>;

// Creates the file or empties an existing one first. Writing over an existing file keeps its
// inode, so a test that needs another inode writes beside the file and renames, or removes the
// file before writing.
void Write(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives empty bytes, not an error, so a comparison with the expected
// bytes is what shows the failure.
Bytes Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything about a tree that a write could change: each entry's kind,
// size, modification time, bytes or link target.
using Snapshot = std::map<std::string, std::tuple<int, std::int64_t, std::int64_t, Bytes, std::string>>;

// Walks the tree without entering folder links, the iterator's default, and keys each entry by its
// full path; the root itself gets no entry. Access times are left out, since merely reading a file
// may move them and the tests compare snapshots taken around reads.
Snapshot Take(const fs::path &root)
{
    Snapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat info {};
        // lstat, not stat: a link is recorded as a link, with its own size and time, even when its
        // target lies outside the tree.
        EXPECT_EQ(::lstat(it->path().c_str(), &info), 0);
        // Nanoseconds since the epoch in one number: 2 s and 5 ns become 2000000005. The seconds
        // are widened before the multiplication so that the product is computed in 64 bits.
        const std::int64_t mtime = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        // Only a regular file is opened. Opening the fixture's pipe for reading would block, as
        // nothing writes to it, so for a pipe the kind, size and time must do.
        snapshot[it->path().string()] = std::make_tuple(
            static_cast<int>(info.st_mode & S_IFMT), static_cast<std::int64_t>(info.st_size), mtime,
            S_ISREG(info.st_mode) ? Read(it->path()) : Bytes(),
            S_ISLNK(info.st_mode) ? fs::read_symlink(it->path()).string() : std::string());
    }
    return snapshot;
}

// Builds a tree with one entry of each kind the store must tell apart, snapshots it, then opens a
// store on it. The served folder, root, sits one level below base, so tests can put files outside
// the store's reach that are still removed with base at the end.
struct Folder : ::testing::Test {
    Folder()
    {
        // A writable array, because mkdtemp puts the generated name in place of the X's.
        char pattern[] = "/tmp/camdata-files-XXXXXX";
        base = ::mkdtemp(pattern);
        root = base / "card";
        images = root / "DCIM" / "100TEST";
        fs::create_directories(images);
        fs::create_directories(root / "empty");
        // The sizes asked for here come back as expected values in
        // DescribesEachFileFromItsHeaders: 320 x 240 for the image, 160 x 120 for its thumbnail.
        // PLAIN.JPG is that thumbnail saved as a file of its own, so its main image is 160 x 120.
        ImageRequest wanted;
        wanted.model_name = "Model K10";
        wanted.width = 320;
        wanted.height = 240;
        wanted.image_number = 1;
        wanted.thumb_width = 160;
        wanted.thumb_height = 120;
        made = ImageMaker().Make(wanted);
        Write(images / "IMG_0001.JPG", made.jpeg);
        Write(images / "PLAIN.JPG", made.thumb_jpeg);  // a JFIF file: no EXIF, no thumbnail
        Write(images / "NOTES.TXT", {'h', 'e', 'l', 'l', 'o'});
        // Just the eight-byte header of a little-endian TIFF: the byte order mark, 42, and the
        // offset 8 of a first directory, which is where the file ends. It is enough to be listed
        // as a TIFF, but gives no width or height.
        Write(images / "scan.tif", {'I', 'I', 42, 0, 8, 0, 0, 0});
        fs::create_symlink("IMG_0001.JPG", images / "link.jpg");   // inside: listed
        Write(base / "secret.txt", {'s', 'e', 'c', 'r', 'e', 't'});
        fs::create_symlink(base / "secret.txt", images / "outside.txt");  // outside: not listed
        fs::create_directory_symlink(root / "DCIM", root / "linked_dir");  // a folder link: not entered
        EXPECT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);  // not a regular file: not listed, never opened
        // Taken once the tree is complete and before the store first looks at it, so that a later
        // comparison also covers what listing the folder might do to the disk.
        before = Take(root);
        std::string error;
        store = ObjectStore::FromFolder(root.string(), &error);
        // A constructor cannot use the ASSERT macros, which return from the function. A failure is
        // only noted here, and each test of this fixture therefore begins by asserting that the
        // store exists.
        EXPECT_NE(store, nullptr) << error;
    }
    // remove_all deletes a link itself and not what it points to, so the links in the tree do not
    // lead it elsewhere.
    ~Folder() override { fs::remove_all(base); }

    fs::path base, root, images;
    MadeImage made;
    Snapshot before;
    std::unique_ptr<ObjectStore> store;
};

// The handles in name order, folders before their contents:
// DCIM 1, 100TEST 2, IMG_0001.JPG 3, NOTES.TXT 4, PLAIN.JPG 5, link.jpg 6,
// scan.tif 7, empty 8.
TEST_F(Folder, ListsRegularFilesAndFolders)
{
    ASSERT_NE(store, nullptr);
    Handles handles;
    ASSERT_EQ(store->Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
    // Name order here is by byte value, capitals before small letters: link.jpg comes after
    // PLAIN.JPG, and empty after DCIM. The entries not listed (outside.txt, linked_dir, fifo) use
    // up no number, so the handles have no gaps.
    EXPECT_EQ(handles, (Handles{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(store->Handles(kAllStorages, kAllFormats, kRootParent, &handles), kRcOk);
    EXPECT_EQ(handles, (Handles{1, 8}));
    // PLAIN.JPG (5) answers to the EXIF/JPEG format too, although it holds no EXIF block.
    ASSERT_EQ(store->Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &handles), kRcOk);
    EXPECT_EQ(handles, (Handles{3, 5, 6}));
    // An empty folder is a valid parent: the answer is kRcOk with no handles, and the three from
    // the previous call must be gone from the vector.
    ASSERT_EQ(store->Handles(kAllStorages, kAllFormats, 8, &handles), kRcOk);
    EXPECT_EQ(handles, Handles{});
    EXPECT_EQ(Take(root), before);
}

// The ObjectInfo fields that differ from file to file, in the order they have on the wire. The
// rows of the case table are filled by position, so a field moved here must move there as well.
struct InfoSummary {
    std::uint16_t format;
    std::uint32_t size;
    std::uint16_t thumb_format;
    std::uint32_t thumb_width, thumb_height, width, height, depth, parent;
    std::uint16_t association;
};

// Reads the first 44 bytes of an ObjectInfo dataset, up to the association type. The storage id is
// the same for every object and is checked here; the protection status and thumbnail size are read
// only to get past them.
InfoSummary Summarise(const Bytes &info)
{
    InfoSummary s{};
    WireReader r(info.data(), info.size());
    std::uint32_t storage = 0, thumb_size = 0;
    std::uint16_t protection = 0;
    // The order of the reads is the layout. The chain stops at the first field that is cut short,
    // and the fields after it stay 0 from the initialisation of s.
    EXPECT_TRUE(r.U32(&storage) && r.U16(&s.format) && r.U16(&protection) && r.U32(&s.size) &&
                r.U16(&s.thumb_format) && r.U32(&thumb_size) && r.U32(&s.thumb_width) &&
                r.U32(&s.thumb_height) && r.U32(&s.width) && r.U32(&s.height) && r.U32(&s.depth) &&
                r.U32(&s.parent) && r.U16(&s.association));
    EXPECT_EQ(storage, 0x00010001u);
    return s;
}

TEST_F(Folder, DescribesEachFileFromItsHeaders)
{
    ASSERT_NE(store, nullptr);
    const auto jpeg = static_cast<std::uint32_t>(made.jpeg.size());
    const auto plain = static_cast<std::uint32_t>(made.thumb_jpeg.size());
    // Folders have size 0 and association 1, and an object at the root has parent 0. The row of
    // link.jpg (6) equals that of IMG_0001.JPG (3): a link is described by the file it leads to.
    // Files that are not JPEGs have 0 for all their image fields.
    const struct {
        ObjectHandle handle;
        InfoSummary expected;
    } cases[] = {
        {1, {0x3001, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {2, {0x3001, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {3, {0x3801, jpeg, 0x3808, 160, 120, 320, 240, 24, 2, 0}},
        {4, {0x3004, 5, 0, 0, 0, 0, 0, 0, 2, 0}},
        {5, {0x3801, plain, 0, 0, 0, 160, 120, 24, 2, 0}},
        {6, {0x3801, jpeg, 0x3808, 160, 120, 320, 240, 24, 2, 0}},
        {7, {0x380D, 8, 0, 0, 0, 0, 0, 0, 2, 0}},
        {8, {0x3001, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto &c : cases) {
        Bytes info;
        ASSERT_EQ(store->Info(c.handle, &info), kRcOk);
        const InfoSummary got = Summarise(info);
        const InfoSummary &e = c.expected;
        // InfoSummary has no comparison of its own. A field added to it goes unchecked until it is
        // added to both of these lists.
        EXPECT_EQ(std::tie(got.format, got.size, got.thumb_format, got.thumb_width, got.thumb_height,
                           got.width, got.height, got.depth, got.parent, got.association),
                  std::tie(e.format, e.size, e.thumb_format, e.thumb_width, e.thumb_height, e.width,
                           e.height, e.depth, e.parent, e.association))
            << "handle " << c.handle;
    }
    // The name as listed; the dates from the file's modification time.
    Bytes info;
    ASSERT_EQ(store->Info(6, &info), kRcOk);
    const Bytes name = golden::Str("link.jpg");
    // The name starts at byte 52: the 44 bytes Summarise reads, then two 32-bit fields, the
    // association description and the sequence number.
    EXPECT_EQ(Bytes(info.begin() + 52, info.begin() + 52 + static_cast<long>(name.size())), name);
    // A date of 15 characters takes a count byte and 16 two-byte units with the terminator, 33
    // bytes; the last 1 is the zero count of the empty keywords. With 19 bytes for "link.jpg" the
    // whole is 52 + 19 + 66 + 1 = 138.
    EXPECT_EQ(info.size(), 52 + name.size() + 2 * 33 + 1);  // two 15-character dates, no keywords
}

TEST_F(Folder, ServesTheBytesAsOnDisk)
{
    ASSERT_NE(store, nullptr);
    // Handle 6 is link.jpg, yet it is compared with IMG_0001.JPG: what is served is the target's
    // content.
    const std::pair<ObjectHandle, fs::path> files[] = {
        {3, images / "IMG_0001.JPG"}, {4, images / "NOTES.TXT"}, {5, images / "PLAIN.JPG"},
        {6, images / "IMG_0001.JPG"}, {7, images / "scan.tif"},
    };
    for (const auto &[handle, path] : files) {
        SharedBytes bytes;
        ASSERT_EQ(store->Bytes(handle, &bytes), kRcOk) << path;
        EXPECT_EQ(*bytes, Read(path)) << path;
    }
    // The thumbnail only where the file has one: its EXIF thumbnail.
    SharedBytes thumb;
    ASSERT_EQ(store->Thumb(3, &thumb), kRcOk);
    // The served thumbnail must be the very bytes embedded in the file, not a newly encoded
    // picture; the size read below shows that they form a JPEG of 160 x 120.
    EXPECT_EQ(*thumb, ReadExifThumbnail(made.jpeg.data(), made.jpeg.size()));
    std::uint32_t w = 0, h = 0;
    EXPECT_TRUE(ReadJpegSize(thumb->data(), thumb->size(), &w, &h));
    EXPECT_EQ(w, 160u);
    EXPECT_EQ(h, 120u);
    // A JPEG without an EXIF block and a text file get the same answer: having no thumbnail is not
    // a general error.
    EXPECT_EQ(store->Thumb(5, &thumb), kRcNoThumbnailPresent);
    EXPECT_EQ(store->Thumb(4, &thumb), kRcNoThumbnailPresent);
    EXPECT_EQ(Take(root), before);
}

TEST_F(Folder, StorageIsFullOfItsFilesAndTakesNoImages)
{
    ASSERT_NE(store, nullptr);
    // The JPEG counts twice, once as IMG_0001.JPG and once through link.jpg, because each listed
    // object adds its size. The 5 is NOTES.TXT and the 8 is scan.tif; entries that are not listed
    // add nothing.
    const std::uint64_t held = 2 * made.jpeg.size() + made.thumb_jpeg.size() + 5 + 8;
    using namespace golden;
    Bytes info;
    ASSERT_EQ(store->StorageInfo(0x00010001, &info), kRcOk);
    // The capacity equals what the files hold, which leaves 0 bytes and 0 images free. The last
    // string, the volume label, is the name of the served folder.
    EXPECT_EQ(info, Join({U16(0x0003), U16(0x0002), U16(0x0002), U64(held), U64(0), U32(0),
                         Str("camdata folder"), Str("card")}));
    AddedObjects added;
    // Adding is refused, while the deletion below is accepted: a folder's store may shrink but
    // takes nothing new.
    EXPECT_EQ(store->Add(0, made, &added), kRcStoreReadOnly);

    Handles removed;
    ASSERT_EQ(store->Delete(3, kAllFormats, &removed), kRcOk);
    ASSERT_EQ(store->StorageInfo(0x00010001, &info), kRcOk);
    // Three 16-bit fields and the 64-bit capacity come first, 6 + 8 = 14 bytes. Forgetting one
    // object frees its own size only; link.jpg is still listed and still counts the same bytes.
    EXPECT_EQ(Bytes(info.begin() + 14, info.begin() + 22), U64(made.jpeg.size()));  // FreeSpaceInBytes
}

TEST_F(Folder, DeletionForgetsAndNeverTouchesTheDisk)
{
    ASSERT_NE(store, nullptr);
    Handles removed;
    ASSERT_EQ(store->Delete(3, kAllFormats, &removed), kRcOk);
    EXPECT_EQ(removed, Handles{3});
    ASSERT_EQ(store->Delete(1, kAllFormats, &removed), kRcOk);
    // A folder goes with all it holds, highest handle first, so that contents are reported before
    // their folder. Handle 3 is missing because the call above already removed it, and the list is
    // replaced by each call, not added to.
    EXPECT_EQ(removed, (Handles{7, 6, 5, 4, 2, 1}));
    ASSERT_EQ(store->Delete(kAllObjects, kAllFormats, &removed), kRcOk);
    // Everything below DCIM is forgotten by now, so deleting all objects finds just the folder
    // named empty.
    EXPECT_EQ(removed, Handles{8});
    EXPECT_TRUE(fs::exists(images / "IMG_0001.JPG"));
    EXPECT_EQ(Take(root), before);
}

TEST_F(Folder, AFileChangedSinceItWasListedIsNotServed)
{
    ASSERT_NE(store, nullptr);
    // No call in this test may succeed, so this pointer must still be null at the end, where it is
    // checked.
    SharedBytes bytes;
    // Grown: another size than the ObjectInfo states.
    std::ofstream(images / "NOTES.TXT", std::ios::app) << " world";
    // The temporary stream is closed at the end of its statement, so the file has 11 bytes on
    // disk, not the listed 5, when the store looks at it.
    EXPECT_EQ(store->Bytes(4, &bytes), kRcGeneralError);
    // Gone.
    fs::remove(images / "scan.tif");
    EXPECT_EQ(store->Bytes(7, &bytes), kRcGeneralError);
    // Replaced by a link to a file outside the folder, of the same size.
    fs::remove(images / "PLAIN.JPG");
    // Placed in base, outside root, and given the listed size so that a comparison of sizes alone
    // would let it through.
    Write(base / "same-size", Bytes(made.thumb_jpeg.size(), 0x11));
    fs::create_symlink(base / "same-size", images / "PLAIN.JPG");
    EXPECT_EQ(store->Bytes(5, &bytes), kRcGeneralError);
    // Replaced by a pipe that no one writes: refused at once, not waited on.
    fs::remove(images / "IMG_0001.JPG");
    // A plain open of a pipe for reading waits for a writer. If the store opened it that way, this
    // test would hang instead of failing.
    ASSERT_EQ(::mkfifo((images / "IMG_0001.JPG").c_str(), 0600), 0);
    EXPECT_EQ(store->Bytes(3, &bytes), kRcGeneralError);
    // link.jpg names IMG_0001.JPG as its target, so handle 6 now leads to the pipe as well.
    EXPECT_EQ(store->Bytes(6, &bytes), kRcGeneralError);
    EXPECT_EQ(bytes, nullptr);
}

// The object's bytes as GetObject sends them: whole from the file it opens.

std::uint16_t ContentBytes(const ObjectStore &store, ObjectHandle handle, Bytes *bytes)
{
    // Takes the second way to an object's bytes, beside ObjectStore::Bytes, so that tests can hold
    // both to the same rules. A refusal by Content leaves the caller's vector as it was; after a
    // failed read the vector already has the object's size.
    ObjectContent content;
    const std::uint16_t result = store.Content(handle, &content);
    if (result != kRcOk) {
        return result;
    }
    // Sized before either branch, since both write into existing elements: the copy from memory
    // and the read from the file.
    bytes->assign(static_cast<std::size_t>(content.size), 0);
    if (content.file == nullptr) {
        std::copy(content.bytes->begin(), content.bytes->end(), bytes->begin());
        return kRcOk;
    }
    return content.file->Read(0, bytes->size(), bytes->data()) ? kRcOk : kRcGeneralError;
}

// Deleted and made again at its size: a file system that gives the freed
// inode number to the next file (ext4 and tmpfs do) makes the new file look
// like the listed one by device, inode and size; its change time tells.
TEST_F(Folder, AFileMadeAgainUnderItsInodeNumberIsNotServed)
{
    ASSERT_NE(store, nullptr);
    const fs::path tiff = images / "scan.tif";
    struct stat listed {};
    // The identity the file had when the fixture listed it, to compare each new file with.
    ASSERT_EQ(::stat(tiff.c_str(), &listed), 0);
    // Past a tick of the file system's clock, as any later change is.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bool same_inode = false;
    // Each round makes a new file of the same eight-byte size but other content. The loop ends
    // with that file in place once it has the listed inode number; otherwise the file is moved
    // away and the next round starts with the path free.
    for (int attempt = 0; attempt < 100 && !same_inode; ++attempt) {
        fs::remove(tiff);
        Write(tiff, {'I', 'I', 42, 0, 9, 9, 9, 9});
        struct stat now {};
        ASSERT_EQ(::stat(tiff.c_str(), &now), 0);
        same_inode = now.st_ino == listed.st_ino && now.st_dev == listed.st_dev &&
                     now.st_size == listed.st_size;
        if (!same_inode) {
            // Hold the new inode, so the next file may get the old number.
            fs::rename(tiff, base / ("held" + std::to_string(attempt)));
        }
    }
    // Puts into the test report whether the inode number really came back, so a run that could not
    // try the case can be told from one that did.
    RecordProperty("inode_reused", same_inode ? 1 : 0);
    if (!same_inode) {
        GTEST_SKIP() << "this file system gave the inode number to no new file";
    }
    SharedBytes whole;
    EXPECT_EQ(store->Bytes(7, &whole), kRcGeneralError);
    EXPECT_EQ(whole, nullptr);
    Bytes bytes;
    EXPECT_EQ(ContentBytes(*store, 7, &bytes), kRcGeneralError);
}


TEST_F(Folder, ServesNothingFromOutsideOnceAPathBeneathItChanges)
{
    ASSERT_NE(store, nullptr);
    Bytes bytes;
    // Both handles are served before anything changes, which ties the refusals further down to the
    // changes and not to the way of asking.
    ASSERT_EQ(ContentBytes(*store, 3, &bytes), kRcOk);
    EXPECT_EQ(bytes, made.jpeg);
    ASSERT_EQ(ContentBytes(*store, 6, &bytes), kRcOk);  // link.jpg, to IMG_0001.JPG
    EXPECT_EQ(bytes, made.jpeg);

    // Outside the folder: files of the listed names and sizes, all 0xEE.
    const fs::path outside = base / "outside";
    fs::create_directories(outside);
    // Same names and sizes as the listed files, so neither gives them away. The single byte value
    // makes content from outside easy to spot in an answer.
    Write(outside / "IMG_0001.JPG", Bytes(made.jpeg.size(), 0xEE));
    Write(outside / "PLAIN.JPG", Bytes(made.thumb_jpeg.size(), 0xEE));
    Write(outside / "scan.tif", Bytes(8, 0xEE));
    Write(outside / "NOTES.TXT", Bytes(5, 0xEE));

    // One change to the tree and the handles that must be refused after it. The changes build on
    // each other: each runs on the tree the one before left, so their order matters.
    struct Case {
        const char *what;
        std::function<void()> change;
        std::vector<ObjectHandle> refused;
    };
    const Case cases[] = {
        {"a listed link pointed elsewhere, to a file of the same size",
         [&] {
             fs::remove(images / "link.jpg");
             // The link keeps its name in the folder; only the target differs, and it has the size
             // of the listed image.
             fs::create_symlink(outside / "IMG_0001.JPG", images / "link.jpg");
         },
         {6}},
        {"a listed file replaced by another of the same size",
         [&] {
             // Made beside it, then renamed over it: another inode.
             Write(images / "NOTES.new", {'w', 'o', 'r', 'l', 'd'});
             // "world" has the five bytes of "hello". Writing straight into NOTES.TXT would have
             // kept its inode, and the case would no longer be about a replaced file.
             fs::rename(images / "NOTES.new", images / "NOTES.TXT");
         },
         {4}},
        {"its folder swapped for a link to a folder outside",
         [&] {
             // The listed files still exist under moved, but their old paths now run through a
             // link to the 0xEE files. Handles 4 and 6 are not asked for again, as earlier cases
             // already spoiled them.
             fs::rename(images, root / "moved");
             fs::create_directory_symlink(outside, images);
         },
         {3, 5, 7}},
        {"its folder's folder swapped for a link to a copy holding the very files",
         [&] {
             // Removes only the link made by the case before, then puts the real folder back. The
             // files reached through the new DCIM link are the listed ones themselves, with the
             // same inode and size, so it is the path through a link that has to be refused.
             fs::remove(images);
             fs::rename(root / "moved", images);
             fs::rename(root / "DCIM", base / "DCIM");
             fs::create_directory_symlink(base / "DCIM", root / "DCIM");
         },
         {3, 5, 7}},
    };
    for (const Case &c : cases) {
        c.change();
        for (ObjectHandle handle : c.refused) {
            SharedBytes whole;
            EXPECT_EQ(store->Bytes(handle, &whole), kRcGeneralError) << c.what << ", " << handle;
            EXPECT_EQ(whole, nullptr) << c.what;
            // Emptied because ContentBytes leaves the vector alone on a refusal; bytes from an
            // earlier call must not be counted below.
            bytes.clear();
            EXPECT_EQ(ContentBytes(*store, handle, &bytes), kRcGeneralError)
                << c.what << ", " << handle;
            // Looks past the result code: a read that fails halfway could still have put bytes
            // from outside into the buffer.
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xEE), 0) << c.what;
        }
    }
}

TEST(FolderSource, LeavesOutFilesItCannotRead)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    char pattern[] = "/tmp/camdata-unreadable-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    Write(root / "a.txt", {'a'});
    Write(root / "b.txt", {'b'});
    // Without any permission the file cannot be opened by its owner either. It can still be
    // removed at the end, since that depends on the folder's permissions.
    fs::permissions(root / "a.txt", fs::perms::none);
    std::string error;
    const std::unique_ptr<ObjectStore> store = ObjectStore::FromFolder(root.string(), &error);
    ASSERT_NE(store, nullptr) << error;
    Handles handles;
    ASSERT_EQ(store->Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
    // The file left out takes no handle, so b.txt gets 1 although it is second by name.
    EXPECT_EQ(handles, Handles{1});  // b.txt alone
    fs::remove_all(root);
}

TEST(FolderSource, RefusesWhatIsNotAFolder)
{
    std::string error;
    EXPECT_EQ(ObjectStore::FromFolder("/nonexistent/camdata/folder", &error), nullptr);
    // The message must name the path, so that the user can see which folder was meant.
    EXPECT_NE(error.find("/nonexistent/camdata/folder"), std::string::npos) << error;
    char pattern[] = "/tmp/camdata-file-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Cleared so that the check after the next call cannot pass on the first call's message. This
    // time the path exists but is a regular file.
    error.clear();
    EXPECT_EQ(ObjectStore::FromFolder(pattern, &error), nullptr);
    EXPECT_FALSE(error.empty());
    ::unlink(pattern);
}

TEST(FolderSource, AnEmptyFolderIsAnEmptyStorage)
{
    char pattern[] = "/tmp/camdata-empty-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    std::string error;
    const std::unique_ptr<ObjectStore> store = ObjectStore::FromFolder(root.string(), &error);
    ASSERT_NE(store, nullptr) << error;
    // Starts with a value that is no answer, to show that a successful call with nothing to list
    // empties the vector.
    Handles handles = {0xBAD};
    ASSERT_EQ(store->Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
    EXPECT_EQ(handles, Handles{});
    fs::remove_all(root);
}

// Every object's path in the store ("a/b/c.txt"), in handle order.
std::vector<std::string> Paths(const ObjectStore &store)
{
    // Works in two passes: the first reads each object's parent and name, the second climbs from
    // each object to the root and joins the names. Collecting first means a path does not depend
    // on parents coming before their contents.
    Handles handles;
    EXPECT_EQ(store.Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
    std::map<ObjectHandle, std::pair<ObjectHandle, std::string>> named;
    for (ObjectHandle h : handles) {
        Bytes info;
        EXPECT_EQ(store.Info(h, &info), kRcOk);
        WireReader r(info.data(), info.size());
        std::uint32_t parent = 0;
        // 38 bytes stand before the parent handle, and 10 between it and the name: the 16-bit
        // association type and two 32-bit fields. That puts the name at 38 + 4 + 10 = 52.
        EXPECT_TRUE(r.Skip(38) && r.U32(&parent) && r.Skip(10));
        named[h] = {parent, testing::ReadPtpText(r)};
    }
    std::vector<std::string> paths;
    for (ObjectHandle h : handles) {
        std::string path = named[h].second;
        // Stops at parent 0, the root, or at a parent that is not listed. For d1/d2 it starts with
        // "d2", puts "d1/" before it, and ends because d1 has parent 0.
        for (ObjectHandle up = named[h].first; up != 0 && named.count(up) != 0; up = named[up].first) {
            path = named[up].second + "/" + path;
        }
        paths.push_back(path);
    }
    return paths;
}

// A folder of the test's own, gone at the end, and files written in it.
struct Scratch : testing::TempFolder {
    const fs::path &root = path;
    void File(const std::string &relative) const
    {
        // Makes the folders on the way, so "d1/d2/x" needs no preparation; for a name without a
        // slash this is the root, which already exists. Each file holds one byte.
        fs::create_directories((root / relative).parent_path());
        Write(root / relative, {'x'});
    }
};

// A tree past a card's bounds is served up to them; each folder where
// something was left out is named once, with the bound.
TEST(FolderSource, ReadsATreeWithinTheBoundsAndSaysWhatItLeftOut)
{
    // Bounds so small that a handful of files crosses them, each case crossing one of the three.
    FolderBounds small;
    small.entries = 3;
    small.depth = 2;
    small.objects = 6;
    // In the first case six objects are served, exactly the object bound, and no line speaks of
    // it: reaching a bound is not leaving something out. In the second, d3 has two folders above
    // it and is served, while its contents would have three.
    const struct {
        const char *what;
        std::vector<std::string> files;
        std::vector<std::string> served;
        std::vector<std::string> said;  // each line holds the folder, then this
    } cases[] = {
        {"entries past a folder's bound, at the root and below",
         {"a/x0", "a/x1", "a/x2", "a/x3", "b", "c", "d"},
         {"a", "a/x0", "a/x1", "a/x2", "b", "c"},
         {": 4 entries; the first 3 in name order are served, 1 left out",
          "/a: 4 entries; the first 3 in name order are served, 1 left out"}},
        {"a chain deeper than a card's folders",
         {"d1/d2/d3/d4/deep.txt", "d1/shallow.txt"},
         {"d1", "d1/d2", "d1/d2/d3", "d1/shallow.txt"},
         {"/d1/d2/d3: left empty: what it holds would stand below 3 folders, more than a "
          "card's 2"}},
        {"more objects than a card holds",
         {"a/x", "a/y", "b/x", "b/y", "c/x"},
         {"a", "a/x", "a/y", "b", "b/x", "b/y"},
         {": the card's 6 objects are reached here; the rest of the tree is left out"}},
    };
    for (const auto &c : cases) {
        const Scratch tree;
        for (const std::string &file : c.files) {
            tree.File(file);
        }
        std::string error;
        std::vector<std::string> left_out;
        const auto store = ObjectStore::FromFolder(tree.root.string(), &error, &left_out, small);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(Paths(*store), c.served) << c.what;
        std::vector<std::string> said;
        for (const std::string &line : left_out) {
            // Each line starts with the option and the full path of the folder. Cutting that off
            // leaves ": ..." for the root itself and "/a: ..." for a folder in it, free of the
            // temporary name.
            const std::string prefix = "--files: " + tree.root.string();
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
            said.push_back(line.substr(prefix.size()));
        }
        // Compared as a whole and in order, so a folder named twice, or a line too many, fails as
        // well.
        EXPECT_EQ(said, c.said) << c.what;
    }
}

// Without bounds given, a card's: a folder's 9,999 entries and 16 folders
// above an object.
TEST(FolderSource, ACardsBoundsByDefault)
{
    const Scratch flat;
    // The names run from 10000 to 19999, all five digits long, so that name order is also number
    // order and the one file past the bound is known.
    for (int i = 0; i < 10000; ++i) {
        const int fd = ::open((flat.root / std::to_string(10000 + i)).c_str(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    std::string error;
    std::vector<std::string> left_out;
    auto store = ObjectStore::FromFolder(flat.root.string(), &error, &left_out);
    ASSERT_NE(store, nullptr) << error;
    Handles handles;
    ASSERT_EQ(store->Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
    EXPECT_EQ(handles.size(), kMostEntriesPerFolder);
    EXPECT_EQ(Paths(*store).back(), "19998");  // the last left out is 19999
    EXPECT_EQ(left_out, std::vector<std::string>{"--files: " + flat.root.string() +
                                                 ": 10000 entries; the first 9999 in name order "
                                                 "are served, 1 left out"});

    const Scratch deep;
    std::string chain;
    // Builds d1/d2/.../d17. The folder d17 has 16 folders above it, just within the bound; the
    // image inside it would have 17.
    for (int level = 1; level <= 17; ++level) {
        chain += (level > 1 ? "/" : "") + std::string("d") + std::to_string(level);
    }
    deep.File(chain + "/IMG_0001.JPG");
    // Emptied so that the line about the flat folder cannot mix with what the deep one reports.
    left_out.clear();
    store = ObjectStore::FromFolder(deep.root.string(), &error, &left_out);
    ASSERT_NE(store, nullptr) << error;
    const std::vector<std::string> paths = Paths(*store);
    ASSERT_EQ(paths.size(), 17u);  // the folders; the file would stand below 17
    // With a single chain the handles follow the depth, so the last path is the deepest folder,
    // served but empty.
    EXPECT_EQ(paths.back(), chain);
    EXPECT_EQ(left_out, std::vector<std::string>{"--files: " + (deep.root / chain).string() +
                                                 ": left empty: what it holds would stand "
                                                 "below 17 folders, more than a card's 16"});
}

// Links that loop (to their own folder, to a folder above, to themselves,
// to each other) are never entered nor listed: the walk ends, and serves
// what is really there.
TEST(FolderSource, ALinkLoopIsNeitherEnteredNorListed)
{
    const Scratch tree;
    tree.File("sub/file.txt");
    // The first three links resolve to real folders and would make a walk that followed them go
    // round forever. The three after them resolve to nothing, as each leads back to itself or to
    // its partner.
    fs::create_directory_symlink(".", tree.root / "here");
    fs::create_directory_symlink("..", tree.root / "sub" / "up");
    fs::create_directory_symlink(tree.root, tree.root / "sub" / "root");
    fs::create_symlink("self", tree.root / "self");
    fs::create_symlink("b", tree.root / "a");
    fs::create_symlink("a", tree.root / "b");
    std::string error;
    std::vector<std::string> left_out;
    const auto store = ObjectStore::FromFolder(tree.root.string(), &error, &left_out);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(Paths(*store), (std::vector<std::string>{"sub", "sub/file.txt"}));
    // Links passed over are not reported: the lines are for entries lost to a bound, and no bound
    // was reached here.
    EXPECT_EQ(left_out, std::vector<std::string>{});
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
