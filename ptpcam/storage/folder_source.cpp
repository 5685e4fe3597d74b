// ObjectStore::FromFolder: a folder's files as one storage, and reading
// them back from disk when a client asks. Nothing here writes: files are
// opened read-only, and deletion only forgets them.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ptpcam/images/capture_time.h"
#include "ptpcam/images/exif_block.h"
#include "ptpcam/images/jpeg_codec.h"
#include "ptpcam/ptp/ptp_codes.h"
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

// Reads up to `count` bytes of `fd` from `offset`; what it read.
std::size_t ReadAt(int fd, std::uint64_t offset, std::size_t count, std::uint8_t *into)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, into + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// A listed file, opened and checked, read as its bytes go out.
class ListedFile : public DataSource {
public:
    explicit ListedFile(Descriptor fd) : fd_(std::move(fd)) {}
    bool Read(std::uint64_t offset, std::size_t count, std::uint8_t *into) override
    {
        return ReadAt(fd_.get(), offset, count, into) == count;
    }

private:
    Descriptor fd_;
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

// A folder's entry, before it is listed: its name and what it is (not
// followed, if a link).
struct FolderEntry {
    std::string name;
    fs::file_type type = fs::file_type::none;
};

bool NameOrder(const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; }

// Whether `folder` holds anything at all.
bool HoldsAnything(const fs::path &folder)
{
    std::error_code error;
    const fs::directory_iterator it(folder, error);
    return !error && it != fs::directory_iterator();
}

// Reads the tree once, at the start, within a card's bounds: what a card
// could not hold is left out, and said.
class FolderScan {
public:
    FolderScan(ObjectStore::State *state, fs::path root, const FolderBounds &bounds,
               std::vector<std::string> *left_out)
        : state_(state), root_(std::move(root)), bounds_(bounds), left_out_(left_out)
    {
    }

    // The entries of `folder` (handle `parent`, 0 for the root), which
    // stand below `depth` folders.
    void Folder(const fs::path &folder, ObjectHandle parent, std::uint32_t depth)
    {
        std::uint64_t candidates = 0;
        const std::vector<FolderEntry> entries = FirstEntries(folder, &candidates);
        if (candidates > entries.size()) {
            Say(folder, std::to_string(candidates) + " entries; the first " +
                            std::to_string(entries.size()) + " in name order are served, " +
                            std::to_string(candidates - entries.size()) + " left out");
        }
        for (const FolderEntry &entry : entries) {
            if (full_) {
                return;
            }
            if (state_->storages.front().count >= bounds_.objects) {
                full_ = true;
                Say(folder, "the card's " + std::to_string(bounds_.objects) +
                                " objects are reached here; the rest of the tree is left out");
                return;
            }
            const fs::path path = folder / entry.name;
            std::error_code error;
            if (entry.type == fs::file_type::directory) {
                const ObjectHandle handle = Add(path, path, parent, true);
                if (depth + 1 <= bounds_.depth) {
                    Folder(path, handle, depth + 1);
                } else if (HoldsAnything(path)) {
                    Say(path, "left empty: what it holds would stand below " +
                                  std::to_string(depth + 1) + " folders, more than a card's " +
                                  std::to_string(bounds_.depth));
                }
            } else if (entry.type == fs::file_type::regular) {
                Add(path, path, parent, false);
            } else if (entry.type == fs::file_type::symlink) {
                // Followed only to a regular file inside the folder; a link
                // to a folder is never entered, so no link makes a loop.
                const fs::path target = fs::canonical(path, error);
                if (!error && Inside(root_, target) && fs::is_regular_file(fs::status(target, error)) &&
                    !error) {
                    const fs::path said = fs::read_symlink(path, error);
                    if (!error) {
                        Add(path, target, parent, false, said.string());
                    }
                }
            }
        }
    }

private:
    // The new object's handle; 0 for a file that cannot be read (it is
    // left out: nothing could be served for it).
    ObjectHandle Add(const fs::path &listed, const fs::path &target, ObjectHandle parent,
                     bool folder, const std::string &link_target = std::string())
    {
        StoredObject object;
        object.folder = folder;
        object.path = target.string();
        object.relative = target.lexically_relative(root_).string();
        if (!link_target.empty()) {
            object.link = listed.lexically_relative(root_).string();
            object.link_target = link_target;
        }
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
            if (!Describe(*state_->root, &object)) {
                return 0;
            }
            info.object_compressed_size =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(object.size, 0xFFFFFFFFu));
            state_->storages.front().used += object.size;
        }
        const ObjectHandle handle = state_->next_handle++;
        std::map<ObjectHandle, StoredObject> fresh;
        fresh.emplace(handle, std::move(object));
        state_->Join(&fresh);
        return handle;
    }

    // Size, and for a JPEG its pixel size and EXIF thumbnail, from its
    // head. False when the file cannot be opened as a regular file.
    static bool Describe(const Descriptor &root, StoredObject *object)
    {
        ObjectInfoFields &info = object->info;
        const Descriptor file = OpenBeneath(root.get(), object->relative);
        FileIdentity identity;
        if (!IdentityOf(file.get(), &identity) || !identity.regular) {
            return false;
        }
        object->size = identity.size;
        object->device = identity.device;
        object->inode = identity.inode;
        object->changed_ns = identity.changed_ns;
        if (info.object_format != kFormatExifJpeg) {
            return true;
        }
        std::vector<std::uint8_t> head(
            static_cast<std::size_t>(std::min<std::uint64_t>(object->size, kJpegHeadBytes)));
        head.resize(ReadAt(file.get(), 0, head.size(), head.data()));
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

    // The first bounds_.entries folders, files and links of `folder` in
    // name order (devices, pipes and sockets are never listed), with
    // *candidates their number in all. Only the names kept are held, however
    // many the folder has.
    std::vector<FolderEntry> FirstEntries(const fs::path &folder, std::uint64_t *candidates) const
    {
        std::vector<FolderEntry> kept;  // a heap, the last in name order on top
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const fs::file_status status = it->symlink_status(error);
            if (error) {
                error.clear();
                continue;
            }
            const fs::file_type type = status.type();
            if (type != fs::file_type::directory && type != fs::file_type::regular &&
                type != fs::file_type::symlink) {
                continue;
            }
            ++*candidates;
            FolderEntry entry{it->path().filename().native(), type};
            if (kept.size() < bounds_.entries) {
                kept.push_back(std::move(entry));
                std::push_heap(kept.begin(), kept.end(), NameOrder);
            } else if (!kept.empty() && NameOrder(entry, kept.front())) {
                std::pop_heap(kept.begin(), kept.end(), NameOrder);
                kept.back() = std::move(entry);
                std::push_heap(kept.begin(), kept.end(), NameOrder);
            }
        }
        // Name order, so that handles do not depend on the file system's.
        std::sort_heap(kept.begin(), kept.end(), NameOrder);
        return kept;
    }

    void Say(const fs::path &folder, const std::string &what)
    {
        if (left_out_ != nullptr) {
            left_out_->push_back("--files: " + folder.string() + ": " + what);
        }
    }

    ObjectStore::State *state_;
    fs::path root_;
    FolderBounds bounds_;
    std::vector<std::string> *left_out_;
    bool full_ = false;  // bounds_.objects are listed: nothing more is read
};

}  // namespace

std::uint16_t OpenListedFile(const ObjectStore::State &state, const StoredObject &object,
                             std::shared_ptr<DataSource> *file)
{
    if (state.root == nullptr || object.relative.empty()) {
        return kRcGeneralError;
    }
    const int root = state.root->get();
    std::string says;
    if (!object.link.empty() &&
        (!ReadLinkBeneath(root, object.link, &says) || says != object.link_target)) {
        return kRcGeneralError;
    }
    Descriptor opened = OpenBeneath(root, object.relative);
    FileIdentity now;
    if (!IdentityOf(opened.get(), &now) || !now.regular || now.device != object.device ||
        now.inode != object.inode || now.changed_ns != object.changed_ns ||
        now.size != object.size) {
        return kRcGeneralError;
    }
    *file = std::make_shared<ListedFile>(std::move(opened));
    return kRcOk;
}

std::unique_ptr<ObjectStore> ObjectStore::FromFolder(const std::string &folder, std::string *error,
                                                     std::vector<std::string> *left_out,
                                                     const FolderBounds &bounds)
{
    std::error_code failure;
    const fs::path root = fs::canonical(folder, failure);
    if (failure || !fs::is_directory(root, failure) || failure) {
        *error = "cannot read the folder " + folder + (failure ? ": " + failure.message() : "");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->from_folder = true;
    // Opened once: what is served lies beneath this folder, whatever
    // becomes of its path later.
    auto root_folder = std::make_shared<Descriptor>(OpenRoot(root.string()));
    if (!root_folder->valid()) {
        *error = "cannot read the folder " + folder;
        return nullptr;
    }
    state->root = std::move(root_folder);
    StoredStorage storage;
    storage.id = kFolderStorageId;
    storage.info.storage_type = kStorageFixedRam;
    storage.info.filesystem_type = kFilesystemGenericHierarchical;
    storage.info.access_capability = kAccessReadOnlyWithDeletion;
    storage.info.storage_description = "camdata folder";
    storage.info.volume_label = root.filename().string();
    state->storages.push_back(storage);

    FolderScan(state.get(), root, bounds, left_out).Folder(root, 0, 0);
    // Full at start: the capacity is what the files hold, and what
    // deletions free shows as free space.
    state->storages.front().info.max_capacity = state->storages.front().used;
    return std::unique_ptr<ObjectStore>(new ObjectStore(std::move(state)));
}

}  // namespace ptpcam
}  // namespace camdata
