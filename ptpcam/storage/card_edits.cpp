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
    return 0xFFFFFFFFull - s.next_handle;
}

std::uint64_t FreeBytes(const StoredStorage &storage)
{
    return storage.info.max_capacity - std::min(storage.used, storage.info.max_capacity);
}

// A name a folder can hold: not empty, not "." or "..", no path separator
// and no control character.
bool IsFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '/' || c == '\\';
    });
}

// `handle` and everything under it, each folder before what it holds. A
// moved object may have a smaller handle than its new folder, so the walk
// follows parents, not handle order.
std::vector<ObjectHandle> Subtree(const ObjectStore::State &s, ObjectHandle handle)
{
    std::vector<ObjectHandle> tree = {handle};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto &[h, object] : s.objects) {
            if (object.info.parent_object == tree[i]) {
                tree.push_back(h);
            }
        }
    }
    return tree;
}

std::uint64_t BytesOf(const ObjectStore::State &s, const std::vector<ObjectHandle> &tree)
{
    std::uint64_t total = 0;
    for (ObjectHandle h : tree) {
        total += s.objects.at(h).size;
    }
    return total;
}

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
        wanted = found->second.info.storage_id;
    }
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
    for (ObjectHandle up = folder; up != 0; up = s.objects.at(up).info.parent_object) {
        if (up == handle) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint16_t ObjectStore::PlanUpload(StorageId storage_id, ObjectHandle parent,
                                      const ObjectInfoFields &info, UploadPlan *plan)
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
    if (size > FreeBytes(*to.storage) || info.object_compressed_size == 0xFFFFFFFFu ||
        HandlesLeft(s) < 1) {
        return kRcStoreFull;
    }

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
        object.info.object_compressed_size = 0;
        object.info.association_type = kAssociationGenericFolder;
        s.objects.emplace(made.handle, std::move(object));
        made.made = true;
    }
    s.next_handle += 1;
    *plan = std::move(made);
    return kRcOk;
}

std::uint16_t ObjectStore::AddUpload(const UploadPlan &plan, std::vector<std::uint8_t> bytes)
{
    State &s = *state_;
    if (plan.made || s.objects.count(plan.handle) != 0 || plan.handle == 0 ||
        plan.handle >= s.next_handle) {
        return kRcInvalidObjectHandle;
    }
    if (bytes.size() != plan.info.object_compressed_size) {
        return kRcIncompleteTransfer;
    }
    Destination to;
    const std::uint16_t where = Resolve(s, plan.storage, plan.parent, &to);
    if (where != kRcOk) {
        return where == kRcInvalidStorageId ? std::uint16_t{kRcInvalidParentObject} : where;
    }
    if (bytes.size() > FreeBytes(*to.storage)) {
        return kRcStoreFull;
    }
    StoredObject object;
    object.info = plan.info;
    object.size = bytes.size();
    object.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    s.objects.emplace(plan.handle, std::move(object));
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
    for (const auto &[h, object] : s.objects) {
        if (object.info.storage_id == storage_id && object.info.parent_object == 0) {
            const std::vector<ObjectHandle> tree = Subtree(s, h);
            gone.insert(gone.end(), tree.rbegin(), tree.rend());
        }
    }
    for (ObjectHandle h : gone) {
        s.objects.erase(h);
    }
    storage->used = 0;
    storage->filler = 0;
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
    const std::uint64_t objects = storage->used - std::min(storage->filler, storage->used);
    const std::uint64_t left =
        storage->info.max_capacity - std::min(objects, storage->info.max_capacity);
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
    if (to.parent != 0 && IsWithin(s, to.parent, handle)) {
        return kRcInvalidParentObject;
    }
    const std::vector<ObjectHandle> tree = Subtree(s, handle);
    StoredStorage *from = s.FindStorage(found->second.info.storage_id);
    const std::uint64_t bytes = BytesOf(s, tree);
    if (from != to.storage && bytes > FreeBytes(*to.storage)) {
        return kRcStoreFull;
    }
    found->second.info.parent_object = to.parent;
    if (from != to.storage) {
        for (ObjectHandle h : tree) {
            s.objects.at(h).info.storage_id = to.storage->id;
        }
        from->used -= std::min(from->used, bytes);
        to.storage->used += bytes;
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
    const std::vector<ObjectHandle> tree = Subtree(s, handle);
    if (BytesOf(s, tree) > FreeBytes(*to.storage) || HandlesLeft(s) < tree.size()) {
        return kRcStoreFull;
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
        object.info.parent_object = h == handle ? to.parent : copy_of.at(object.info.parent_object);
        copy_of[h] = next;
        handles.push_back(next);
        fresh.emplace(next++, std::move(object));
    }
    std::uint64_t bytes = 0;
    for (const auto &entry : fresh) {
        bytes += entry.second.size;
    }
    s.objects.merge(fresh);
    s.next_handle = next;
    to.storage->used += bytes;
    *made = std::move(handles);
    return kRcOk;
}

}  // namespace ptpcam
}  // namespace camdata
