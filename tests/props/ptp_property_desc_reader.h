// A reader of PTP DevicePropDesc datasets for the tests, written from the
// dataset layout of ISO 15740 and sharing no code with the library's writer:
//
//   DevicePropertyCode u16, DataType u16, GetSet u8,
//   FactoryDefaultValue, CurrentValue (each in the DataType's encoding),
//   FormFlag u8, then for FormFlag 0x01 MinimumValue, MaximumValue, StepSize
//   and for FormFlag 0x02 NumberOfValues u16 and that many values.
//
// Integers are little-endian; an array is a u32 element count and the
// elements. The string type (0xFFFF) is read in this library's own form: a
// count byte (characters plus one) and a 260-byte field holding the
// characters, the NUL and zeros to the end of the field.
#ifndef CAMDATA_TESTS_PROPS_PTP_PROPERTY_DESC_READER_H
#define CAMDATA_TESTS_PROPS_PTP_PROPERTY_DESC_READER_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace ptp {

// One value of any datatype: a number, an array of numbers or a string.
struct PropValue {
    enum class Kind { kNumber, kArray, kString };
    Kind kind = Kind::kNumber;
    std::uint64_t number = 0;
    std::vector<std::uint64_t> array;
    std::string text;

    static PropValue Number(std::uint64_t value);
    static PropValue Array(std::vector<std::uint64_t> elements);
    static PropValue String(std::string value);
    friend bool operator==(const PropValue &a, const PropValue &b);
    friend bool operator!=(const PropValue &a, const PropValue &b) { return !(a == b); }
};
std::ostream &operator<<(std::ostream &out, const PropValue &value);

struct PropDesc {
    std::uint16_t code = 0;
    std::uint16_t dataType = 0;
    std::uint8_t getSet = 0;
    PropValue factoryDefault;
    PropValue current;
    std::uint8_t formFlag = 0;
    PropValue minimum, maximum, step;  // range form
    std::vector<PropValue> supported;  // enumeration form
};
bool operator==(const PropDesc &a, const PropDesc &b);
std::ostream &operator<<(std::ostream &out, const PropDesc &desc);

// What went wrong, or kOk.
enum class ReadStatus {
    kOk,
    kTruncated,        // the bytes end inside a field
    kTrailingBytes,    // bytes are left after the dataset
    kUnknownDataType,  // a DataType that the standard does not define
    kUnknownForm,      // a FormFlag other than 0, 1, 2
    kBadString,        // count byte, NUL or padding of the string form wrong
};
const char *ReadStatusName(ReadStatus status);

// Reads a whole dataset that must fill `size` bytes exactly.
ReadStatus ReadPropDesc(const std::uint8_t *bytes, std::size_t size, PropDesc &desc);

// Reads one bare value of `dataType` that must fill `size` bytes exactly.
ReadStatus ReadPropValue(const std::uint8_t *bytes, std::size_t size, std::uint16_t dataType,
                         PropValue &value);

// The PTP name of a datatype ("UINT16"), or "?".
const char *DataTypeName(std::uint16_t dataType);

}  // namespace ptp

#endif  // CAMDATA_TESTS_PROPS_PTP_PROPERTY_DESC_READER_H
