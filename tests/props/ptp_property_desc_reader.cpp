#include "props/ptp_property_desc_reader.h"

#include <initializer_list>
#include <utility>

namespace ptp {

namespace {

constexpr std::size_t kStringFieldBytes = 260;

// Width in bytes of one integer of a scalar datatype (0x0001 to 0x0008),
// or 0 for anything else.
std::size_t IntegerWidth(std::uint16_t scalarType)
{
    switch (scalarType) {
    case 0x0001:  // INT8
    case 0x0002:  // UINT8
        return 1;
    case 0x0003:  // INT16
    case 0x0004:  // UINT16
        return 2;
    case 0x0005:  // INT32
    case 0x0006:  // UINT32
        return 4;
    case 0x0007:  // INT64
    case 0x0008:  // UINT64
        return 8;
    default:
        return 0;
    }
}

class Cursor {
public:
    Cursor(const std::uint8_t *bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool Integer(std::size_t width, std::uint64_t &value)
    {
        if (size_ - offset_ < width) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= static_cast<std::uint64_t>(bytes_[offset_ + i]) << (8 * i);
        }
        offset_ += width;
        return true;
    }
    bool Raw(std::size_t count, const std::uint8_t *&start)
    {
        if (size_ - offset_ < count) {
            return false;
        }
        start = bytes_ + offset_;
        offset_ += count;
        return true;
    }
    bool AtEnd() const { return offset_ == size_; }

private:
    const std::uint8_t *bytes_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

ReadStatus ReadValue(Cursor &in, std::uint16_t dataType, PropValue &value)
{
    if (dataType == 0xFFFF) {
        std::uint64_t count = 0;
        const std::uint8_t *field = nullptr;
        if (!in.Integer(1, count) || !in.Raw(kStringFieldBytes, field)) {
            return ReadStatus::kTruncated;
        }
        std::size_t length = 0;
        while (length < kStringFieldBytes && field[length] != 0) {
            ++length;
        }
        if (length == kStringFieldBytes || count != length + 1) {
            return ReadStatus::kBadString;
        }
        for (std::size_t i = length; i < kStringFieldBytes; ++i) {
            if (field[i] != 0) {
                return ReadStatus::kBadString;
            }
        }
        value = PropValue::String(std::string(reinterpret_cast<const char *>(field), length));
        return ReadStatus::kOk;
    }
    if (dataType >= 0x4001 && dataType <= 0x4008) {
        const std::size_t width = IntegerWidth(static_cast<std::uint16_t>(dataType - 0x4000));
        std::uint64_t count = 0;
        if (!in.Integer(4, count)) {
            return ReadStatus::kTruncated;
        }
        std::vector<std::uint64_t> elements;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t element = 0;
            if (!in.Integer(width, element)) {
                return ReadStatus::kTruncated;
            }
            elements.push_back(element);
        }
        value = PropValue::Array(std::move(elements));
        return ReadStatus::kOk;
    }
    const std::size_t width = IntegerWidth(dataType);
    if (width == 0) {
        return ReadStatus::kUnknownDataType;
    }
    std::uint64_t number = 0;
    if (!in.Integer(width, number)) {
        return ReadStatus::kTruncated;
    }
    value = PropValue::Number(number);
    return ReadStatus::kOk;
}

// Reads every field in order; stops at the first failure.
ReadStatus ReadFields(Cursor &in, PropDesc &desc)
{
    std::uint64_t code = 0, dataType = 0, getSet = 0, form = 0;
    if (!in.Integer(2, code) || !in.Integer(2, dataType) || !in.Integer(1, getSet)) {
        return ReadStatus::kTruncated;
    }
    desc.code = static_cast<std::uint16_t>(code);
    desc.dataType = static_cast<std::uint16_t>(dataType);
    desc.getSet = static_cast<std::uint8_t>(getSet);
    for (PropValue *value : {&desc.factoryDefault, &desc.current}) {
        const ReadStatus status = ReadValue(in, desc.dataType, *value);
        if (status != ReadStatus::kOk) {
            return status;
        }
    }
    if (!in.Integer(1, form)) {
        return ReadStatus::kTruncated;
    }
    desc.formFlag = static_cast<std::uint8_t>(form);
    if (form == 0x01) {
        for (PropValue *value : {&desc.minimum, &desc.maximum, &desc.step}) {
            const ReadStatus status = ReadValue(in, desc.dataType, *value);
            if (status != ReadStatus::kOk) {
                return status;
            }
        }
    } else if (form == 0x02) {
        std::uint64_t count = 0;
        if (!in.Integer(2, count)) {
            return ReadStatus::kTruncated;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            PropValue value;
            const ReadStatus status = ReadValue(in, desc.dataType, value);
            if (status != ReadStatus::kOk) {
                return status;
            }
            desc.supported.push_back(std::move(value));
        }
    } else if (form != 0x00) {
        return ReadStatus::kUnknownForm;
    }
    return ReadStatus::kOk;
}

}  // namespace

PropValue PropValue::Number(std::uint64_t value)
{
    PropValue result;
    result.number = value;
    return result;
}

PropValue PropValue::Array(std::vector<std::uint64_t> elements)
{
    PropValue result;
    result.kind = Kind::kArray;
    result.array = std::move(elements);
    return result;
}

PropValue PropValue::String(std::string value)
{
    PropValue result;
    result.kind = Kind::kString;
    result.text = std::move(value);
    return result;
}

bool operator==(const PropValue &a, const PropValue &b)
{
    return a.kind == b.kind && a.number == b.number && a.array == b.array && a.text == b.text;
}

std::ostream &operator<<(std::ostream &out, const PropValue &value)
{
    switch (value.kind) {
    case PropValue::Kind::kNumber:
        return out << "0x" << std::hex << value.number << std::dec;
    case PropValue::Kind::kArray:
        out << "[";
        for (std::size_t i = 0; i < value.array.size(); ++i) {
            out << (i == 0 ? "" : ", ") << "0x" << std::hex << value.array[i] << std::dec;
        }
        return out << "]";
    case PropValue::Kind::kString:
        return out << '"' << value.text << '"';
    }
    return out;
}

bool operator==(const PropDesc &a, const PropDesc &b)
{
    return a.code == b.code && a.dataType == b.dataType && a.getSet == b.getSet &&
           a.factoryDefault == b.factoryDefault && a.current == b.current &&
           a.formFlag == b.formFlag && a.minimum == b.minimum && a.maximum == b.maximum &&
           a.step == b.step && a.supported == b.supported;
}

std::ostream &operator<<(std::ostream &out, const PropDesc &desc)
{
    out << "{code 0x" << std::hex << desc.code << ", " << DataTypeName(desc.dataType)
        << std::dec << ", GetSet " << int{desc.getSet} << ", default " << desc.factoryDefault
        << ", current " << desc.current << ", form " << int{desc.formFlag};
    if (desc.formFlag == 0x01) {
        out << ", range " << desc.minimum << " to " << desc.maximum << " by " << desc.step;
    }
    if (desc.formFlag == 0x02) {
        out << ", " << desc.supported.size() << " values:";
        for (const PropValue &value : desc.supported) {
            out << " " << value;
        }
    }
    return out << "}";
}

const char *ReadStatusName(ReadStatus status)
{
    switch (status) {
    case ReadStatus::kOk:
        return "ok";
    case ReadStatus::kTruncated:
        return "truncated";
    case ReadStatus::kTrailingBytes:
        return "trailing bytes";
    case ReadStatus::kUnknownDataType:
        return "unknown DataType";
    case ReadStatus::kUnknownForm:
        return "unknown FormFlag";
    case ReadStatus::kBadString:
        return "bad string";
    }
    return "?";
}

ReadStatus ReadPropDesc(const std::uint8_t *bytes, std::size_t size, PropDesc &desc)
{
    Cursor in(bytes, size);
    desc = PropDesc{};
    const ReadStatus status = ReadFields(in, desc);
    if (status != ReadStatus::kOk) {
        return status;
    }
    return in.AtEnd() ? ReadStatus::kOk : ReadStatus::kTrailingBytes;
}

ReadStatus ReadPropValue(const std::uint8_t *bytes, std::size_t size, std::uint16_t dataType,
                         PropValue &value)
{
    Cursor in(bytes, size);
    const ReadStatus status = ReadValue(in, dataType, value);
    if (status != ReadStatus::kOk) {
        return status;
    }
    return in.AtEnd() ? ReadStatus::kOk : ReadStatus::kTrailingBytes;
}

const char *DataTypeName(std::uint16_t dataType)
{
    switch (dataType) {
    case 0x0001: return "INT8";
    case 0x0002: return "UINT8";
    case 0x0003: return "INT16";
    case 0x0004: return "UINT16";
    case 0x0005: return "INT32";
    case 0x0006: return "UINT32";
    case 0x0007: return "INT64";
    case 0x0008: return "UINT64";
    case 0x4001: return "AINT8";
    case 0x4002: return "AUINT8";
    case 0x4003: return "AINT16";
    case 0x4004: return "AUINT16";
    case 0x4005: return "AINT32";
    case 0x4006: return "AUINT32";
    case 0x4007: return "AINT64";
    case 0x4008: return "AUINT64";
    case 0xFFFF: return "STR";
    default: return "?";
    }
}

}  // namespace ptp
