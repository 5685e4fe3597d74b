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
    StorageId storage = 0;
    ObjectHandle parent = 0;  // 0: at the root
    std::uint16_t format = 0;
    bool folder = false;
    std::string name;
    std::uint64_t size = 0;
    SharedBytes bytes;        // a made image's; null for a file on disk
    std::string path;         // a file on disk: where to read it
    SharedBytes thumb;        // null: none
    std::uint16_t thumb_format = 0;
    std::uint32_t thumb_width = 0;
    std::uint32_t thumb_height = 0;
    std::uint32_t image_width = 0;
    std::uint32_t image_height = 0;
    std::uint32_t bit_depth = 0;
    std::string capture_date;  // PTP DateTime strings
    std::string modification_date;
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
