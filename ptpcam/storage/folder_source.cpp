// ObjectStore::FromFolder: a folder's files as one storage, and reading
// them back from disk when a client asks. Nothing here writes: files are
// opened read-only, and deletion only forgets them.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ptpcam/images/capture_time.h"
#include "ptpcam/images/exif_block.h"
#include "ptpcam/images/jpeg_codec.h"
#include "ptpcam/ptp_codes.h"
#include "ptpcam/storage/file_formats.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/storage/store_state.h"

namespace camdata {
namespace ptpcam {
namespace {

namespace fs = std::filesystem;

constexpr StorageId kFolderStorageId = 0x00010001;
// How much of a JPEG is read at start for its size and EXIF thumbnail: its
// headers and APP1 segment (at most 64 KiB) come first.
constexpr std::size_t kJpegHeadBytes = 256 * 1024;
constexpr std::uint32_t kJpegBitDepth = 24;

// A file opened read-only, never through a symbolic link, closed on scope
// exit. O_NONBLOCK: what has become a pipe since it was listed does not
// hold the open (and is then refused as not a regular file).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~ReadOnlyFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // True for an open regular file; *size its size now.
    bool Regular(std::uint64_t *size) const
    {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            return false;
        }
        *size = static_cast<std::uint64_t>(info.st_size);
        return true;
    }

    // Reads up to `count` bytes from the start; what it read.
    std::vector<std::uint8_t> ReadStart(std::size_t count) const
    {
        std::vector<std::uint8_t> bytes(count);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }

private:
    int fd_;
};

std::string ModificationDate(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::string();
    }
    return PtpDateTime(CaptureTimeFromUnix(static_cast<std::int64_t>(info.st_mtime)));
}

bool Inside(const fs::path &root, const fs::path &path)
{
    const auto mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return mismatch.first == root.end();
}

class FolderScan {
public:
    FolderScan(ObjectStore::State *state, fs::path root) : state_(state), root_(std::move(root)) {}

    void Folder(const fs::path &folder, ObjectHandle parent)
    {
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            entries.push_back(*it);
        }
        // Name order, so that handles do not depend on the file system's.
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry &a, const fs::directory_entry &b) {
                      return a.path().filename().native() < b.path().filename().native();
                  });
        for (const fs::directory_entry &entry : entries) {
            const fs::file_status status = entry.symlink_status(error);
            if (error) {
                continue;
            }
            if (fs::is_directory(status)) {
                const ObjectHandle handle = Add(entry.path(), entry.path(), parent, true);
                Folder(entry.path(), handle);
            } else if (fs::is_regular_file(status)) {
                Add(entry.path(), entry.path(), parent, false);
            } else if (fs::is_symlink(status)) {
                // Followed only to a regular file inside the folder.
                const fs::path target = fs::canonical(entry.path(), error);
                if (!error && Inside(root_, target) && fs::is_regular_file(fs::status(target, error)) &&
                    !error) {
                    Add(entry.path(), target, parent, false);
                }
            }
        }
    }

private:
    // The new object's handle; 0 for a file that cannot be read (it is
    // left out: nothing could be served for it).
    ObjectHandle Add(const fs::path &listed, const fs::path &target, ObjectHandle parent, bool folder)
    {
        StoredObject object;
        object.folder = folder;
        object.path = target.string();
        ObjectInfoFields &info = object.info;
        info.storage_id = kFolderStorageId;
        info.parent_object = parent;
        info.filename = listed.filename().string();
        info.modification_date = ModificationDate(object.path);
        info.capture_date = info.modification_date;
        if (folder) {
            info.object_format = kFormatAssociation;
            info.association_type = kAssociationGenericFolder;
        } else {
            info.object_format = FormatOfFileName(info.filename);
            if (!Describe(&object)) {
                return 0;
            }
            info.object_compressed_size =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(object.size, 0xFFFFFFFFu));
            state_->storages.front().used += object.size;
        }
        const ObjectHandle handle = state_->next_handle++;
        state_->objects.emplace(handle, std::move(object));
        return handle;
    }

    // Size, and for a JPEG its pixel size and EXIF thumbnail, from its
    // head. False when the file cannot be opened as a regular file.
    static bool Describe(StoredObject *object)
    {
        ObjectInfoFields &info = object->info;
        const ReadOnlyFile file(object->path);
        if (!file.Regular(&object->size)) {
            return false;
        }
        if (info.object_format != kFormatExifJpeg) {
            return true;
        }
        const std::vector<std::uint8_t> head =
            file.ReadStart(static_cast<std::size_t>(std::min<std::uint64_t>(object->size, kJpegHeadBytes)));
        if (ReadJpegSize(head.data(), head.size(), &info.image_pix_width, &info.image_pix_height)) {
            info.image_bit_depth = kJpegBitDepth;
        }
        std::vector<std::uint8_t> thumb = ReadExifThumbnail(head.data(), head.size());
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!thumb.empty() && ReadJpegSize(thumb.data(), thumb.size(), &width, &height)) {
            info.thumb_format = kFormatJfif;
            info.thumb_compressed_size = static_cast<std::uint32_t>(thumb.size());
            info.thumb_pix_width = width;
            info.thumb_pix_height = height;
            object->thumb = std::make_shared<const std::vector<std::uint8_t>>(std::move(thumb));
        }
        return true;
    }

    ObjectStore::State *state_;
    fs::path root_;
};

}  // namespace

std::uint16_t ReadListedFile(const StoredObject &object, SharedBytes *bytes)
{
    const ReadOnlyFile file(object.path);
    std::uint64_t size = 0;
    // What a PTP ObjectInfo can state: larger files are listed, not sent.
    if (!file.Regular(&size) || size != object.size || size > 0xFFFFFFFFu) {
        return kRcGeneralError;
    }
    std::vector<std::uint8_t> read = file.ReadStart(static_cast<std::size_t>(size));
    if (read.size() != size) {
        return kRcGeneralError;
    }
    *bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(read));
    return kRcOk;
}

std::unique_ptr<ObjectStore> ObjectStore::FromFolder(const std::string &folder, std::string *error)
{
    std::error_code failure;
    const fs::path root = fs::canonical(folder, failure);
    if (failure || !fs::is_directory(root, failure) || failure) {
        *error = "cannot read the folder " + folder + (failure ? ": " + failure.message() : "");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->from_folder = true;
    StoredStorage storage;
    storage.id = kFolderStorageId;
    storage.info.storage_type = kStorageFixedRam;
    storage.info.filesystem_type = kFilesystemGenericHierarchical;
    storage.info.access_capability = kAccessReadOnlyWithDeletion;
    storage.info.storage_description = "camdata folder";
    storage.info.volume_label = root.filename().string();
    state->storages.push_back(storage);

    FolderScan(state.get(), root).Folder(root, 0);
    // Full at start: the capacity is what the files hold, and what
    // deletions free shows as free space.
    state->storages.front().info.max_capacity = state->storages.front().used;
    return std::unique_ptr<ObjectStore>(new ObjectStore(std::move(state)));
}

}  // namespace ptpcam
}  // namespace camdata
