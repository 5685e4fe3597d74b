// The writes a host makes to a memory card: objects it sends, formatting,
// protection, moving and copying; and the card filled by something no host
// sees (Fill). Each checks everything first and then
// changes the store in steps that cannot fail, so a refusal leaves the
// store as it was.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/storage/store_state.h"

namespace camdata {
namespace ptpcam {
namespace {

// Handles left below 0xFFFFFFFF, which is never a handle.
std::uint64_t HandlesLeft(const ObjectStore::State &s)
{
    // With next_handle at 0xFFFFFFFE one handle is left; at 0xFFFFFFFF there are none. Handles are
    // given out upwards from next_handle.
    return 0xFFFFFFFFull - s.next_handle;
}

std::uint64_t FreeBytes(const StoredStorage &storage)
{
    // Capping used at the capacity gives 0 for an overfull card, where the unsigned subtraction
    // would otherwise wrap to a huge number.
    return storage.info.max_capacity - std::min(storage.used, storage.info.max_capacity);
}

// A name a folder can hold: not empty, not "." or "..", no path separator
// and no control character, C0, DEL or C1 (U+0080 to U+009F, in UTF-8 the
// byte 0xC2 and then 0x80 to 0x9F).
bool IsFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto u = static_cast<unsigned char>(name[i]);
        if (u < 0x20 || u == 0x7F || u == '/' || u == '\\') {
            return false;
        }
        // The second byte is tested only after 0xC2, because 0x80 to 0x9F also occur inside
        // ordinary characters: 0xC2 0x85 is refused, while 0xC3 0x89 passes.
        if (u == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return false;
            }
        }
    }
    return true;
}

// Whether `count` more objects fit the card's bounds in `parent` on
// `storage`, the deepest of them `height` folders below the first: kRcOk,
// StoreFull (the card or the folder holds as many as it can) or
// AccessDenied (deeper than a card's folders go).
std::uint16_t WithinBounds(const ObjectStore::State &s, const StoredStorage &storage,
                           ObjectHandle parent, std::uint64_t count, std::uint32_t height)
{
    // The card's bound counts the whole tree, but the folder gains just one direct entry, the top
    // of the tree, however many objects come with it.
    if (storage.count + count > kMostObjectsPerCard ||
        s.EntriesIn(storage.id, parent) + 1 > kMostEntriesPerFolder) {
        return kRcStoreFull;
    }
    // An object in the root has depth 0, and one in a folder is a level deeper than that folder. A
    // tree of height 2 put into a folder at depth 3 therefore reaches 4 + 2 = 6.
    const std::uint32_t depth = parent == 0 ? 0 : s.DepthOf(parent) + 1;
    if (depth + height > kMostFolderDepth) {
        return kRcAccessDenied;
    }
    return kRcOk;
}

std::uint64_t BytesOf(const ObjectStore::State &s, const std::vector<ObjectHandle> &tree)
{
    std::uint64_t total = 0;
    for (ObjectHandle h : tree) {
        total += s.objects.at(h).size;
    }
    return total;
}

// Where an object is to go. Resolve fills both fields only when it answers kRcOk; storage points
// at the store's own record, so changes to its counters take effect at once.
struct Destination {
    StoredStorage *storage = nullptr;
    ObjectHandle parent = 0;  // 0: the root
};

// The storage and folder a destination names (see object_store.h).
std::uint16_t Resolve(ObjectStore::State &s, StorageId storage_id, ObjectHandle parent,
                      Destination *out)
{
    if (s.from_folder) {
        return kRcStoreReadOnly;
    }
    // Both ways of naming the root become 0 here, so the code after this has one value to test.
    if (parent == kRootParent) {
        parent = 0;
    }
    StorageId wanted = storage_id;
    if (parent != 0) {
        const auto found = s.objects.find(parent);
        if (found == s.objects.end() || !found->second.folder ||
            (storage_id != 0 && found->second.info.storage_id != storage_id)) {
            // An unknown storage is the first thing wrong.
            return storage_id != 0 && s.FindStorage(storage_id) == nullptr
                       ? std::uint16_t{kRcInvalidStorageId}
                       : std::uint16_t{kRcInvalidParentObject};
        }
        // The folder decides the storage, which lets a host name a parent and leave the storage at
        // 0.
        wanted = found->second.info.storage_id;
    }
    // With neither a storage nor a folder named, the first storage is taken; this relies on the
    // list not being empty.
    StoredStorage *storage = s.FindStorage(wanted == 0 ? s.storages.front().id : wanted);
    if (storage == nullptr) {
        return kRcInvalidStorageId;
    }
    out->storage = storage;
    out->parent = parent;
    return kRcOk;
}

// Whether `folder` is `handle` or stands below it.
bool IsWithin(const ObjectStore::State &s, ObjectHandle folder, ObjectHandle handle)
{
    // The climb starts at the folder itself, so an object counts as within itself, and it ends at
    // parent 0. It needs a parent chain without loops.
    for (ObjectHandle up = folder; up != 0; up = s.objects.at(up).info.parent_object) {
        if (up == handle) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint16_t ObjectStore::CheckUpload(StorageId storage_id, ObjectHandle parent,
                                       const ObjectInfoFields &info) const
{
    State &s = *state_;
    Destination to;
    const std::uint16_t where = Resolve(s, storage_id, parent, &to);
    if (where != kRcOk) {
        return where;
    }
    if (!IsObjectFormatCode(info.object_format)) {
        return kRcInvalidObjectFormatCode;
    }
    if (!IsFileName(info.filename)) {
        return kRcInvalidParameter;
    }
    const bool folder = info.object_format == kFormatAssociation;
    // 0xFFFFFFFF says "4 GiB or more", which no card of the camera holds.
    const std::uint64_t size = folder ? 0 : info.object_compressed_size;
    // A file of exactly the free size fits. The 0xFFFFFFFF test reads the announced field, not
    // size, so it applies to a folder as well.
    if (size > FreeBytes(*to.storage) || info.object_compressed_size == 0xFFFFFFFFu ||
        HandlesLeft(s) < 1) {
        return kRcStoreFull;
    }
    return WithinBounds(s, *to.storage, to.parent, 1, 0);
}

std::uint16_t ObjectStore::PlanUpload(StorageId storage_id, ObjectHandle parent,
                                      const ObjectInfoFields &info, UploadPlan *plan)
{
    // The check is repeated here, so a caller need not have called CheckUpload first. The second
    // Resolve below sees the same state and cannot answer differently, which is why its result is
    // not looked at.
    const std::uint16_t refusal = CheckUpload(storage_id, parent, info);
    if (refusal != kRcOk) {
        return refusal;
    }
    State &s = *state_;
    Destination to;
    Resolve(s, storage_id, parent, &to);
    const bool folder = info.object_format == kFormatAssociation;

    UploadPlan made;
    made.storage = to.storage->id;
    made.parent = to.parent;
    made.handle = s.next_handle;
    made.info = info;
    made.info.storage_id = made.storage;
    made.info.parent_object = made.parent;
    if (folder) {
        StoredObject object;
        object.folder = true;
        object.info = made.info;
        // The stored folder holds no bytes whatever size the host announced; the plan keeps the
        // announced fields.
        object.info.object_compressed_size = 0;
        object.info.association_type = kAssociationGenericFolder;
        // The folder is built in a map of its own, so an allocation that fails does so before the
        // store or next_handle has changed.
        std::map<ObjectHandle, StoredObject> fresh;
        fresh.emplace(made.handle, std::move(object));
        s.Join(&fresh);
        made.made = true;
    }
    // This reserves the handle for a file as well, although no object exists yet. A plan that is
    // dropped does not give its number back.
    s.next_handle += 1;
    *plan = std::move(made);
    return kRcOk;
}

std::uint16_t ObjectStore::AddUpload(const UploadPlan &plan, std::vector<std::uint8_t> bytes)
{
    State &s = *state_;
    // A usable plan has a handle below next_handle that no object holds yet. Sending the same plan
    // twice fails here, because the first send put the handle into objects.
    if (plan.made || s.objects.count(plan.handle) != 0 || plan.handle == 0 ||
        plan.handle >= s.next_handle) {
        return kRcInvalidObjectHandle;
    }
    if (bytes.size() != plan.info.object_compressed_size) {
        return kRcIncompleteTransfer;
    }
    Destination to;
    // The card may have changed since the plan was made, for instance by a format that removed the
    // folder, so the destination is resolved again. A storage that has gone is reported as an
    // invalid parent.
    const std::uint16_t where = Resolve(s, plan.storage, plan.parent, &to);
    if (where != kRcOk) {
        return where == kRcInvalidStorageId ? std::uint16_t{kRcInvalidParentObject} : where;
    }
    // Planning a file takes no space on the card, so other objects may have used it up in the
    // meantime; free space and bounds are both tested again.
    if (bytes.size() > FreeBytes(*to.storage)) {
        return kRcStoreFull;
    }
    const std::uint16_t bounds = WithinBounds(s, *to.storage, to.parent, 1, 0);
    if (bounds != kRcOk) {
        return bounds;
    }
    std::map<ObjectHandle, StoredObject> fresh;
    StoredObject &object = fresh[plan.handle];
    object.info = plan.info;
    // The size must be read before the next statement moves the bytes away.
    object.size = bytes.size();
    object.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    s.Join(&fresh);
    to.storage->used += plan.info.object_compressed_size;
    return kRcOk;
}

std::uint16_t ObjectStore::Format(StorageId storage_id, std::vector<ObjectHandle> *removed)
{
    State &s = *state_;
    StoredStorage *storage = s.FindStorage(storage_id);
    if (storage == nullptr) {
        return kRcInvalidStorageId;
    }
    if (s.from_folder) {
        return kRcStoreReadOnly;
    }
    std::vector<ObjectHandle> gone;
    // ChildrenOf(0) covers the roots of every storage, hence the filter on storage_id.
    for (ObjectHandle h : s.ChildrenOf(0)) {
        if (s.objects.at(h).info.storage_id == storage_id) {
            const std::vector<ObjectHandle> tree = s.Subtree(h);
            // Subtree lists a folder before its contents, so the reversed order erases and reports
            // contents first: 5, 6, 7 becomes 7, 6, 5.
            gone.insert(gone.end(), tree.rbegin(), tree.rend());
        }
    }
    // Erasing starts only once the list is complete, so no walk over the tree meets a store that
    // is changing.
    for (ObjectHandle h : gone) {
        s.Erase(h);
    }
    storage->used = 0;
    // The filler goes too, so a formatted card is entirely free even after Fill.
    storage->filler = 0;
    storage->count = 0;
    storage->root_entries = 0;
    *removed = std::move(gone);
    return kRcOk;
}

std::uint16_t ObjectStore::Fill(StorageId storage_id, std::uint64_t free, std::uint64_t *most)
{
    State &s = *state_;
    StoredStorage *storage = s.FindStorage(storage_id);
    if (storage == nullptr) {
        return kRcInvalidStorageId;
    }
    if (s.from_folder) {
        return kRcStoreReadOnly;
    }
    // used includes the filler of an earlier Fill, which is taken off first so that a new call
    // replaces it instead of adding to it. With capacity 1000, used 700 and filler 200, objects
    // take 500 and 500 are left; asking for 100 free sets filler to 400 and used to 900.
    const std::uint64_t objects = storage->used - std::min(storage->filler, storage->used);
    const std::uint64_t left =
        storage->info.max_capacity - std::min(objects, storage->info.max_capacity);
    // Fill cannot free space that objects take. Only this refusal writes *most, the largest value
    // that would have been accepted.
    if (free > left) {
        *most = left;
        return kRcInvalidParameter;
    }
    storage->filler = left - free;
    storage->used = objects + storage->filler;
    return kRcOk;
}

std::uint16_t ObjectStore::Protect(ObjectHandle handle, std::uint16_t status)
{
    State &s = *state_;
    const auto found = s.objects.find(handle);
    if (found == s.objects.end()) {
        return kRcInvalidObjectHandle;
    }
    if (s.from_folder) {
        return kRcStoreReadOnly;
    }
    if (status != kProtectionNone && status != kProtectionReadOnly) {
        return kRcInvalidParameter;
    }
    found->second.info.protection_status = status;
    return kRcOk;
}

std::uint16_t ObjectStore::Move(ObjectHandle handle, StorageId storage_id, ObjectHandle parent)
{
    State &s = *state_;
    const auto found = s.objects.find(handle);
    if (found == s.objects.end()) {
        return kRcInvalidObjectHandle;
    }
    Destination to;
    const std::uint16_t where = Resolve(s, storage_id, parent, &to);
    if (where != kRcOk) {
        return where;
    }
    if (found->second.info.protection_status != kProtectionNone) {
        return kRcObjectWriteProtected;
    }
    // Moving a folder into itself or below itself would close a loop of parents, and the climb in
    // IsWithin would never end.
    if (to.parent != 0 && IsWithin(s, to.parent, handle)) {
        return kRcInvalidParentObject;
    }
    std::uint32_t height = 0;
    const std::vector<ObjectHandle> tree = s.Subtree(handle, &height);
    StoredStorage *from = s.FindStorage(found->second.info.storage_id);
    const std::uint64_t bytes = BytesOf(s, tree);
    // Within one storage the bytes are already counted, so free space matters only when the object
    // changes storage.
    if (from != to.storage && bytes > FreeBytes(*to.storage)) {
        return kRcStoreFull;
    }
    // A move to the place the object already has skips the bounds; a full folder would otherwise
    // refuse an object it already holds. Within one storage the count passed is 0, as the card
    // gains no objects.
    if (found->second.info.parent_object != to.parent || from != to.storage) {
        const std::uint16_t bounds =
            WithinBounds(s, *to.storage, to.parent, from != to.storage ? tree.size() : 0, height);
        if (bounds != kRcOk) {
            return bounds;
        }
    }
    s.Reparent(handle, to.storage->id, to.parent);
    if (from != to.storage) {
        // The contents keep their handles and parents, and only their storage changes. Bytes and
        // object counts then pass from one storage to the other, capped so that the old storage's
        // counters cannot wrap below 0.
        for (ObjectHandle h : tree) {
            s.objects.at(h).info.storage_id = to.storage->id;
        }
        from->used -= std::min(from->used, bytes);
        to.storage->used += bytes;
        from->count -= std::min<std::uint64_t>(from->count, tree.size());
        to.storage->count += tree.size();
    }
    return kRcOk;
}

std::uint16_t ObjectStore::Copy(ObjectHandle handle, StorageId storage_id, ObjectHandle parent,
                                std::vector<ObjectHandle> *made)
{
    State &s = *state_;
    if (s.objects.count(handle) == 0) {
        return kRcInvalidObjectHandle;
    }
    Destination to;
    const std::uint16_t where = Resolve(s, storage_id, parent, &to);
    if (where != kRcOk) {
        return where;
    }
    if (to.parent != 0 && IsWithin(s, to.parent, handle)) {
        return kRcInvalidParentObject;
    }
    std::uint32_t height = 0;
    const std::vector<ObjectHandle> tree = s.Subtree(handle, &height);
    // Copies share their bytes in memory but take full space on the card, and each object of the
    // tree needs a new handle.
    if (BytesOf(s, tree) > FreeBytes(*to.storage) || HandlesLeft(s) < tree.size()) {
        return kRcStoreFull;
    }
    const std::uint16_t bounds = WithinBounds(s, *to.storage, to.parent, tree.size(), height);
    if (bounds != kRcOk) {
        return bounds;
    }
    // The copies are made aside and joined by moving nodes (which
    // allocates nothing); the bytes are shared, as they never change.
    std::map<ObjectHandle, ObjectHandle> copy_of;
    std::map<ObjectHandle, StoredObject> fresh;
    std::vector<ObjectHandle> handles;
    ObjectHandle next = s.next_handle;
    for (ObjectHandle h : tree) {
        StoredObject object = s.objects.at(h);
        object.info.storage_id = to.storage->id;
        // This relies on Subtree listing a folder before its contents, so that the parent's copy
        // is already in the map. With folder 5 holding 6 and next at 20, 5 becomes 20 and 6
        // becomes 21 with parent 20.
        object.info.parent_object = h == handle ? to.parent : copy_of.at(object.info.parent_object);
        copy_of[h] = next;
        handles.push_back(next);
        fresh.emplace(next++, std::move(object));
    }
    std::uint64_t bytes = 0;
    // The sizes are added up before Join moves the nodes out of fresh.
    for (const auto &entry : fresh) {
        bytes += entry.second.size;
    }
    s.Join(&fresh);
    // Numbering ran on a local counter until now, so a failure while the copies were being built
    // uses up no handles.
    s.next_handle = next;
    to.storage->used += bytes;
    *made = std::move(handles);
    return kRcOk;
}

}  // namespace ptpcam
}  // namespace camdata
