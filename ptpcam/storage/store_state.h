// What an ObjectStore holds, shared by the files that make and read it
// (object_store.cpp, folder_source.cpp); not for users of the store.
#ifndef CAMDATA_PTPCAM_STORAGE_STORE_STATE_H
#define CAMDATA_PTPCAM_STORAGE_STORE_STATE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
    std::string path;        // a file on disk: where to read it
    SharedBytes thumb;       // null: none
};

struct StoredStorage {
    StorageId id = 0;
    StorageInfoFields info;   // the free space is worked out when asked
    std::uint64_t used = 0;   // bytes its objects hold
};

struct ObjectStore::State {
    bool from_folder = false;
    std::vector<StoredStorage> storages;
    std::map<ObjectHandle, StoredObject> objects;
    ObjectHandle next_handle = 1;
    std::uint32_t next_image = 1;
    std::uint64_t largest_image = 0;
    // The last file read from disk, so that a client reading one object in
    // parts (GetPartialObject) reads the disk once.
    mutable ObjectHandle cached = 0;
    mutable SharedBytes cached_bytes;

    StoredStorage *FindStorage(StorageId id);
    const StoredStorage *FindStorage(StorageId id) const;
};

// Reads a listed file from disk, as it is now: GeneralError when it cannot
// be opened as a regular file or no longer has its listed size.
std::uint16_t ReadListedFile(const StoredObject &object, SharedBytes *bytes);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_STORE_STATE_H
