// DevicePropDesc datasets and property values, from the library's form to
// the wire's.
//
// The two forms differ only in strings (DataType 0xFFFF): the library writes
// a count byte and a 260-byte field, PTP clients read a PTP string. Every
// other value passes through byte for byte. A dataset is walked value by
// value with the bounded reader; one that does not parse exactly (a value
// running past the end, an unknown DataType or form, bytes left over) is
// refused rather than guessed at.
#ifndef CAMDATA_PTPCAM_CAMERA_PROPERTY_DATASET_H
#define CAMDATA_PTPCAM_CAMERA_PROPERTY_DATASET_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace camdata {
namespace ptpcam {

// Where one value stands in a dataset's wire form.
struct ValueSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The parts of a DevicePropDesc as clients read it: offsets from the start
// of the dataset's wire form.
struct DescLayout {
    std::uint16_t data_type = 0;
    std::uint8_t get_set = 0;
    std::uint8_t form = 0;
    ValueSpan factory_default;
    ValueSpan current;
    ValueSpan minimum;  // range form
    ValueSpan maximum;
    ValueSpan step;
    std::vector<ValueSpan> supported;  // enumeration form, in dataset order
};

// The dataset as clients read it, appended to *wire, and where its parts
// stand in those bytes into *layout (when given). False, *wire as it was,
// when `dataset` is not one whole DevicePropDesc.
bool DescToWire(const std::vector<std::uint8_t> &dataset, std::vector<std::uint8_t> *wire,
                DescLayout *layout = nullptr);

// Whether `size` bytes are exactly one value of `type` in the wire's form
// (a PTP string for DataType 0xFFFF).
bool IsWireValue(std::uint16_t type, const std::uint8_t *bytes, std::size_t size);

// The DataType of a dataset (bytes 2 and 3); false when it is too short.
bool DescDataType(const std::vector<std::uint8_t> &dataset, std::uint16_t *type);

// The CurrentValue of a library dataset in the wire's form, appended to *wire.
bool CurrentValueToWire(const std::vector<std::uint8_t> &dataset, std::vector<std::uint8_t> *wire);

// A bare value of `type` in the library's form, which must be exactly one
// value, in the wire's form, appended to *wire.
bool ValueToWire(std::uint16_t type, const std::vector<std::uint8_t> &value,
                 std::vector<std::uint8_t> *wire);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_PROPERTY_DATASET_H
