#include "tools/answers/property_desc.h"

#include "tools/answers/byte_reader.h"
#include "tools/text/hex.h"

namespace camdata::tool {

const char *FormName(std::uint8_t form_flag)
{
    switch (form_flag) {
    case kFormNone: return "none";
    case kFormRange: return "range";
    case kFormEnumeration: return "enumeration";
    default: return nullptr;
    }
}

bool DecodePropDesc(const std::uint8_t *bytes, std::size_t size, PropDesc *desc,
                    std::string *problem)
{
    ByteReader in(bytes, size);
    PropDesc result;
    result.code = in.U16();
    result.data_type = in.U16();
    result.get_set = in.U8();
    if (!in.ok()) {
        *problem = "the dataset of " + std::to_string(size) + " bytes ends inside its header";
        return false;
    }
    if (DataTypeName(result.data_type) == nullptr) {
        *problem = "the dataset has the unknown DataType " + Hex(result.data_type, 4);
        return false;
    }
    const auto value = [&](const char *field, PtpValue *out) {
        if (!ReadPtpValue(in, result.data_type, out)) {
            *problem = std::string("the dataset of ") + std::to_string(size) +
                       " bytes ends inside " + field;
            return false;
        }
        return true;
    };
    if (!value("FactoryDefaultValue", &result.factory_default) ||
        !value("CurrentValue", &result.current)) {
        return false;
    }
    result.form_flag = in.U8();
    if (!in.ok()) {
        *problem = "the dataset of " + std::to_string(size) + " bytes ends before FormFlag";
        return false;
    }
    if (result.form_flag == kFormRange) {
        if (!value("MinimumValue", &result.minimum) || !value("MaximumValue", &result.maximum) ||
            !value("StepSize", &result.step)) {
            return false;
        }
    } else if (result.form_flag == kFormEnumeration) {
        const std::uint16_t count = in.U16();
        if (!in.ok()) {
            *problem =
                "the dataset of " + std::to_string(size) + " bytes ends before NumberOfValues";
            return false;
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            PtpValue supported;
            if (!value("SupportedValue", &supported)) {
                return false;
            }
            result.values.push_back(std::move(supported));
        }
    } else if (result.form_flag != kFormNone) {
        *problem = "the dataset has the unknown FormFlag " + Hex(result.form_flag, 2);
        return false;
    }
    if (in.remaining() != 0) {
        *problem = "the dataset has " + std::to_string(in.remaining()) + " bytes after its form";
        return false;
    }
    *desc = std::move(result);
    return true;
}

}  // namespace camdata::tool
