// PTP property values (ISO 15740 DataType codes) as the library encodes them:
// integers of 8 to 128 bits, arrays of them with a 32-bit element count, and
// the library's own string form (DataType 0xFFFF): a count byte (characters
// plus one for the NUL) and a 260-byte field of 8-bit characters.
#ifndef CAMDATA_TOOLS_ANSWERS_PTP_VALUE_H
#define CAMDATA_TOOLS_ANSWERS_PTP_VALUE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/answers/byte_reader.h"
#include "tools/text/json_writer.h"

namespace camdata::tool {

constexpr std::uint16_t kDataTypeString = 0xFFFF;
constexpr std::size_t kStringFieldBytes = 260;

// "UINT8", "AUINT32", "STR", ...; null for a code that is not a PTP DataType.
const char *DataTypeName(std::uint16_t data_type);

struct PtpValue {
    enum class Kind { kInteger, kWide, kArray, kString };
    Kind kind = Kind::kInteger;
    std::uint16_t data_type = 0;
    bool is_signed = false;
    std::size_t width = 0;           // bytes of one integer
    std::uint64_t bits = 0;          // kInteger: the bytes as read
    std::vector<std::uint8_t> wide;  // kWide: 16 bytes, little-endian
    std::vector<PtpValue> elements;  // kArray
    std::uint8_t count_byte = 0;     // kString
    std::string text;                // kString: up to the NUL
    bool terminated = false;         // kString: the field holds a NUL

    // kInteger, signed types read as two's complement.
    std::int64_t SignedValue() const;
};

// Reads one value of `data_type`; false for an unknown DataType or a value
// that runs past the end of the bytes.
bool ReadPtpValue(ByteReader &in, std::uint16_t data_type, PtpValue *value);

// For people. Integers: "0x0101 (257)", or only the hex or only the decimal
// part; arrays: "{480, 640, 5}" in decimal; strings: "\"Model K10\" (count
// byte 10)".
enum class ValueStyle { kHexAndDecimal, kHex, kDecimal };
std::string PtpValueText(const PtpValue &value, ValueStyle style = ValueStyle::kHexAndDecimal);

// For scripts: integers up to 64 bits as numbers, 128-bit ones as "0x..."
// strings, arrays as arrays, strings as {"count": N, "text": "..."}.
void WritePtpValueJson(JsonWriter &json, const PtpValue &value);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_PTP_VALUE_H
