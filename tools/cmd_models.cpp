// camdata models: index, model id and name of every catalogue row.
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "tools/commands.h"
#include "tools/hex.h"
#include "tools/json_writer.h"
#include "tools/record_handle.h"
#include "tools/table.h"
#include "tools/text_quote.h"

namespace camdata_tool {
namespace {

struct Row {
    std::uint32_t index;
    std::uint32_t id;
    std::string name;
};

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    std::vector<Row> rows;
    for (std::uint32_t index = 0;; ++index) {
        std::uint32_t id = 0;
        std::uint32_t result = QsEnumCamModelID(index, &id);
        if (result == RESULT_NO_MORE_ITEMS) {
            break;
        }
        if (result != RESULT_OK) {
            return Refused(self, result,
                           "the enumeration stopped at index " + std::to_string(index));
        }
        RecordHandle record;
        result = QsCamDataResetByID(id, record.slot());
        if (result != RESULT_OK) {
            return Refused(self, result,
                           "the enumerated model id " + Hex(id, 8) + " has no record");
        }
        std::vector<std::uint8_t> name;
        result = ReadItem(record.get(), 2, &name);
        if (result != RESULT_OK) {
            return Refused(self, result, "item 2 of model id " + Hex(id, 8) + " was refused");
        }
        if (name.empty() || name.back() != 0) {
            return Unreadable(self, "item 2 of model id " + Hex(id, 8) + " has no final NUL");
        }
        rows.push_back({index, id, std::string(name.begin(), name.end() - 1)});
        if (index == UINT32_MAX) {
            break;
        }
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
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
        return Success(json.Document());
    }
    Table table({{"index", Align::kRight}, {"model id", Align::kLeft}, {"name", Align::kLeft}});
    for (const auto &row : rows) {
        table.AddRow({std::to_string(row.index), Hex(row.id, 8), Quoted(row.name)});
    }
    return Success(table.Render() + std::to_string(rows.size()) +
                   (rows.size() == 1 ? " model\n" : " models\n"));
}

}  // namespace

const Command &ModelsCommand()
{
    static const Command command = {
        "models", "List the catalogue: index, model id and name of every row, in search order",
        "",       "",
        {},       {},
        {},       0,
        Run,
    };
    return command;
}

}  // namespace camdata_tool
