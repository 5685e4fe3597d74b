// The two datasets that describe storage: StorageInfo (one storage) and
// ObjectInfo (one object), in the field order ISO 15740 gives them, through
// the one wire writer.
#ifndef CAMDATA_PTPCAM_STORAGE_DATASETS_H
#define CAMDATA_PTPCAM_STORAGE_DATASETS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

enum StorageType : std::uint16_t {
    kStorageFixedRom = 0x0001,
    kStorageRemovableRom = 0x0002,
    kStorageFixedRam = 0x0003,
    kStorageRemovableRam = 0x0004,
};

enum FilesystemType : std::uint16_t {
    kFilesystemGenericFlat = 0x0001,
    kFilesystemGenericHierarchical = 0x0002,
    kFilesystemDcf = 0x0003,
};

enum AccessCapability : std::uint16_t {
    kAccessReadWrite = 0x0000,
    kAccessReadOnly = 0x0001,
    kAccessReadOnlyWithDeletion = 0x0002,
};

struct StorageInfoFields {
    std::uint16_t storage_type = kStorageRemovableRam;
    std::uint16_t filesystem_type = kFilesystemDcf;
    std::uint16_t access_capability = kAccessReadWrite;
    std::uint64_t max_capacity = 0;
    std::uint64_t free_space_in_bytes = 0;
    std::uint32_t free_space_in_images = 0;
    std::string storage_description;
    std::string volume_label;
};

struct ObjectInfoFields {
    std::uint32_t storage_id = 0;
    std::uint16_t object_format = 0;
    std::uint16_t protection_status = 0;     // 0: no protection
    std::uint32_t object_compressed_size = 0;
    std::uint16_t thumb_format = 0;          // 0: no thumbnail
    std::uint32_t thumb_compressed_size = 0;
    std::uint32_t thumb_pix_width = 0;
    std::uint32_t thumb_pix_height = 0;
    std::uint32_t image_pix_width = 0;
    std::uint32_t image_pix_height = 0;
    std::uint32_t image_bit_depth = 0;
    std::uint32_t parent_object = 0;         // 0: at the storage's root
    std::uint16_t association_type = 0;
    std::uint32_t association_desc = 0;
    std::uint32_t sequence_number = 0;
    std::string filename;
    std::string capture_date;                // "YYYYMMDDThhmmss", or empty
    std::string modification_date;
    std::string keywords;
};

// The texts go out as PTP strings (ptp_string.h: UTF-8 where valid, else
// one byte a character; at most 254 characters).
std::vector<std::uint8_t> BuildStorageInfo(const StorageInfoFields &fields);
std::vector<std::uint8_t> BuildObjectInfo(const ObjectInfoFields &fields);

// The most bytes an ObjectInfo dataset takes: its fixed fields and four
// strings of the longest PTP form.
constexpr std::size_t kMaxObjectInfoBytes = 52 + 4 * (1 + 255 * 2);

// Reads an ObjectInfo dataset a host sent (SendObjectInfo): exactly one,
// nothing after it, its strings well formed. False, storing nothing, for
// any other bytes.
bool ParseObjectInfo(const std::vector<std::uint8_t> &bytes, ObjectInfoFields *fields);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_DATASETS_H
