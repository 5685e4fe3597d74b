// What an ObjectStore holds, shared by the files that make and read it
// (object_store.cpp, folder_source.cpp); not for users of the store.
#ifndef CAMDATA_PTPCAM_STORAGE_STORE_STATE_H
#define CAMDATA_PTPCAM_STORAGE_STORE_STATE_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/storage/beneath_open.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {

struct StoredObject {
    // What ObjectInfo says of it: its storage, format, parent, name, sizes,
    // dimensions and dates.
    ObjectInfoFields info;
    bool folder = false;
    std::uint64_t size = 0;  // ObjectCompressedSize stops at 0xFFFFFFFF
    SharedBytes bytes;       // a made image's; null for a file on disk
    std::string path;        // a file on disk: where it was found
    SharedBytes thumb;       // null: none
    // A file on disk: the file that is read, beneath the store's folder,
    // and which file that was when it was listed. For a listed link,
    // `link` is the link's own path and `link_target` what it said then.
    std::string relative;
    std::string link;
    std::string link_target;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t entries = 0;  // a folder: the objects directly in it
};

struct StoredStorage {
    StorageId id = 0;
    StorageInfoFields info;   // the free space is worked out when asked
    std::uint64_t used = 0;   // bytes its objects hold, and the filler
    std::uint64_t filler = 0; // bytes taken by no object (Fill), until a format
    std::uint64_t count = 0;  // objects on it
    std::uint64_t root_entries = 0;  // objects directly at its root
};

// (parent, handle) of every object, the parent 0 for a storage's root: a
// folder's entries are one ordered range, found without a scan of the
// whole store.
using ChildIndex = std::set<std::pair<ObjectHandle, ObjectHandle>>;

struct ObjectStore::State {
    bool from_folder = false;
    std::vector<StoredStorage> storages;
    std::map<ObjectHandle, StoredObject> objects;
    ChildIndex children;
    ObjectHandle next_handle = 1;
    std::uint32_t next_image = 1;
    std::uint64_t largest_image = 0;
    // A folder store: its folder, opened once at the start; every file is
    // opened beneath it.
    std::shared_ptr<const Descriptor> root;

    StoredStorage *FindStorage(StorageId id);
    const StoredStorage *FindStorage(StorageId id) const;

    // The handles directly in `parent` (0: a root, of any storage), ascending.
    std::vector<ObjectHandle> ChildrenOf(ObjectHandle parent) const;
    // How many objects stand directly in `parent` on `storage`.
    std::uint64_t EntriesIn(StorageId storage, ObjectHandle parent) const;
    // How many folders stand above `handle` (0 for an object at a root,
    // and for the root itself, handle 0).
    std::uint32_t DepthOf(ObjectHandle handle) const;
    // `handle` and everything under it, each folder before what it holds;
    // *height (if asked) gets how many folder levels the tree spans below
    // `handle` (0 for a file or an empty folder).
    std::vector<ObjectHandle> Subtree(ObjectHandle handle, std::uint32_t *height = nullptr) const;

    // Adds the objects of *fresh (emptied). What allocates is done first,
    // and then nodes are moved, so memory that runs out leaves the store
    // as it was. Each object's storage must be one of the store's.
    void Join(std::map<ObjectHandle, StoredObject> *fresh);
    // Takes `handle` out (its entries must have gone first); its bytes
    // stay counted as used: the caller frees them.
    void Erase(ObjectHandle handle);
    // Moves `handle` into `parent` on `storage` (the storage of what it
    // holds is the caller's to set, and so are the storages' counts);
    // allocates nothing.
    void Reparent(ObjectHandle handle, StorageId storage, ObjectHandle parent);

private:
    // Counts one entry more (`change` +1) or less (-1) in `parent` on
    // `storage`.
    void Entered(ObjectHandle parent, StorageId storage, int change);
};

// Opens a listed file as it is now, to be read as it goes out: GeneralError
// when it cannot be opened beneath the store's folder without following a
// link, is no longer the file that was listed (device, inode and change
// time) or a
// regular file, no longer has its listed size, or (a listed link) the link
// no longer says what it said.
std::uint16_t OpenListedFile(const ObjectStore::State &state, const StoredObject &object,
                             std::shared_ptr<DataSource> *file);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_STORE_STATE_H
