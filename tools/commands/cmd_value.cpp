// camdata value NAME CODE: the bare current value of one property.
#include "camdata/camdata.h"
#include "tools/answers/byte_reader.h"
#include "tools/commands/commands.h"
#include "tools/text/hex.h"
#include "tools/text/json_writer.h"
#include "tools/commands/property_arguments.h"
#include "tools/answers/property_desc.h"
#include "tools/answers/property_report.h"
#include "tools/answers/property_answers.h"
#include "tools/text/result_text.h"
#include "tools/answers/ptp_value.h"
#include "tools/answers/refusal_text.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

// The value carries no DataType of its own: it is read with the DataType of
// the property's description (asked without a context), when the library
// gives one and the bytes fit it exactly.
bool DecodeWithDescription(const PropQuery &query, const std::vector<std::uint8_t> &bytes,
                           PtpValue *value, std::string *why_not)
{
    const PropAnswer answer = AskPropDesc(query.model, query.code, nullptr);
    if (answer.result != RESULT_OK) {
        *why_not = "the description was refused: " + std::string(ResultText(answer.result));
        return false;
    }
    PropDesc desc;
    std::string problem;
    if (!answer.problem.empty() ||
        !DecodePropDesc(answer.bytes.data(), answer.bytes.size(), &desc, &problem)) {
        *why_not = "the description cannot be read";
        return false;
    }
    ByteReader in(bytes.data(), bytes.size());
    PtpValue decoded;
    if (!ReadPtpValue(in, desc.data_type, &decoded) || in.remaining() != 0) {
        *why_not = std::string("the bytes do not form one ") + DataTypeName(desc.data_type);
        return false;
    }
    *value = std::move(decoded);
    return true;
}

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    PropQuery query;
    Outcome error;
    if (!ReadPropQuery(self, arguments, true, &query, &error)) {
        return error;
    }
    const PropAnswer answer = AskPropValue(query.model, query.code);
    const std::string what = "property " + Hex(query.code, 4) + " for " + Quoted(query.model);
    if (answer.result != RESULT_OK) {
        return Refused(self, answer.result, PropRefusal(query, true));
    }
    if (!answer.problem.empty()) {
        return Unreadable(self, what + ": " + answer.problem);
    }
    PtpValue value;
    std::string why_not;
    const bool decoded = DecodeWithDescription(query, answer.bytes, &value, &why_not);

    if (arguments.Has("json")) {
        JsonWriter json;
        json.BeginObject();
        json.Member("model", query.model);
        json.Member("code", query.code);
        WritePropertyNameJson(json, query.code);
        json.Member("size", static_cast<std::uint64_t>(answer.bytes.size()));
        json.Member("bytes", HexString(answer.bytes));
        if (decoded) {
            json.Member("data_type", value.data_type);
            json.Member("data_type_name", DataTypeName(value.data_type));
            json.Key("value");
            WritePtpValueJson(json, value);
        } else {
            json.MemberNull("data_type");
            json.MemberNull("data_type_name");
            json.MemberNull("value");
        }
        json.EndObject();
        return Success(json.Document());
    }
    Table fields({{"", Align::kLeft}, {"", Align::kLeft}});
    fields.AddRow({"model", Quoted(query.model)});
    fields.AddRow({"code", Hex(query.code, 4)});
    AddPropertyNameRows(fields, query.code);
    fields.AddRow({"size", std::to_string(answer.bytes.size()) + " bytes"});
    if (decoded) {
        fields.AddRow({"DataType", Hex(value.data_type, 4) + " " + DataTypeName(value.data_type) +
                                       " (of the description)"});
        fields.AddRow({"value", PtpValueText(value)});
    } else {
        fields.AddRow({"DataType", "unknown (" + why_not + ")"});
    }
    return Success(fields.Render() + "\nbytes\n" + HexDump(answer.bytes, "  "));
}

}  // namespace

const Command &ValueCommand()
{
    static const Command command = {
        "value",
        "Print the bare current value of one property of a model",
        "NAME CODE",
        "The bytes of ZvGetDevicePropValue, and the value they hold, read with the\n"
        "DataType of the property's description.\n",
        {},
        {},
        {"NAME", "CODE"},
        2,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
