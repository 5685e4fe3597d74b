#include "tools/answers/property_report.h"

#include "camdata/names.h"
#include "tools/text/hex.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {

std::string QueryPhrase(const PropQuery &query)
{
    return " for " + Quoted(query.model) +
           (query.has_context ? ", context " + std::to_string(query.context) : ", no context");
}

std::string ContextText(const PropQuery &query)
{
    if (!query.has_context) {
        return "none";
    }
    return std::to_string(query.context) + " (" + Hex(query.context, 8) + ")";
}

std::string GetSetText(std::uint8_t get_set)
{
    switch (get_set) {
    case 0: return "0 (get)";
    case 1: return "1 (get/set)";
    default: return std::to_string(get_set);
    }
}

std::string PropReportText(const PropQuery &query, const std::vector<std::uint8_t> &bytes,
                           const PropDesc &desc)
{
    Table fields({{"", Align::kLeft}, {"", Align::kLeft}});
    fields.AddRow({"model", Quoted(query.model)});
    fields.AddRow({"code", Hex(desc.code, 4)});
    AddPropertyNameRows(fields, desc.code);
    fields.AddRow({"context", ContextText(query)});
    fields.AddRow({"size", std::to_string(bytes.size()) + " bytes"});
    fields.AddRow({"DataType", Hex(desc.data_type, 4) + " " + DataTypeName(desc.data_type)});
    fields.AddRow({"GetSet", GetSetText(desc.get_set)});
    fields.AddRow({"default", PtpValueText(desc.factory_default)});
    fields.AddRow({"current", PtpValueText(desc.current)});
    std::string form = Hex(desc.form_flag, 2) + " " + FormName(desc.form_flag);
    if (desc.form_flag == kFormEnumeration) {
        form += ", " + std::to_string(desc.values.size()) +
                (desc.values.size() == 1 ? " value" : " values");
    }
    fields.AddRow({"form", form});
    if (desc.form_flag == kFormRange) {
        fields.AddRow({"minimum", PtpValueText(desc.minimum)});
        fields.AddRow({"maximum", PtpValueText(desc.maximum)});
        fields.AddRow({"step", PtpValueText(desc.step)});
    }
    std::string out = fields.Render();
    if (desc.values.empty()) {
        return out;
    }
    if (desc.values.front().kind == PtpValue::Kind::kInteger) {
        Table values({{"#", Align::kRight}, {"hex", Align::kRight}, {"decimal", Align::kRight}});
        for (std::size_t i = 0; i < desc.values.size(); ++i) {
            values.AddRow({std::to_string(i), PtpValueText(desc.values[i], ValueStyle::kHex),
                           PtpValueText(desc.values[i], ValueStyle::kDecimal)});
        }
        return out + "\n" + values.Render("  ");
    }
    Table values({{"#", Align::kRight}, {"value", Align::kLeft}});
    for (std::size_t i = 0; i < desc.values.size(); ++i) {
        values.AddRow({std::to_string(i), PtpValueText(desc.values[i])});
    }
    return out + "\n" + values.Render("  ");
}

void WritePropertyNameJson(JsonWriter &json, std::uint32_t code)
{
    const CamdataPropertyName *name = CamdataPropertyNameOf(code);
    if (name == nullptr) {
        json.MemberNull("table");
        json.MemberNull("meaning");
        return;
    }
    json.Member("table", name->table);
    if (name->meaning[0] == '\0') {
        json.MemberNull("meaning");
    } else {
        json.Member("meaning", name->meaning);
    }
}

void AddPropertyNameRows(Table &fields, std::uint32_t code)
{
    const CamdataPropertyName *name = CamdataPropertyNameOf(code);
    fields.AddRow({"table", name == nullptr ? "-" : name->table});
    if (name != nullptr && name->meaning[0] != '\0') {
        fields.AddRow({"meaning", name->meaning});
    }
}

void WriteQueryJson(JsonWriter &json, const PropQuery &query)
{
    json.Member("model", query.model);
    json.Member("code", query.code);
    if (query.has_context) {
        json.Member("context", query.context);
    } else {
        json.MemberNull("context");
    }
}

void WriteDescJson(JsonWriter &json, const PropDesc &desc)
{
    json.Key("description");
    json.BeginObject();
    json.Member("code", desc.code);
    json.Member("data_type", desc.data_type);
    json.Member("data_type_name", DataTypeName(desc.data_type));
    json.Member("get_set", desc.get_set);
    json.Key("factory_default");
    WritePtpValueJson(json, desc.factory_default);
    json.Key("current");
    WritePtpValueJson(json, desc.current);
    json.Member("form_flag", desc.form_flag);
    json.Member("form", FormName(desc.form_flag));
    if (desc.form_flag == kFormRange) {
        json.Key("minimum");
        WritePtpValueJson(json, desc.minimum);
        json.Key("maximum");
        WritePtpValueJson(json, desc.maximum);
        json.Key("step");
        WritePtpValueJson(json, desc.step);
    }
    if (desc.form_flag == kFormEnumeration) {
        json.Key("values");
        json.BeginArray();
        for (const auto &value : desc.values) {
            WritePtpValueJson(json, value);
        }
        json.EndArray();
    }
    json.EndObject();
}

std::string PropReportJson(const PropQuery &query, const std::vector<std::uint8_t> &bytes,
                           const PropDesc &desc)
{
    JsonWriter json;
    json.BeginObject();
    WriteQueryJson(json, query);
    WritePropertyNameJson(json, query.code);
    json.Member("size", static_cast<std::uint64_t>(bytes.size()));
    WriteDescJson(json, desc);
    json.Member("bytes", HexString(bytes));
    json.EndObject();
    return json.Document();
}

}  // namespace camdata::tool
