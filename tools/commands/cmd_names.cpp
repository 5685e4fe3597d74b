// camdata names: the model names that the property tables enumerate.
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "tools/commands/commands.h"
#include "tools/answers/enumerated_names.h"
#include "tools/text/json_writer.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    std::vector<std::string> names;
    std::uint32_t result = RESULT_OK;
    std::string problem;
    if (!ReadEnumeratedNames(&names, &result, &problem)) {
        return result != RESULT_OK ? Refused(self, result, problem) : Unreadable(self, problem);
    }

    if (arguments.Has("json")) {
        JsonWriter json;
        json.BeginObject();
        json.Key("names");
        json.BeginArray();
        for (const auto &name : names) {
            json.String(name);
        }
        json.EndArray();
        json.EndObject();
        return Success(json.Document());
    }
    Table table({{"index", Align::kRight}, {"name", Align::kLeft}});
    for (std::size_t i = 0; i < names.size(); ++i) {
        table.AddRow({std::to_string(i), Quoted(names[i])});
    }
    return Success(table.Render() + std::to_string(names.size()) +
                   (names.size() == 1 ? " name\n" : " names\n"));
}

}  // namespace

const Command &NamesCommand()
{
    static const Command command = {
        "names",
        "List the model names that the property tables know as single names",
        "",
        "These are the names that ZvEnumCamModelName lists, in its order, and the\n"
        "names that property 0xD032 takes. The other property codes also take the\n"
        "short regional names and the comma lists of them ('camdata props NAME'); a\n"
        "record is made by the catalogue's names instead ('camdata models').\n",
        {},
        {},
        {},
        0,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
