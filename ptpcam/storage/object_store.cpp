/*
 * Keeps an in-memory tree of folders and files and answers queries on it with PTP response codes.
 * Objects live in a map by handle, beside an ordered index of (parent, handle) pairs and entry
 * counts per folder and storage; Join, Entered, Erase and Reparent keep index and counts in step
 * with the map. Queries look up what they were given first and write the out argument just before
 * they succeed. Add asks Room, builds its new nodes aside and lets Join move them in; Delete
 * settles the full set of handles before it erases the first. The used bytes lie outside those
 * helpers: Add and Delete adjust them themselves.
 */
#include "ptpcam/storage/object_store.h"

#include <algorithm>
#include <map>
#include <set>

#include "ptpcam/images/capture_time.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/storage/dcf_names.h"
#include "ptpcam/storage/store_state.h"

namespace camdata {
namespace ptpcam {
namespace {

constexpr std::uint32_t kMostStorages = 4;
// FreeSpaceInImages before any image was added: images of about 1 MiB.
constexpr std::uint64_t kImageBytesGuess = 1024 * 1024;
constexpr std::uint32_t kImageBitDepth = 24;

// A folder answers with this shared empty vector rather than a null pointer, so Content can take
// its size like that of other bytes in memory.
const SharedBytes &NoBytes()
{
    static const SharedBytes empty = std::make_shared<const std::vector<std::uint8_t>>();
    return empty;
}

// Index 0 gives 0x00010001 and index 1 gives 0x00020001. The + 1 keeps the high half from being
// zero.
StorageId MemoryCardId(std::uint32_t index)
{
    // The physical storage in the high half, its one logical storage in the low.
    return ((index + 1) << 16) | 1u;
}

// The folder named `name` under `parent` on `storage`; 0 if there is none.
ObjectHandle FolderNamed(const ObjectStore::State &s, StorageId storage, ObjectHandle parent,
                         const std::string &name)
{
    // Root objects of all storages share parent 0, so the storage has to be compared as well as
    // the name. A file of the same name does not count as the folder.
    for (ObjectHandle handle : s.ChildrenOf(parent)) {
        const StoredObject &object = s.objects.at(handle);
        if (object.folder && object.info.storage_id == storage && object.info.filename == name) {
            return handle;
        }
    }
    return 0;
}

// Whether the next image, at `place`, keeps the card within its bounds: as
// an entry of its folder, each folder it needs made as an entry of its own
// parent, and all of them as objects of the card.
bool WithinTheBounds(const ObjectStore::State &s, const StoredStorage &storage, const DcfPlace &place)
{
    // Both lookups may give 0 for "missing", and 0 is also the root as a parent. Hence the
    // explicit tests for dcim == 0: without them a missing DCIM would turn into a search of the
    // root for the image's folder.
    const ObjectHandle dcim = FolderNamed(s, storage.id, 0, kDcfRootFolder);
    const ObjectHandle folder = dcim == 0 ? 0 : FolderNamed(s, storage.id, dcim, place.folder);
    // The parent that gains an entry: the first folder missing on the way
    // down, or the image's folder.
    const ObjectHandle gains = dcim == 0 ? 0 : folder == 0 ? dcim : folder;
    // On an empty card the root gains DCIM and three objects are made: DCIM, the image's folder
    // and the image. With DCIM alone present, DCIM gains the folder and two are made; with both
    // present, the folder gains the image. Folders made on the way start empty, so just the one
    // existing parent needs its entries checked.
    const std::uint64_t made = dcim == 0 ? 3 : folder == 0 ? 2 : 1;
    return s.EntriesIn(storage.id, gains) + 1 <= kMostEntriesPerFolder &&
           storage.count + made <= kMostObjectsPerCard;
}

}  // namespace

StoredStorage *ObjectStore::State::FindStorage(StorageId id)
{
    for (StoredStorage &storage : storages) {
        if (storage.id == id) {
            return &storage;
        }
    }
    return nullptr;
}

// The cast lets both overloads share one search; the non-const one changes nothing itself, and the
// result is handed back as const.
const StoredStorage *ObjectStore::State::FindStorage(StorageId id) const
{
    return const_cast<State *>(this)->FindStorage(id);
}

// The index is ordered by parent and then handle, so the children of one parent are a single run,
// starting at the first pair not below (parent, 0). The handles come out ascending, and the vector
// is a copy that stays valid when the index changes.
std::vector<ObjectHandle> ObjectStore::State::ChildrenOf(ObjectHandle parent) const
{
    std::vector<ObjectHandle> handles;
    for (auto it = children.lower_bound({parent, 0}); it != children.end() && it->first == parent;
         ++it) {
        handles.push_back(it->second);
    }
    return handles;
}

// Reads the kept count instead of walking the index. The storage matters only for the root, whose
// entries are counted per storage; an unknown storage or parent has 0 entries.
std::uint64_t ObjectStore::State::EntriesIn(StorageId storage, ObjectHandle parent) const
{
    if (parent == 0) {
        const StoredStorage *found = FindStorage(storage);
        return found == nullptr ? 0 : found->root_entries;
    }
    const auto found = objects.find(parent);
    return found == objects.end() ? 0 : found->second.entries;
}

// Counts the steps up to the root: an image whose parents are 2, then 1, then 0 has depth 2, and a
// root object has depth 0. Handle 0 gives 0 too. Any other handle must be in the store, or at()
// throws.
std::uint32_t ObjectStore::State::DepthOf(ObjectHandle handle) const
{
    std::uint32_t depth = 0;
    for (ObjectHandle up = handle == 0 ? 0 : objects.at(handle).info.parent_object; up != 0;
         up = objects.at(up).info.parent_object) {
        depth += 1;
    }
    return depth;
}

// The result begins with `handle` itself, and each folder stands before its own children.
// `height`, which may be null, gets the number of levels below `handle`: 0 for a file or an empty
// folder.
std::vector<ObjectHandle> ObjectStore::State::Subtree(ObjectHandle handle,
                                                      std::uint32_t *height) const
{
    // Level by level: `tree[level_start, level_end)` is the level whose
    // entries are gathered next.
    std::vector<ObjectHandle> tree = {handle};
    std::uint32_t levels = 0;
    // With folder 1 holding folder 2, and 2 holding files 3 and 4, the tree grows from {1} to {1,
    // 2} to {1, 2, 3, 4}. Levels goes to 1 and then 2, and the next round finds nothing and ends
    // the loop. Positions are used rather than iterators because push_back may move the vector's
    // storage.
    for (std::size_t level_start = 0, level_end = 1; level_start < level_end;) {
        for (std::size_t i = level_start; i < level_end; ++i) {
            for (auto it = children.lower_bound({tree[i], 0});
                 it != children.end() && it->first == tree[i]; ++it) {
                tree.push_back(it->second);
            }
        }
        level_start = level_end;
        level_end = tree.size();
        if (level_end > level_start) {
            levels += 1;
        }
    }
    if (height != nullptr) {
        *height = levels;
    }
    return tree;
}

// Takes the objects in `fresh` into the store. Their handles must be new, since merge leaves a
// node behind when its key is already there, and their storages must exist. Parents may be in
// `fresh` or already in the store. The bytes used are left to the caller.
void ObjectStore::State::Join(std::map<ObjectHandle, StoredObject> *fresh)
{
    // The index nodes are allocated here, before any count changes, so a failed allocation leaves
    // the store untouched.
    ChildIndex entries;
    for (const auto &[handle, object] : *fresh) {
        entries.emplace(object.info.parent_object, handle);
    }
    // What allocates is done; now the counts, the new folders' from zero.
    for (auto &entry : *fresh) {
        entry.second.entries = 0;
    }
    // The counts have to be settled before the merge, while `fresh` still tells new folders from
    // old. A new folder is counted in its own node; Entered would not find it in `objects` yet.
    for (const auto &[parent, handle] : entries) {
        const StorageId storage = fresh->at(handle).info.storage_id;
        const auto new_folder = fresh->find(parent);
        if (new_folder != fresh->end()) {
            new_folder->second.entries += 1;
        } else {
            Entered(parent, storage, +1);
        }
        FindStorage(storage)->count += 1;
    }
    // Merging relinks the existing nodes and copies nothing, so pointers to the objects stay
    // valid.
    objects.merge(*fresh);
    children.merge(entries);
}

// Adds one entry to a parent's count when `change` is positive, and otherwise takes one away,
// stopping at 0 so that the unsigned count cannot wrap.
void ObjectStore::State::Entered(ObjectHandle parent, StorageId storage, int change)
{
    std::uint64_t *entries = nullptr;
    if (parent == 0) {
        entries = &FindStorage(storage)->root_entries;
    } else {
        // A parent that is no longer in the store has no count to keep, so the change is dropped.
        const auto found = objects.find(parent);
        if (found == objects.end()) {
            return;
        }
        entries = &found->second.entries;
    }
    *entries = change > 0 ? *entries + 1 : *entries - std::min<std::uint64_t>(*entries, 1);
}

// Removes this one object from the map, the index and the counts. Its children are not followed,
// which is why Delete gathers whole subtrees first, and the storage's used bytes are not touched.
// An unknown handle is ignored.
void ObjectStore::State::Erase(ObjectHandle handle)
{
    const auto found = objects.find(handle);
    if (found == objects.end()) {
        return;
    }
    // This refers into the map node, so the node has to be erased last, after the index and both
    // counts have been updated from it.
    const ObjectInfoFields &info = found->second.info;
    children.erase({info.parent_object, handle});
    Entered(info.parent_object, info.storage_id, -1);
    StoredStorage *storage = FindStorage(info.storage_id);
    storage->count -= std::min<std::uint64_t>(storage->count, 1);
    objects.erase(found);
}

// Moves one object to another parent, and with it the entry counts of both parents. The objects
// below it keep their storage_id, and neither storage's object count or used bytes change here.
// The handle must exist.
void ObjectStore::State::Reparent(ObjectHandle handle, StorageId storage, ObjectHandle parent)
{
    StoredObject &object = objects.at(handle);
    Entered(object.info.parent_object, object.info.storage_id, -1);
    // A set's key cannot be altered in place. Extracting the node lets its parent be rewritten and
    // the same node put back without allocating. The old parent is needed to find it, so info is
    // changed afterwards.
    auto node = children.extract({object.info.parent_object, handle});
    node.value().first = parent;
    children.insert(std::move(node));
    object.info.parent_object = parent;
    object.info.storage_id = storage;
    Entered(parent, storage, +1);
}

ObjectStore::ObjectStore(const StoreOptions &options) : state_(std::make_unique<State>())
{
    // A count of 0 gives one storage, and 9 gives four.
    const std::uint32_t count = std::clamp<std::uint32_t>(options.storage_count, 1, kMostStorages);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoredStorage storage;
        storage.id = MemoryCardId(i);
        storage.info.storage_type = kStorageRemovableRam;
        storage.info.filesystem_type = kFilesystemDcf;
        storage.info.access_capability = kAccessReadWrite;
        storage.info.max_capacity = options.capacity_bytes;
        // The description and label are numbered only when there are several storages to tell
        // apart.
        const std::string number = count > 1 ? std::to_string(i + 1) : std::string();
        storage.info.storage_description = "camdata memory card" + (number.empty() ? "" : " " + number);
        storage.info.volume_label = "CAMDATA" + number;
        state_->storages.push_back(storage);
    }
}

ObjectStore::ObjectStore(std::unique_ptr<State> state) : state_(std::move(state)) {}
// These are defaulted here and not in the header, where State is only declared: destroying a
// unique_ptr needs the complete type.
ObjectStore::ObjectStore(ObjectStore &&) noexcept = default;
ObjectStore &ObjectStore::operator=(ObjectStore &&) noexcept = default;
ObjectStore::~ObjectStore() = default;

std::vector<StorageId> ObjectStore::StorageIds() const
{
    std::vector<StorageId> ids;
    for (const StoredStorage &storage : state_->storages) {
        ids.push_back(storage.id);
    }
    return ids;
}

std::uint16_t ObjectStore::StorageInfo(StorageId id, std::vector<std::uint8_t> *dataset) const
{
    const StoredStorage *storage = state_->FindStorage(id);
    if (storage == nullptr) {
        return kRcInvalidStorageId;
    }
    // Works on a copy, since the free space is computed for each answer and the stored fields stay
    // as they are. Use beyond the capacity shows as 0 free, not as a wrapped number.
    StorageInfoFields info = storage->info;
    info.free_space_in_bytes = info.max_capacity > storage->used ? info.max_capacity - storage->used : 0;
    if (state_->from_folder) {
        info.free_space_in_images = 0;  // it takes no new images
    } else {
        // The estimate divides by the largest image added so far, to stay cautious. With 256 MiB
        // free the answer is 256 before any image, and 64 once an image of 4 MiB has been added.
        // The result is held below 0xFFFFFFFF before it is narrowed.
        const std::uint64_t per_image =
            state_->largest_image != 0 ? state_->largest_image : kImageBytesGuess;
        info.free_space_in_images = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(info.free_space_in_bytes / per_image, 0xFFFFFFFEu));
    }
    *dataset = BuildStorageInfo(info);
    return kRcOk;
}

std::uint16_t ObjectStore::Handles(StorageId storage, std::uint16_t format, ObjectHandle parent,
                                   std::vector<ObjectHandle> *handles) const
{
    if (storage != kAllStorages && state_->FindStorage(storage) == nullptr) {
        return kRcInvalidStorageId;
    }
    if (format != kAllFormats && !IsObjectFormatCode(format)) {
        return kRcInvalidCodeFormat;
    }
    // Only a real handle is looked up here; the two special values name no object. A folder on a
    // storage other than the one asked for is no error: the filter below just matches nothing.
    if (parent != kAnyParent && parent != kRootParent) {
        const auto found = state_->objects.find(parent);
        if (found == state_->objects.end()) {
            return kRcInvalidObjectHandle;
        }
        if (!found->second.folder) {
            return kRcInvalidParentObject;
        }
    }
    std::vector<ObjectHandle> matching;
    auto wanted = [&](const StoredObject &object) {
        return (storage == kAllStorages || object.info.storage_id == storage) &&
               (format == kAllFormats || object.info.object_format == format);
    };
    if (parent == kAnyParent) {
        for (const auto &[handle, object] : state_->objects) {
            if (wanted(object)) {
                matching.push_back(handle);
            }
        }
    } else {
        // The argument and the stored value differ: 0 as an argument means any parent, while in
        // the tree 0 is the root. kRootParent is therefore turned into 0 for the lookup.
        for (ObjectHandle handle : state_->ChildrenOf(parent == kRootParent ? 0 : parent)) {
            if (wanted(state_->objects.at(handle))) {
                matching.push_back(handle);
            }
        }
    }
    *handles = std::move(matching);
    return kRcOk;
}

std::uint16_t ObjectStore::Info(ObjectHandle handle, std::vector<std::uint8_t> *dataset) const
{
    const auto found = state_->objects.find(handle);
    if (found == state_->objects.end()) {
        return kRcInvalidObjectHandle;
    }
    *dataset = BuildObjectInfo(found->second.info);
    return kRcOk;
}

StorageId ObjectStore::StorageOf(ObjectHandle handle) const
{
    const auto found = state_->objects.find(handle);
    return found == state_->objects.end() ? 0 : found->second.info.storage_id;
}

std::uint16_t ObjectStore::Bytes(ObjectHandle handle, SharedBytes *bytes) const
{
    const auto found = state_->objects.find(handle);
    if (found == state_->objects.end()) {
        return kRcInvalidObjectHandle;
    }
    const StoredObject &object = found->second;
    if (object.folder) {
        *bytes = NoBytes();
        return kRcOk;
    }
    // Bytes held in memory are shared with the caller, not copied. Without them the object is a
    // file on disk, which is read anew on each call.
    if (object.bytes) {
        *bytes = object.bytes;
        return kRcOk;
    }
    std::shared_ptr<DataSource> file;
    const std::uint16_t result = OpenListedFile(*state_, object, &file);
    if (result != kRcOk) {
        return result;
    }
    // What a PTP ObjectInfo can state: larger files are listed, not sent.
    if (object.size > 0xFFFFFFFFu) {
        return kRcGeneralError;
    }
    std::vector<std::uint8_t> read(static_cast<std::size_t>(object.size));
    // An empty file skips the read, as data() of an empty vector may be null.
    if (!read.empty() && !file->Read(0, read.size(), read.data())) {
        return kRcGeneralError;
    }
    *bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(read));
    return kRcOk;
}

std::uint16_t ObjectStore::Content(ObjectHandle handle, ObjectContent *content) const
{
    const auto found = state_->objects.find(handle);
    if (found == state_->objects.end()) {
        return kRcInvalidObjectHandle;
    }
    const StoredObject &object = found->second;
    ObjectContent made;
    if (object.folder || object.bytes) {
        made.bytes = object.folder ? NoBytes() : object.bytes;
        made.size = made.bytes->size();
        *content = std::move(made);
        return kRcOk;
    }
    // Here the opened file itself is handed over, so the 32-bit size limit of Bytes does not
    // apply. It goes into the local `made`, so a failure leaves *content alone.
    const std::uint16_t result = OpenListedFile(*state_, object, &made.file);
    if (result != kRcOk) {
        return result;
    }
    made.size = object.size;
    *content = std::move(made);
    return kRcOk;
}

std::uint16_t ObjectStore::Thumb(ObjectHandle handle, SharedBytes *bytes) const
{
    const auto found = state_->objects.find(handle);
    if (found == state_->objects.end()) {
        return kRcInvalidObjectHandle;
    }
    if (!found->second.thumb) {
        return kRcNoThumbnailPresent;
    }
    *bytes = found->second.thumb;
    return kRcOk;
}

std::uint32_t ObjectStore::NextImageNumber() const
{
    return state_->next_image;
}

// Add calls this first, so both give the same refusals in the same order. It changes nothing.
std::uint16_t ObjectStore::Room(StorageId storage_id, std::uint64_t bytes) const
{
    const State &s = *state_;
    const StoredStorage *storage =
        s.FindStorage(storage_id == 0 ? s.storages.front().id : storage_id);
    if (storage == nullptr) {
        return kRcInvalidStorageId;
    }
    if (s.from_folder) {
        return kRcStoreReadOnly;
    }
    // `place` is filled by the first test below and read by the last, so their order matters. The
    // highest next_handle accepted is 0xFFFFFFFC, which can give out up to 0xFFFFFFFE. Taking the
    // smaller of used and capacity keeps the subtraction from wrapping: a capacity of 100 with 120
    // used leaves 0 free.
    DcfPlace place;
    // Up to two folders and the image: three handles, below 0xFFFFFFFF.
    if (!DcfPlaceOf(s.next_image, &place) || s.next_handle > 0xFFFFFFFFu - 3 ||
        bytes > storage->info.max_capacity - std::min(storage->used, storage->info.max_capacity) ||
        !WithinTheBounds(s, *storage, place)) {
        return kRcStoreFull;
    }
    return kRcOk;
}

// On an empty card the first image makes DCIM as 1, its folder as 2 and the image as 3, and
// new_folders is {1, 2}. The second image finds both folders and takes handle 4.
std::uint16_t ObjectStore::Add(StorageId storage_id, MadeImage image, AddedObjects *added)
{
    State &s = *state_;
    // Has to come before the JPEG is moved out of `image`, as does reading `size` below.
    const std::uint16_t room = Room(storage_id, image.jpeg.size());
    if (room != kRcOk) {
        return room;
    }
    StoredStorage *storage = s.FindStorage(storage_id == 0 ? s.storages.front().id : storage_id);
    DcfPlace place;
    // Room has just succeeded with the same number, so this result needs no check.
    DcfPlaceOf(s.next_image, &place);
    const std::uint64_t size = image.jpeg.size();

    // Everything new is made aside first and joined to the store by moving
    // nodes, which allocates nothing: memory that runs out leaves the store
    // as it was.
    const std::string when = PtpDateTime(image.capture_time);
    std::map<ObjectHandle, StoredObject> fresh;
    // Handles are counted in a local copy. The store's own counter moves on only after Join, so an
    // exception before that uses up no handle.
    ObjectHandle next = s.next_handle;
    AddedObjects made;
    made.storage = storage->id;
    // The folder named `name` under `parent` on this storage, made if missing.
    auto folder = [&](ObjectHandle parent, const std::string &name) {
        if (const ObjectHandle found = FolderNamed(s, storage->id, parent, name); found != 0) {
            return found;
        }
        for (const auto &[handle, object] : fresh) {
            if (object.info.parent_object == parent && object.info.filename == name) {
                return handle;
            }
        }
        StoredObject f;
        f.folder = true;
        f.info.storage_id = storage->id;
        f.info.parent_object = parent;
        f.info.object_format = kFormatAssociation;
        f.info.association_type = kAssociationGenericFolder;
        f.info.filename = name;
        f.info.capture_date = when;
        f.info.modification_date = when;
        const ObjectHandle handle = next++;
        fresh.emplace(handle, std::move(f));
        made.new_folders.push_back(handle);
        return handle;
    };
    // The order matters: the second call needs the first one's handle as parent, and new_folders
    // comes out parents first.
    const ObjectHandle dcim = folder(0, kDcfRootFolder);
    const ObjectHandle parent = folder(dcim, place.folder);

    StoredObject file;
    file.size = size;
    file.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(image.jpeg));
    file.thumb = std::make_shared<const std::vector<std::uint8_t>>(std::move(image.thumb_jpeg));
    ObjectInfoFields &info = file.info;
    info.storage_id = storage->id;
    info.object_format = kFormatExifJpeg;
    info.object_compressed_size = static_cast<std::uint32_t>(size);
    info.thumb_format = kFormatJfif;
    info.thumb_compressed_size = static_cast<std::uint32_t>(file.thumb->size());
    info.thumb_pix_width = image.thumb_width;
    info.thumb_pix_height = image.thumb_height;
    info.image_pix_width = image.width;
    info.image_pix_height = image.height;
    info.image_bit_depth = kImageBitDepth;
    info.parent_object = parent;
    info.filename = place.file;
    info.capture_date = when;
    info.modification_date = when;
    made.image = next++;
    fresh.emplace(made.image, std::move(file));

    s.Join(&fresh);
    // These steps only assign numbers and cannot fail, so once Join is done the whole addition
    // stands.
    s.next_handle = next;
    storage->used += size;
    s.largest_image = std::max(s.largest_image, size);
    // Delete does not take this back, so a deleted image's number and file name are not given out
    // again.
    s.next_image += 1;
    *added = std::move(made);
    return kRcOk;
}

std::uint16_t ObjectStore::Delete(ObjectHandle handle, std::uint16_t format,
                                  std::vector<ObjectHandle> *removed)
{
    State &s = *state_;
    std::set<ObjectHandle> doomed;
    if (handle == kAllObjects) {
        if (format != kAllFormats && !IsObjectFormatCode(format)) {
            return kRcInvalidCodeFormat;
        }
        // With a format, only objects of that format are named, but a matching folder still brings
        // its whole tree, whatever the formats inside.
        for (const auto &[h, object] : s.objects) {
            if (format == kAllFormats || object.info.object_format == format) {
                doomed.insert(h);
            }
        }
    } else {
        // The format is a filter for "every object" only.
        if (s.objects.count(handle) == 0) {
            return kRcInvalidObjectHandle;
        }
        doomed.insert(handle);
    }
    // A folder goes with everything under it; a folder already taken
    // brought its tree along.
    std::vector<ObjectHandle> named(doomed.begin(), doomed.end());
    doomed.clear();
    for (ObjectHandle h : named) {
        if (doomed.count(h) == 0) {
            const std::vector<ObjectHandle> tree = s.Subtree(h);
            doomed.insert(tree.begin(), tree.end());
        }
    }
    // Protected objects stay, and so do the folders that hold them.
    bool kept = false;
    // Gathered in a list first, because the next loop erases from `doomed`, which would upset this
    // iteration.
    std::vector<ObjectHandle> protected_objects;
    for (ObjectHandle h : doomed) {
        if (s.objects.at(h).info.protection_status != kProtectionNone) {
            protected_objects.push_back(h);
        }
    }
    for (ObjectHandle h : protected_objects) {
        kept = true;
        // Walks up from the protected object and spares each folder above it. With folders 1 and 2
        // over images 3 and 4, and 3 protected, this spares 3, 2 and 1, leaving only 4 to delete.
        // It may stop at the first handle not in `doomed`: the set holds whole subtrees, so the
        // folders above that one were either spared already or never included.
        for (ObjectHandle up = h; up != 0 && doomed.erase(up) != 0;) {
            up = s.objects.find(up)->second.info.parent_object;
        }
    }
    // Applies when the named object is itself protected, and returns before anything is erased. An
    // unprotected folder that merely holds protected objects goes on to a partial deletion.
    if (handle != kAllObjects && doomed.count(handle) == 0 &&
        s.objects.at(handle).info.protection_status != kProtectionNone) {
        return kRcObjectWriteProtected;
    }
    // The list is allocated before the first erase, and nothing in the loop allocates, so running
    // out of memory cannot leave the deletion half done.
    std::vector<ObjectHandle> gone(doomed.rbegin(), doomed.rend());
    for (ObjectHandle h : gone) {
        const StoredObject &object = s.objects.at(h);
        StoredStorage *storage = s.FindStorage(object.info.storage_id);
        // The size is taken off first, since `object` refers into the node that Erase destroys.
        storage->used -= std::min(storage->used, object.size);
        s.Erase(h);
    }
    *removed = std::move(gone);
    return kept ? kRcPartialDeletion : kRcOk;
}

}  // namespace ptpcam
}  // namespace camdata
