// camdata props NAME [--context N]: every property code that the library
// answers for a model, one line each.
#include "camdata/camdata.h"
#include "camdata/names.h"
#include "tools/commands/commands.h"
#include "tools/text/hex.h"
#include "tools/text/json_writer.h"
#include "tools/commands/property_arguments.h"
#include "tools/answers/property_desc.h"
#include "tools/answers/property_report.h"
#include "tools/answers/property_answers.h"
#include "tools/answers/refusal_text.h"
#include "tools/text/result_text.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

// The library serves codes by their low 16 bits, so these are all there are.
constexpr std::uint32_t kCodeCount = 0x10000;

struct Answered {
    std::uint32_t code;
    PropAnswer desc;   // result RESULT_OK, or refused after its size query
    PropDesc decoded;  // when desc.result is RESULT_OK
    PropAnswer value;
};

std::string FormText(const PropDesc &desc)
{
    if (desc.form_flag == kFormEnumeration) {
        return "enumeration of " + std::to_string(desc.values.size());
    }
    return FormName(desc.form_flag);
}

std::string TableName(std::uint32_t code)
{
    const CamdataPropertyName *name = CamdataPropertyNameOf(code);
    return name == nullptr ? "-" : name->table;
}

std::string RenderText(const PropQuery &query, const std::vector<Answered> &rows)
{
    std::string out = "model " + Quoted(query.model) + ", context " + ContextText(query) + "\n\n";
    Table table({{"code", Align::kLeft},
                 {"table", Align::kLeft},
                 {"DataType", Align::kLeft},
                 {"GetSet", Align::kLeft},
                 {"bytes", Align::kRight},
                 {"form", Align::kLeft},
                 {"value", Align::kRight},
                 {"current", Align::kLeft}});
    for (const auto &row : rows) {
        const std::string value =
            row.value.result == RESULT_OK ? std::to_string(row.value.bytes.size()) : "-";
        if (row.desc.result != RESULT_OK) {
            const bool sized = row.desc.size_answered;
            std::string why = (sized ? "description refused with a buffer: " : "no description: ") +
                              ResultText(row.desc.result);
            const CamdataPropertyName *name = CamdataPropertyNameOf(row.code);
            if (sized && name != nullptr && name->size_only[0] != '\0') {
                why += "; " + std::string(name->size_only);
            }
            table.AddRow({Hex(row.code, 4), TableName(row.code), "-", "-",
                          sized ? std::to_string(row.desc.size) : "-", "-", value, why});
            continue;
        }
        const PropDesc &desc = row.decoded;
        table.AddRow({Hex(row.code, 4), TableName(row.code), DataTypeName(desc.data_type),
                      desc.get_set == 1 ? "get/set" : "get", std::to_string(row.desc.size),
                      FormText(desc), value, PtpValueText(desc.current)});
    }
    out += table.Render();
    out += "\n" + std::to_string(rows.size()) + (rows.size() == 1 ? " code" : " codes") +
           "; bytes: of the description; value: bytes of the bare value, - when refused\n";

    // What the library knows of each code listed.
    Table notes({{"", Align::kLeft}, {"", Align::kLeft}});
    for (const auto &row : rows) {
        const CamdataPropertyName *name = CamdataPropertyNameOf(row.code);
        if (name != nullptr && name->meaning[0] != '\0') {
            notes.AddRow({Hex(row.code, 4), name->meaning});
        }
    }
    if (notes.RowCount() > 0) {
        out += "\nwhat the codes hold\n" + notes.Render("  ");
    }
    return out;
}

std::string RenderJson(const PropQuery &query, const std::vector<Answered> &rows)
{
    JsonWriter json;
    json.BeginObject();
    json.Member("model", query.model);
    if (query.has_context) {
        json.Member("context", query.context);
    } else {
        json.MemberNull("context");
    }
    json.Key("properties");
    json.BeginArray();
    for (const auto &row : rows) {
        json.BeginObject();
        json.Member("code", row.code);
        WritePropertyNameJson(json, row.code);
        if (row.desc.size_answered) {
            json.Member("description_size", row.desc.size);
        } else {
            json.MemberNull("description_size");
        }
        if (row.desc.result == RESULT_OK) {
            WriteDescJson(json, row.decoded);
        } else {
            json.MemberNull("description");
            json.Member("description_refused", ResultName(row.desc.result));
            json.Member("description_refused_code", row.desc.result);
            const CamdataPropertyName *name = CamdataPropertyNameOf(row.code);
            if (row.desc.size_answered && name != nullptr && name->size_only[0] != '\0') {
                json.Member("description_refused_why", name->size_only);
            } else {
                json.MemberNull("description_refused_why");
            }
        }
        if (row.value.result == RESULT_OK) {
            json.Member("value_size", static_cast<std::uint64_t>(row.value.bytes.size()));
        } else {
            json.MemberNull("value_size");
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Document();
}

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    PropQuery query;
    Outcome error;
    if (!ReadPropQuery(self, arguments, false, &query, &error)) {
        return error;
    }
    const std::uint32_t *context = query.has_context ? &query.context : nullptr;
    std::vector<Answered> rows;
    std::uint32_t last_refusal = RESULT_INVALID_PARAMETER;
    for (std::uint32_t code = 0; code < kCodeCount; ++code) {
        Answered row{code, AskPropDesc(query.model, code, context), PropDesc(),
                     AskPropValue(query.model, code)};
        if (row.desc.result != RESULT_OK && !row.desc.size_answered) {
            last_refusal = row.desc.result;
            if (row.value.result != RESULT_OK) {
                continue;
            }
        }
        const std::string what = "property " + Hex(code, 4) + QueryPhrase(query);
        if (!row.desc.problem.empty() || !row.value.problem.empty()) {
            return Unreadable(self, what + ": " + row.desc.problem + row.value.problem);
        }
        std::string problem;
        if (row.desc.result == RESULT_OK &&
            !DecodePropDesc(row.desc.bytes.data(), row.desc.bytes.size(), &row.decoded, &problem)) {
            return Unreadable(self, what + ": " + problem);
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return Refused(self, last_refusal, PropModelRefusal(query));
    }
    return Success(arguments.Has("json") ? RenderJson(query, rows) : RenderText(query, rows));
}

}  // namespace

const Command &PropsCommand()
{
    static const Command command = {
        "props",
        "List every property code that the library answers for a model",
        "NAME [--context N]",
        "Every code from 0x0000 to 0xFFFF is asked for its description (with the\n"
        "context given, or a null context reference) and for its bare value. A code\n"
        "whose size query answers but whose description is refused is listed too.\n",
        {{"context", true}},
        {{"--context N", "pass a reference to the context value N (without it: a null reference)"}},
        {"NAME"},
        1,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
