#include "ptpcam/camera/property_dataset.h"

#include <cstddef>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace {

// Bytes of one element of a scalar DataType (0x0001 INT8 to 0x000A
// UINT128); 0 for any other code.
std::size_t ScalarBytes(std::uint16_t type)
{
    switch (type) {
    case 0x0001:
    case 0x0002:
        return 1;
    case 0x0003:
    case 0x0004:
        return 2;
    case 0x0005:
    case 0x0006:
        return 4;
    case 0x0007:
    case 0x0008:
        return 8;
    case 0x0009:
    case 0x000A:
        return 16;
    default:
        return 0;
    }
}

// Copies one value of `type` from the library's form to the wire's.
bool CopyValue(WireReader &reader, WireWriter &writer, std::uint16_t type)
{
    if (type == kTypeString) {
        return ConvertLibraryString(reader, writer);
    }
    const std::uint8_t *bytes = nullptr;
    if ((type & 0xF000) == kTypeArrayMask) {
        const std::size_t element = ScalarBytes(static_cast<std::uint16_t>(type & 0x0FFF));
        std::uint32_t count = 0;
        if (element == 0 || !reader.U32(&count) || count > reader.left() / element) {
            return false;
        }
        writer.U32(count);
        if (!reader.Take(count * element, &bytes)) {
            return false;
        }
        writer.Bytes(bytes, count * element);
        return true;
    }
    const std::size_t size = ScalarBytes(type);
    if (size == 0 || !reader.Take(size, &bytes)) {
        return false;
    }
    writer.Bytes(bytes, size);
    return true;
}

// Copies one value and notes where it went in the writer's bytes.
bool CopyValueAt(WireReader &reader, WireWriter &writer, std::uint16_t type, ValueSpan *span)
{
    span->offset = writer.size();
    if (!CopyValue(reader, writer, type)) {
        return false;
    }
    span->size = writer.size() - span->offset;
    return true;
}

bool CopyDesc(const std::vector<std::uint8_t> &dataset, WireWriter &writer, DescLayout *layout)
{
    *layout = DescLayout();
    WireReader reader(dataset.data(), dataset.size());
    std::uint16_t code = 0;
    std::uint16_t type = 0;
    std::uint8_t get_set = 0;
    std::uint8_t form = 0;
    if (!reader.U16(&code) || !reader.U16(&type) || !reader.U8(&get_set)) {
        return false;
    }
    writer.U16(code);
    writer.U16(type);
    writer.U8(get_set);
    layout->data_type = type;
    layout->get_set = get_set;
    if (!CopyValueAt(reader, writer, type, &layout->factory_default) ||
        !CopyValueAt(reader, writer, type, &layout->current) || !reader.U8(&form)) {
        return false;
    }
    writer.U8(form);
    layout->form = form;
    if (form == kFormRange) {
        if (!CopyValueAt(reader, writer, type, &layout->minimum) ||
            !CopyValueAt(reader, writer, type, &layout->maximum) ||
            !CopyValueAt(reader, writer, type, &layout->step)) {
            return false;
        }
    } else if (form == kFormEnumeration) {
        std::uint16_t count = 0;
        if (!reader.U16(&count)) {
            return false;
        }
        writer.U16(count);
        layout->supported.resize(count);
        for (ValueSpan &span : layout->supported) {
            if (!CopyValueAt(reader, writer, type, &span)) {
                return false;
            }
        }
    } else if (form != kFormNone) {
        return false;
    }
    return reader.at_end();
}

}  // namespace

bool DescDataType(const std::vector<std::uint8_t> &dataset, std::uint16_t *type)
{
    WireReader reader(dataset.data(), dataset.size());
    return reader.Skip(2) && reader.U16(type);
}

bool DescToWire(const std::vector<std::uint8_t> &dataset, std::vector<std::uint8_t> *wire,
                DescLayout *layout)
{
    DescLayout ignored;
    DescLayout *parts = layout != nullptr ? layout : &ignored;
    return BuildBytes([&](WireWriter &writer) { return CopyDesc(dataset, writer, parts); },
                      wire);
}

bool IsWireValue(std::uint16_t type, const std::uint8_t *bytes, std::size_t size)
{
    WireReader reader(bytes, size);
    if (type == kTypeString) {
        // A count of UTF-16 units, the terminator included (0: the empty
        // string, nothing follows), then the units.
        std::uint8_t units = 0;
        if (!reader.U8(&units)) {
            return false;
        }
        if (units == 0) {
            return reader.at_end();
        }
        const std::uint8_t *text = nullptr;
        return reader.Take(std::size_t{units} * 2, &text) && reader.at_end() &&
               text[units * 2 - 2] == 0 && text[units * 2 - 1] == 0;
    }
    WireWriter counter;
    return CopyValue(reader, counter, type) && reader.at_end();
}

bool CurrentValueToWire(const std::vector<std::uint8_t> &dataset, std::vector<std::uint8_t> *wire)
{
    // Only a dataset that parses whole is trusted for its current value.
    std::vector<std::uint8_t> whole;
    DescLayout layout;
    if (!DescToWire(dataset, &whole, &layout)) {
        return false;
    }
    const auto current = whole.begin() + static_cast<std::ptrdiff_t>(layout.current.offset);
    wire->insert(wire->end(), current, current + static_cast<std::ptrdiff_t>(layout.current.size));
    return true;
}

bool ValueToWire(std::uint16_t type, const std::vector<std::uint8_t> &value,
                 std::vector<std::uint8_t> *wire)
{
    return BuildBytes(
        [&](WireWriter &writer) {
            WireReader reader(value.data(), value.size());
            return CopyValue(reader, writer, type) && reader.at_end();
        },
        wire);
}

}  // namespace ptpcam
}  // namespace camdata
