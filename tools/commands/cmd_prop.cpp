// camdata prop NAME CODE [--context N]: one decoded property description.
#include "camdata/camdata.h"
#include "camdata/names.h"
#include "tools/commands/commands.h"
#include "tools/text/hex.h"
#include "tools/commands/property_arguments.h"
#include "tools/answers/property_desc.h"
#include "tools/answers/property_report.h"
#include "tools/answers/property_answers.h"
#include "tools/answers/refusal_text.h"

namespace camdata::tool {
namespace {

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    PropQuery query;
    Outcome error;
    if (!ReadPropQuery(self, arguments, true, &query, &error)) {
        return error;
    }
    const PropAnswer answer =
        AskPropDesc(query.model, query.code, query.has_context ? &query.context : nullptr);
    const std::string what = "property " + Hex(query.code, 4) + QueryPhrase(query);
    if (answer.result != RESULT_OK) {
        if (answer.size_answered) {
            std::string why = what + ": the size query answered " + std::to_string(answer.size) +
                              " bytes, but the description itself was refused";
            const CamdataPropertyName *name =
                CamdataPropertyNameOf(query.code);
            if (name != nullptr && name->size_only[0] != '\0') {
                why += std::string(": ") + name->size_only;
            }
            return Refused(self, answer.result, why);
        }
        return Refused(self, answer.result, PropRefusal(query, false));
    }
    if (!answer.problem.empty()) {
        return Unreadable(self, what + ": " + answer.problem);
    }
    PropDesc desc;
    std::string problem;
    if (!DecodePropDesc(answer.bytes.data(), answer.bytes.size(), &desc, &problem)) {
        return Unreadable(self, what + ": " + problem);
    }
    return Success(arguments.Has("json") ? PropReportJson(query, answer.bytes, desc)
                                         : PropReportText(query, answer.bytes, desc));
}

}  // namespace

const Command &PropCommand()
{
    static const Command command = {
        "prop",
        "Decode the DevicePropDesc dataset of one property of a model",
        "NAME CODE [--context N]",
        "NAME is a model name as the property tables know it; CODE a property code\n"
        "in decimal or 0x hex. Shown: the code, the PTP DataType, GetSet, the factory\n"
        "default and current values, and the form with its supported values.\n",
        {{"context", true}},
        {{"--context N", "pass a reference to the context value N (without it: a null reference)"}},
        {"NAME", "CODE"},
        2,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
