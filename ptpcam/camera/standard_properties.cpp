#include "ptpcam/camera/standard_properties.h"

#include <algorithm>
#include <cstring>

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace {

enum : std::uint16_t { kUint8 = 0x0002, kUint16 = 0x0004, kUint32 = 0x0006, kString = 0xFFFF };
enum : std::uint8_t { kGet = 0, kGetSet = 1 };

// One integer property: an enumeration (`values`) or a range (min, max,
// step in `range`), its factory default and current value the same.
struct IntegerRow {
    std::uint16_t code;
    std::uint16_t type;
    std::uint8_t get_set;
    std::uint32_t current;
    std::vector<std::uint32_t> values;  // empty: the range below
    std::uint32_t range[3];
};

// clang-format off
const IntegerRow kIntegerRows[] = {
    // code                      type     get/set  current  enumeration                                           range
    {kPropBatteryLevel,          kUint8,  kGet,    100,     {},                                                   {0, 100, 1}},
    {kPropWhiteBalance,          kUint16, kGetSet, 2,       {2, 4, 5, 6, 7},                                      {}},
    {kPropFNumber,               kUint16, kGetSet, 560,     {280, 400, 560, 800, 1100, 1600},                     {}},
    {kPropExposureTime,          kUint32, kGetSet, 80,      {3, 5, 10, 20, 40, 80, 167, 333, 667, 1250, 2500,
                                                             5000, 10000},                                        {}},
    {kPropExposureProgramMode,   kUint16, kGetSet, 2,       {1, 2, 3, 4},                                         {}},
    {kPropExposureIndex,         kUint16, kGetSet, 200,     {100, 200, 400, 800, 1600, 3200},                     {}},
    {kPropStillCaptureMode,      kUint16, kGetSet, 1,       {1, 2},                                               {}},
    {kPropBurstNumber,           kUint16, kGetSet, 1,       {},                                                   {1, 10, 1}},
};
// clang-format on

void Integer(WireWriter &w, std::uint16_t type, std::uint32_t value)
{
    if (type == kUint8) {
        w.U8(static_cast<std::uint8_t>(value));
    } else if (type == kUint16) {
        w.U16(static_cast<std::uint16_t>(value));
    } else {
        w.U32(value);
    }
}

// A text in the library's string form: a count byte, then the 260-byte
// field holding the text and a NUL.
void LibraryText(WireWriter &w, const std::string &text)
{
    std::uint8_t field[kLibraryStringFieldBytes] = {};
    const std::size_t length = std::min(text.size(), kLibraryStringFieldBytes - 1);
    std::memcpy(field, text.data(), length);
    w.U8(static_cast<std::uint8_t>(length + 1));
    w.Bytes(field, sizeof field);
}

std::vector<std::uint8_t> IntegerDesc(const IntegerRow &row)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            w.U16(row.code);
            w.U16(row.type);
            w.U8(row.get_set);
            Integer(w, row.type, row.current);  // FactoryDefaultValue
            Integer(w, row.type, row.current);  // CurrentValue
            if (row.values.empty()) {
                w.U8(0x01);  // range
                for (std::uint32_t bound : row.range) {
                    Integer(w, row.type, bound);
                }
            } else {
                w.U8(0x02);  // enumeration
                w.U16(static_cast<std::uint16_t>(row.values.size()));
                for (std::uint32_t value : row.values) {
                    Integer(w, row.type, value);
                }
            }
            return true;
        },
        &bytes);
    return bytes;
}

// A settable text: an enumeration of `values`, or no form when empty.
std::vector<std::uint8_t> TextDesc(std::uint16_t code, const std::string &current,
                                   const std::vector<std::string> &values)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            w.U16(code);
            w.U16(kString);
            w.U8(kGetSet);
            LibraryText(w, current);
            LibraryText(w, current);
            if (values.empty()) {
                w.U8(0x00);
            } else {
                w.U8(0x02);
                w.U16(static_cast<std::uint16_t>(values.size()));
                for (const std::string &value : values) {
                    LibraryText(w, value);
                }
            }
            return true;
        },
        &bytes);
    return bytes;
}

}  // namespace

std::string ImageSizeText(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

StandardProperties::StandardProperties(const PropertySource &source, const ModelSizes &sizes,
                                       const std::string &start)
    : source_(source)
{
    std::vector<std::uint8_t> ignored;
    auto add = [&](std::uint16_t code, std::vector<std::uint8_t> dataset) {
        if (!source_.Describe(code, &ignored)) {
            added_.emplace(code, std::move(dataset));
        }
    };
    for (const IntegerRow &row : kIntegerRows) {
        add(row.code, IntegerDesc(row));
    }
    std::vector<std::string> size_texts;
    for (const ImageSize &size : sizes.sizes) {
        const std::string text = ImageSizeText(size.width, size.height);
        if (std::find(size_texts.begin(), size_texts.end(), text) == size_texts.end()) {
            size_texts.push_back(text);
        }
    }
    if (size_texts.empty()) {
        size_texts.push_back(ImageSizeText(kDefaultImageSize.width, kDefaultImageSize.height));
    }
    add(kPropImageSize, TextDesc(kPropImageSize, size_texts.front(), size_texts));
    add(kPropDateTime, TextDesc(kPropDateTime, start, {}));
}

bool StandardProperties::Describe(std::uint16_t code, std::vector<std::uint8_t> *dataset) const
{
    const auto found = added_.find(code);
    if (found == added_.end()) {
        return source_.Describe(code, dataset);
    }
    *dataset = found->second;
    return true;
}

bool StandardProperties::Value(std::uint16_t code, std::vector<std::uint8_t> *value) const
{
    // An added property has no bare value: its description's CurrentValue is it.
    return added_.count(code) == 0 && source_.Value(code, value);
}

}  // namespace ptpcam
}  // namespace camdata
