// camdata show NAME-OR-ID: every data item of one catalogue model.
#include <string>

#include "camdata/camdata.h"
#include "tools/commands/commands.h"
#include "tools/text/hex.h"
#include "tools/answers/item_report.h"
#include "tools/commands/report_items.h"
#include "tools/text/json_writer.h"
#include "tools/text/number.h"
#include "tools/answers/record_handle.h"
#include "tools/answers/refusal_text.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

std::string RenderJson(const std::string &query, bool by_id, std::uint32_t id,
                       const std::vector<DecodedItem> &items)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("query");
    json.BeginObject();
    if (by_id) {
        json.Member("id", id);
    } else {
        json.Member("name", query);
    }
    json.EndObject();
    WriteItemsJson(json, items);
    json.EndObject();
    return json.Document();
}

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    const std::string &query = arguments.Positionals()[0];
    const bool by_id = !arguments.Has("name") && LooksNumeric(query);
    std::uint32_t id = 0;
    RecordHandle record;
    std::uint32_t result = RESULT_OK;
    if (by_id) {
        std::string problem;
        if (!ParseU32(query, &id, &problem)) {
            return UsageError(self, "model id " + ArgumentQuoted(query) + ": " + problem);
        }
        result = QsCamDataResetByID(id, record.slot());
        if (result != RESULT_OK) {
            return Refused(self, result, CatalogueIdRefusal(id));
        }
    } else {
        result = QsCamDataResetByModelName(query.c_str(), record.slot());
        if (result != RESULT_OK) {
            return Refused(self, result, CatalogueNameRefusal(query));
        }
    }

    std::vector<DecodedItem> items;
    Outcome failure;
    if (!ReadReportItems(self, record.get(), &items, &failure)) {
        return failure;
    }
    return Success(arguments.Has("json") ? RenderJson(query, by_id, id, items)
                                         : ItemReportText(items));
}

}  // namespace

const Command &ShowCommand()
{
    static const Command command = {
        "show",
        "Print all twenty data items of one catalogue model",
        "[--name] NAME-OR-ID",
        "NAME-OR-ID is a model name, matched as the library matches it (exactly):\n"
        "a row with an alias list answers to its aliases and not to its name, any\n"
        "other row to its whole name ('camdata models' lists both). Or a model id in\n"
        "decimal or 0x hex. An argument that starts with a digit is an id; --name\n"
        "takes it as a name.\n",
        {{"name", false}},
        {{"--name", "take NAME-OR-ID as a name even when it starts with a digit"}},
        {"NAME-OR-ID"},
        1,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
