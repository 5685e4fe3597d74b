// Whether a recorded dataset is one whole dataset of its kind in PTP's wire
// form: every count and length inside it is walked with the bounded reader,
// and one that runs past the end, or bytes left over after the last field,
// make the dataset's lengths lie. Each check answers "" for a sound dataset
// and otherwise what is wrong, in a few words.
#ifndef CAMDATA_PTPCAM_RECORDING_DATASET_CHECKS_H
#define CAMDATA_PTPCAM_RECORDING_DATASET_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

std::string CheckDeviceInfo(const std::vector<std::uint8_t> &dataset);
// A DevicePropDesc of property `code` (its first field must say so).
std::string CheckPropDesc(std::uint16_t code, const std::vector<std::uint8_t> &dataset);
// A bare value of DataType `type`.
std::string CheckPropValue(std::uint16_t type, const std::vector<std::uint8_t> &value);
std::string CheckStorageInfo(const std::vector<std::uint8_t> &dataset);
std::string CheckObjectInfo(const std::vector<std::uint8_t> &dataset);

// Fields a replay reads: DataType of a sound DevicePropDesc; the
// ObjectCompressedSize and ThumbCompressedSize of a sound ObjectInfo.
std::uint16_t PropDescDataType(const std::vector<std::uint8_t> &dataset);
std::uint32_t ObjectInfoSize(const std::vector<std::uint8_t> &dataset);
std::uint32_t ObjectInfoThumbSize(const std::vector<std::uint8_t> &dataset);
std::uint16_t ObjectInfoFormat(const std::vector<std::uint8_t> &dataset);
std::uint32_t ObjectInfoStorage(const std::vector<std::uint8_t> &dataset);
// The Filename of a sound ObjectInfo (UTF-8); "" for any other.
std::string ObjectInfoFilename(const std::vector<std::uint8_t> &dataset);
// The Manufacturer and Model of a sound DeviceInfo (UTF-8); false, with
// nothing stored, for any other.
bool DeviceInfoMaker(const std::vector<std::uint8_t> &dataset, std::string *manufacturer,
                     std::string *model);

// The codes of a sound DeviceInfo's OperationsSupported and
// DevicePropertiesSupported; empty for any other.
std::vector<std::uint16_t> DeviceInfoOperations(const std::vector<std::uint8_t> &dataset);
std::vector<std::uint16_t> DeviceInfoProperties(const std::vector<std::uint8_t> &dataset);
// Where the parts of a sound DevicePropDesc stand in its bytes.
struct PropDescParts {
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::uint16_t data_type = 0;
    std::uint8_t get_set = 0;
    std::uint8_t form = 0;  // 0 none, 1 range, 2 enumeration
    Span factory_default;
    Span current;
    Span minimum;  // range
    Span maximum;
    Span step;
    std::vector<Span> supported;  // enumeration, in dataset order
};
// False for a dataset that CheckPropDesc refuses.
bool ReadPropDescParts(const std::vector<std::uint8_t> &dataset, PropDescParts *parts);

// A 32-bit array (StorageIDs, ObjectHandles); false when it is not one.
bool ReadU32Array(const std::vector<std::uint8_t> &dataset, std::vector<std::uint32_t> *values);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_DATASET_CHECKS_H
