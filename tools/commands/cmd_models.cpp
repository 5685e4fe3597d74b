// camdata models: index, model id, name and alias list of every catalogue
// row. The names that `show` takes are the aliases of a row that has them,
// and the whole name of any other row.
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "tools/answers/catalogue_rows.h"
#include "tools/commands/commands.h"
#include "tools/text/hex.h"
#include "tools/text/json_writer.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    std::vector<CatalogueRow> rows;
    std::uint32_t result = RESULT_OK;
    std::string problem;
    if (!ReadCatalogue(&rows, &result, &problem)) {
        return result != RESULT_OK ? Refused(self, result, problem) : Unreadable(self, problem);
    }

    if (arguments.Has("json")) {
        JsonWriter json;
        json.BeginObject();
        json.Key("models");
        json.BeginArray();
        for (const auto &row : rows) {
            json.BeginObject();
            json.Member("index", row.index);
            json.Member("model_id", row.id);
            json.Member("name", row.name);
            json.Key("aliases");
            json.BeginInlineArray();
            for (const auto &alias : row.aliases) {
                json.String(alias);
            }
            json.EndArray();
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
        return Success(json.Document());
    }
    Table table({{"index", Align::kRight},
                 {"model id", Align::kLeft},
                 {"name", Align::kLeft},
                 {"aliases", Align::kLeft}});
    for (const auto &row : rows) {
        table.AddRow({std::to_string(row.index), Hex(row.id, 8), Quoted(row.name),
                      row.aliases.empty() ? "-" : QuotedList(row.aliases)});
    }
    return Success(table.Render() + std::to_string(rows.size()) +
                   (rows.size() == 1 ? " model" : " models") +
                   "; a row with aliases answers to each of them and not to its name, any other "
                   "row to its whole name\n");
}

}  // namespace

const Command &ModelsCommand()
{
    static const Command command = {
        "models",
        "List the catalogue: index, model id, name and aliases of every row, in search order",
        "",       "",
        {},       {},
        {},       0,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
