/*
 * Converts a JSON value to the bytes of a PTP DataType. The type picks one of three forms: a
 * string, a single integer or a counted array of integers; both integer forms go through the same
 * range check and byte writer. The bytes are gathered in a local buffer and reach the caller's
 * vector only once the whole value has been accepted.
 */
#include "ptpcam/control/property_value.h"

#include <limits>

#include "ptpcam/control/control_request.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;

// An array type is its element's code with this bit set: 0x4004 is an array of UINT16 (0x0004).
constexpr std::uint16_t kArrayFlag = 0x4000;
constexpr std::uint16_t kStringType = 0xFFFF;

// The integer types, INT8 (0x0001) to UINT64 (0x0008).
struct IntegerType {
    std::uint16_t code;
    const char *name;
    unsigned bytes;
    bool is_signed;
};

constexpr IntegerType kIntegerTypes[] = {
    {0x0001, "INT8",   1, true },
    {0x0002, "UINT8",  1, false},
    {0x0003, "INT16",  2, true },
    {0x0004, "UINT16", 2, false},
    {0x0005, "INT32",  4, true },
    {0x0006, "UINT32", 4, false},
    {0x0007, "INT64",  8, true },
    {0x0008, "UINT64", 8, false},
};

// Null for a code outside the table; the array branch relies on this to refuse arrays of other
// element types.
const IntegerType *FindInteger(std::uint16_t code)
{
    for (const IntegerType &type : kIntegerTypes) {
        if (type.code == code) {
            return &type;
        }
    }
    return nullptr;
}

// One integer of `type`, little-endian, into `writer`.
bool PutInteger(const IntegerType &type, const json &value, WireWriter &writer, std::string *error)
{
    // 3.0 and true are refused here too, since JSON holds them as a float and a boolean.
    if (!value.is_number_integer()) {
        *error = std::string("a ") + type.name + " value is an integer";
        return false;
    }
    std::uint64_t bits = 0;
    bool fits = false;
    // A value stored as unsigned is kept out of the signed read, where 2^63 or more would look
    // negative.
    if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) {
        const std::int64_t number = value.get<std::int64_t>();
        // For INT8 this is 7 bits, so -128 fits and -129 does not. With 63 bits every int64 fits,
        // and the test skips a shift that would overflow.
        const unsigned magnitude_bits = type.bytes * 8 - 1;
        fits = type.is_signed &&
               (magnitude_bits >= 63 || number >= -(std::int64_t{1} << magnitude_bits));
        bits = static_cast<std::uint64_t>(number);
    } else {
        const std::uint64_t number = value.get<std::uint64_t>();
        // INT8 has 7 bits here and takes up to 127, UINT8 has 8 and takes up to 255. UINT64 has 64
        // and takes any value; shifting by 64 would be undefined, so it is tested first.
        const unsigned magnitude_bits = type.bytes * 8 - (type.is_signed ? 1 : 0);
        fits = magnitude_bits >= 64 || number < (std::uint64_t{1} << magnitude_bits);
        bits = number;
    }
    if (!fits) {
        *error = "the value " + value.dump() + " does not fit a " + type.name;
        return false;
    }
    // Lowest byte first. A negative number was widened to 64 bits, so its low bytes are right at
    // any width: -2 as INT16 is written FE FF.
    for (unsigned i = 0; i < type.bytes; ++i) {
        writer.U8(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return true;
}

}  // namespace

bool PropertyValueToWire(std::uint16_t data_type, const json &value, std::vector<std::uint8_t> *wire,
                         std::string *error)
{
    std::vector<std::uint8_t> bytes;
    // Set by the lambdas when an item is refused, and tested after the build in place of
    // BuildBytes' own result.
    bool ok = true;
    if (data_type == kStringType) {
        if (!value.is_string()) {
            *error = "a string property's value is a string";
            return false;
        }
        // Refused, not cut: a shorter value is not the one asked for.
        if (Utf16Length(value.get<std::string>()) > kMaxPtpStringUnits) {
            *error = "a string property's value holds at most " +
                     std::to_string(kMaxPtpStringUnits) + " UTF-16 units";
            return false;
        }
        const std::u16string units = TextToUtf16(value.get<std::string>());
        BuildBytes([&](WireWriter &writer) { WritePtpString(writer, units); return true; }, &bytes);
    } else if (const IntegerType *scalar = FindInteger(data_type)) {
        BuildBytes([&](WireWriter &writer) { return ok = PutInteger(*scalar, value, writer, error); },
                   &bytes);
    } else if ((data_type & kArrayFlag) != 0 &&
               FindInteger(static_cast<std::uint16_t>(data_type & ~kArrayFlag)) != nullptr) {
        const IntegerType &element =
            *FindInteger(static_cast<std::uint16_t>(data_type & ~kArrayFlag));
        // The size bound keeps the 32-bit count below from being cut short.
        if (!value.is_array() || value.size() > std::numeric_limits<std::uint32_t>::max()) {
            *error = std::string("an array property's value is an array of ") + element.name;
            return false;
        }
        BuildBytes(
            [&](WireWriter &writer) {
                // The count comes before the elements: [1, 2] as 0x4004 is a four-byte 2, then 01
                // 00 02 00. An empty array is a count of 0 alone.
                writer.U32(static_cast<std::uint32_t>(value.size()));
                for (const json &item : value) {
                    if (!PutInteger(element, item, writer, error)) {
                        // The first bad item ends the array, and its reason is the one reported.
                        return ok = false;
                    }
                }
                return true;
            },
            &bytes);
    } else {
        *error = "the control channel cannot write a value of DataType " + HexCode(data_type);
        return false;
    }
    if (!ok) {
        return false;
    }
    // Appends, so what the caller already had in *wire stays in front. A refused value has
    // returned by now and adds nothing.
    wire->insert(wire->end(), bytes.begin(), bytes.end());
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
