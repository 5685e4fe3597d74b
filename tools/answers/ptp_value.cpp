#include "tools/answers/ptp_value.h"

#include "tools/text/hex.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

constexpr std::uint16_t kArrayBit = 0x4000;

struct IntegerType {
    std::uint16_t code;
    const char *name;
    std::size_t width;
    bool is_signed;
};

// clang-format off
constexpr IntegerType kIntegerTypes[] = {
    {0x0001, "INT8",     1, true},
    {0x0002, "UINT8",    1, false},
    {0x0003, "INT16",    2, true},
    {0x0004, "UINT16",   2, false},
    {0x0005, "INT32",    4, true},
    {0x0006, "UINT32",   4, false},
    {0x0007, "INT64",    8, true},
    {0x0008, "UINT64",   8, false},
    {0x0009, "INT128",  16, true},
    {0x000A, "UINT128", 16, false},
};

// The array types 0x4001 to 0x400A, in the same order.
constexpr const char *kArrayNames[] = {
    "AINT8", "AUINT8", "AINT16", "AUINT16", "AINT32",
    "AUINT32", "AINT64", "AUINT64", "AINT128", "AUINT128",
};
// clang-format on

const IntegerType *FindInteger(std::uint16_t code)
{
    for (const auto &type : kIntegerTypes) {
        if (type.code == code) {
            return &type;
        }
    }
    return nullptr;
}

bool ReadInteger(ByteReader &in, const IntegerType &type, PtpValue *value)
{
    value->data_type = type.code;
    value->is_signed = type.is_signed;
    value->width = type.width;
    if (type.width == 16) {
        value->kind = PtpValue::Kind::kWide;
        for (int i = 0; i < 16; ++i) {
            value->wide.push_back(in.U8());
        }
    } else {
        value->kind = PtpValue::Kind::kInteger;
        value->bits = in.Load(type.width);
    }
    return in.ok();
}

std::string WideHex(const PtpValue &value)
{
    std::string out = "0x";
    for (std::size_t i = value.wide.size(); i > 0; --i) {
        out += Hex(value.wide[i - 1], 2).substr(2);
    }
    return out;
}

std::string IntegerDecimal(const PtpValue &value)
{
    return value.is_signed ? std::to_string(value.SignedValue()) : std::to_string(value.bits);
}

}  // namespace

std::int64_t PtpValue::SignedValue() const
{
    if (width == 0 || width >= 8) {
        return static_cast<std::int64_t>(bits);
    }
    const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
    const std::uint64_t magnitude = bits & (sign - 1);
    return (bits & sign) != 0
               ? static_cast<std::int64_t>(magnitude) - static_cast<std::int64_t>(sign)
               : static_cast<std::int64_t>(magnitude);
}

const char *DataTypeName(std::uint16_t data_type)
{
    if (data_type == kDataTypeString) {
        return "STR";
    }
    const bool array = (data_type & 0xFF00u) == kArrayBit;
    const IntegerType *type = FindInteger(static_cast<std::uint16_t>(data_type & 0x00FFu));
    if ((data_type & 0xFF00u) != 0 && !array) {
        return nullptr;
    }
    if (type == nullptr) {
        return nullptr;
    }
    return array ? kArrayNames[type->code - 1] : type->name;
}

bool ReadPtpValue(ByteReader &in, std::uint16_t data_type, PtpValue *value)
{
    PtpValue result;
    result.data_type = data_type;
    if (data_type == kDataTypeString) {
        result.kind = PtpValue::Kind::kString;
        result.count_byte = in.U8();
        result.text = in.Text(kStringFieldBytes, &result.terminated);
        if (!in.ok()) {
            return false;
        }
        *value = std::move(result);
        return true;
    }
    if (DataTypeName(data_type) == nullptr) {
        return false;
    }
    const IntegerType &element = *FindInteger(static_cast<std::uint16_t>(data_type & 0x00FFu));
    if ((data_type & kArrayBit) == 0) {
        if (!ReadInteger(in, element, &result)) {
            return false;
        }
        *value = std::move(result);
        return true;
    }
    result.kind = PtpValue::Kind::kArray;
    const std::uint32_t count = in.U32();
    // Every element takes `width` bytes: a count beyond what is left cannot
    // be real, and is refused before anything is reserved for it.
    if (!in.ok() || count > in.remaining() / element.width) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        PtpValue item;
        if (!ReadInteger(in, element, &item)) {
            return false;
        }
        result.elements.push_back(std::move(item));
    }
    *value = std::move(result);
    return true;
}

std::string PtpValueText(const PtpValue &value, ValueStyle style)
{
    switch (value.kind) {
    case PtpValue::Kind::kInteger: {
        const std::string hex = Hex(value.bits, static_cast<int>(2 * value.width));
        if (style == ValueStyle::kHex) {
            return hex;
        }
        if (style == ValueStyle::kDecimal) {
            return IntegerDecimal(value);
        }
        return hex + " (" + IntegerDecimal(value) + ")";
    }
    case PtpValue::Kind::kWide: return WideHex(value);
    case PtpValue::Kind::kArray: {
        std::string out = "{";
        for (std::size_t i = 0; i < value.elements.size(); ++i) {
            out += i == 0 ? "" : ", ";
            out += PtpValueText(value.elements[i], ValueStyle::kDecimal);
        }
        return out + "}";
    }
    case PtpValue::Kind::kString:
        return Quoted(value.text) + " (count byte " + std::to_string(value.count_byte) +
               (value.terminated ? ")" : ", no NUL in the field)");
    }
    return std::string();
}

void WritePtpValueJson(JsonWriter &json, const PtpValue &value)
{
    switch (value.kind) {
    case PtpValue::Kind::kInteger:
        if (value.is_signed) {
            json.SignedNumber(value.SignedValue());
        } else {
            json.Number(value.bits);
        }
        return;
    case PtpValue::Kind::kWide: json.String(WideHex(value)); return;
    case PtpValue::Kind::kArray:
        json.BeginInlineArray();
        for (const auto &element : value.elements) {
            WritePtpValueJson(json, element);
        }
        json.EndArray();
        return;
    case PtpValue::Kind::kString:
        json.BeginObject();
        json.Member("count", value.count_byte);
        json.Member("text", value.text);
        json.MemberBool("terminated", value.terminated);
        json.EndObject();
        return;
    }
}

}  // namespace camdata::tool
