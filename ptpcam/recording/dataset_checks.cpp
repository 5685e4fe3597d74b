/*
 * Walks PTP datasets field by field to prove that their lengths and counts fit their bytes, and
 * reads single fields out of them. The checking functions step a WireReader over each field and
 * let Finish turn the outcome into a message, empty when the dataset is well formed. The functions
 * that return lists or names run the full check first and then walk again, ignoring results that
 * the check has already proved. The ones that return a single number only need the bytes up to
 * that field, and give 0 when those are missing.
 */
#include "ptpcam/recording/dataset_checks.h"

#include <cstddef>
#include <utility>

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {

namespace {

constexpr std::uint16_t kTypeString = 0xFFFF;
// Added to a scalar type to mean an array of it: 0x4004 is an array of UINT16.
constexpr std::uint16_t kArrayFlag = 0x4000;

// The bytes of one value of a scalar DataType (0: not a scalar type).
std::size_t ScalarBytes(std::uint16_t type)
{
    switch (type) {
    case 0x0001: case 0x0002: return 1;   // INT8, UINT8
    case 0x0003: case 0x0004: return 2;   // INT16, UINT16
    case 0x0005: case 0x0006: return 4;   // INT32, UINT32
    case 0x0007: case 0x0008: return 8;   // INT64, UINT64
    case 0x0009: case 0x000A: return 16;  // INT128, UINT128
    default: return 0;
    }
}

// Walks one value of `type`; false when it runs past the end or the type
// is unknown.
bool SkipValue(WireReader &reader, std::uint16_t type)
{
    // Must come before the array test: 0xFFFF has the array bit set too, and a string would
    // otherwise be taken for an array of an unknown type.
    if (type == kTypeString) {
        std::string text;
        return ReadPtpString(reader, &text);
    }
    if ((type & kArrayFlag) != 0) {
        const std::size_t element = ScalarBytes(static_cast<std::uint16_t>(type & ~kArrayFlag));
        std::uint32_t count = 0;
        if (element == 0 || !reader.U32(&count)) {
            return false;
        }
        // Dividing what is left, instead of multiplying the count, cannot overflow. With 10 bytes
        // left and 4-byte elements at most 2 fit, so a count of 3 fails, and the product below is
        // known to be within the bytes.
        if (count > reader.left() / element) {
            return false;
        }
        return reader.Skip(count * element);
    }
    const std::size_t size = ScalarBytes(type);
    return size != 0 && reader.Skip(size);
}

bool SkipString(WireReader &reader)
{
    std::string text;
    return ReadPtpString(reader, &text);
}

// An array of 16-bit codes: a 32-bit count, then the codes.
bool SkipCodeArray(WireReader &reader)
{
    return SkipValue(reader, static_cast<std::uint16_t>(kArrayFlag | 0x0004));
}

// A dataset too short for the field gives 0, which the caller cannot tell from a stored 0.
std::uint32_t U32At(const std::vector<std::uint8_t> &dataset, std::size_t offset)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint32_t value = 0;
    return reader.Skip(offset) && reader.U32(&value) ? value : 0;
}

// Bytes left over are as wrong as missing ones: they mean the walk and the dataset disagree about
// the layout. The count in the message is what remained unread.
std::string Finish(const WireReader &reader, bool walked, const char *what)
{
    if (!walked) {
        return std::string(what) + ": a length or count runs past the end of its bytes";
    }
    if (!reader.at_end()) {
        return std::string(what) + ": " + std::to_string(reader.left()) +
               " bytes left over after its last field";
    }
    return "";
}

}  // namespace

std::string CheckDeviceInfo(const std::vector<std::uint8_t> &dataset)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    // The && chain reads in order and stops at the first failure, so `walked` is true only if each
    // field was there. The values themselves are not needed, which is why the variables are
    // reused.
    bool walked = reader.U16(&u16) && reader.U32(&u32) && reader.U16(&u16) &&
                  SkipString(reader) && reader.U16(&u16);
    for (int i = 0; walked && i < 5; ++i) {  // operations, events, properties, two formats
        walked = SkipCodeArray(reader);
    }
    for (int i = 0; walked && i < 4; ++i) {  // manufacturer, model, version, serial
        walked = SkipString(reader);
    }
    return Finish(reader, walked, "DeviceInfo");
}

// Checks the layout for the type the dataset itself states, and then that it describes `code`.
// That comparison comes last, so a broken dataset is reported as broken and not as a mix-up.
std::string CheckPropDesc(std::uint16_t code, const std::vector<std::uint8_t> &dataset)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t named = 0;
    std::uint16_t type = 0;
    std::uint8_t get_set = 0;
    std::uint8_t form = 0;
    // `type` is read earlier in the same chain, so it is set by the time the default and current
    // values are skipped with it. An unknown type fails there.
    bool walked = reader.U16(&named) && reader.U16(&type) && reader.U8(&get_set) &&
                  SkipValue(reader, type) && SkipValue(reader, type) && reader.U8(&form);
    if (walked && form == 1) {  // range: minimum, maximum, step
        walked = SkipValue(reader, type) && SkipValue(reader, type) && SkipValue(reader, type);
    } else if (walked && form == 2) {  // enumeration
        std::uint16_t count = 0;
        walked = reader.U16(&count);
        for (std::uint32_t i = 0; walked && i < count; ++i) {
            walked = SkipValue(reader, type);
        }
    } else if (walked && form != 0) {
        // What follows an unknown form has no known layout, so it is named here instead of being
        // counted as left-over bytes.
        return "DevicePropDesc: unknown form " + std::to_string(form);
    }
    std::string wrong = Finish(reader, walked, "DevicePropDesc");
    if (wrong.empty() && named != code) {
        wrong = "DevicePropDesc: it describes another property";
    }
    return wrong;
}

// The same walk as CheckPropDesc, but noting where each value lies. The spans are offsets into
// `dataset`, so they mean something only together with the same bytes. For a UINT16 range property
// the default is at 5, the current value at 7, the form at 9 and the minimum at 10, each value 2
// bytes long. The property code is read but not compared, and *parts changes only on success.
bool ReadPropDescParts(const std::vector<std::uint8_t> &dataset, PropDescParts *parts)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t code = 0;
    PropDescParts p;
    // Holds `p` by reference, so it sees the data type read earlier in the chain that calls it.
    const auto span = [&](PropDescParts::Span *s) {
        s->offset = reader.position();
        const bool walked = SkipValue(reader, p.data_type);
        s->size = reader.position() - s->offset;
        return walked;
    };
    bool walked = reader.U16(&code) && reader.U16(&p.data_type) && reader.U8(&p.get_set) &&
                  span(&p.factory_default) && span(&p.current) && reader.U8(&p.form);
    if (walked && p.form == 1) {
        walked = span(&p.minimum) && span(&p.maximum) && span(&p.step);
    } else if (walked && p.form == 2) {
        std::uint16_t count = 0;
        walked = reader.U16(&count);
        for (std::uint32_t i = 0; walked && i < count; ++i) {
            PropDescParts::Span value;
            walked = span(&value);
            p.supported.push_back(value);
        }
    } else if (walked && p.form != 0) {
        return false;
    }
    if (!walked || !reader.at_end()) {
        return false;
    }
    *parts = std::move(p);
    return true;
}

// The value must fill its bytes exactly: a UINT16 in three bytes fails with one left over.
std::string CheckPropValue(std::uint16_t type, const std::vector<std::uint8_t> &value)
{
    WireReader reader(value.data(), value.size());
    return Finish(reader, SkipValue(reader, type), "value");
}

std::string CheckStorageInfo(const std::vector<std::uint8_t> &dataset)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    // 26 bytes of numbers (three of 16 bits, two of 64, one of 32), then two strings.
    const bool walked = reader.U16(&u16) && reader.U16(&u16) && reader.U16(&u16) &&
                        reader.U64(&u64) && reader.U64(&u64) && reader.U32(&u32) &&
                        SkipString(reader) && SkipString(reader);
    return Finish(reader, walked, "StorageInfo");
}

std::string CheckObjectInfo(const std::vector<std::uint8_t> &dataset)
{
    // 52 bytes of fixed fields, then four strings.
    WireReader reader(dataset.data(), dataset.size());
    bool walked = reader.Skip(52);
    for (int i = 0; walked && i < 4; ++i) {
        walked = SkipString(reader);
    }
    return Finish(reader, walked, "ObjectInfo");
}

// Reads only the first four bytes, so the rest of the dataset may be malformed. 0 means it was too
// short; SkipValue treats 0 as an unknown type.
std::uint16_t PropDescDataType(const std::vector<std::uint8_t> &dataset)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t code = 0;
    std::uint16_t type = 0;
    return reader.U16(&code) && reader.U16(&type) ? type : 0;
}

namespace {

// A reader of a checked DeviceInfo, past its header (StandardVersion,
// VendorExtensionID, VendorExtensionVersion, VendorExtensionDesc and
// FunctionalMode), at the first of its five code arrays.
WireReader AtTheCodeArrays(const std::vector<std::uint8_t> &dataset)
{
    // The results of the reads are ignored, so callers must have run CheckDeviceInfo on these
    // bytes first.
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    reader.U16(&u16);
    reader.U32(&u32);
    reader.U16(&u16);
    SkipString(reader);
    reader.U16(&u16);
    return reader;
}

// The `index`th code array of a DeviceInfo (0: operations, 2: properties).
std::vector<std::uint16_t> DeviceInfoArray(const std::vector<std::uint8_t> &dataset, int index)
{
    std::vector<std::uint16_t> codes;
    // The whole dataset is checked first, so a fault after the wanted array also gives an empty
    // list, the same as an array with no codes.
    if (!CheckDeviceInfo(dataset).empty()) {
        return codes;
    }
    WireReader reader = AtTheCodeArrays(dataset);
    for (int i = 0; i < index; ++i) {
        SkipCodeArray(reader);
    }
    std::uint32_t count = 0;
    reader.U32(&count);
    std::uint16_t code = 0;
    for (std::uint32_t i = 0; i < count && reader.U16(&code); ++i) {
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

std::vector<std::uint16_t> DeviceInfoOperations(const std::vector<std::uint8_t> &dataset)
{
    return DeviceInfoArray(dataset, 0);
}

std::vector<std::uint16_t> DeviceInfoProperties(const std::vector<std::uint8_t> &dataset)
{
    return DeviceInfoArray(dataset, 2);
}

// The count must match the remaining bytes exactly: a count of 2 needs 12 bytes in all, with
// neither fewer nor more. *values is left alone when it does not.
bool ReadU32Array(const std::vector<std::uint8_t> &dataset, std::vector<std::uint32_t> *values)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint32_t count = 0;
    if (!reader.U32(&count) || reader.left() != std::size_t{count} * 4) {
        return false;
    }
    values->clear();
    std::uint32_t value = 0;
    while (reader.U32(&value)) {
        values->push_back(value);
    }
    return true;
}

std::uint16_t ObjectInfoFormat(const std::vector<std::uint8_t> &dataset)
{
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t format = 0;
    // The format follows the 32-bit StorageID.
    return reader.Skip(4) && reader.U16(&format) ? format : 0;
}

std::uint32_t ObjectInfoStorage(const std::vector<std::uint8_t> &dataset)
{
    return U32At(dataset, 0);
}

std::uint32_t ObjectInfoSize(const std::vector<std::uint8_t> &dataset)
{
    return U32At(dataset, 8);  // after StorageID, ObjectFormat, ProtectionStatus
}

std::uint32_t ObjectInfoThumbSize(const std::vector<std::uint8_t> &dataset)
{
    return U32At(dataset, 14);  // after ObjectCompressedSize and ThumbFormat
}

std::string ObjectInfoFilename(const std::vector<std::uint8_t> &dataset)
{
    // Checks all of the dataset, not just the part up to the name, so a damaged later string also
    // gives "". An object with an empty name looks the same.
    if (!CheckObjectInfo(dataset).empty()) {
        return "";
    }
    WireReader reader(dataset.data(), dataset.size());
    std::string name;
    // Filename follows the 52 bytes of fixed-size fields.
    return reader.Skip(52) && ReadPtpString(reader, &name) ? name : "";
}

bool DeviceInfoMaker(const std::vector<std::uint8_t> &dataset, std::string *manufacturer,
                     std::string *model)
{
    if (!CheckDeviceInfo(dataset).empty()) {
        return false;
    }
    WireReader reader = AtTheCodeArrays(dataset);
    // Passes the five code arrays; manufacturer and model are the first two strings after them.
    for (int i = 0; i < 5; ++i) {
        SkipCodeArray(reader);
    }
    std::string maker;
    std::string name;
    // Both strings are read into locals first, so that a failure leaves neither output changed.
    if (!ReadPtpString(reader, &maker) || !ReadPtpString(reader, &name)) {
        return false;
    }
    *manufacturer = std::move(maker);
    *model = std::move(name);
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
