// camdata names: the model names that the property tables enumerate.
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "tools/byte_reader.h"
#include "tools/commands.h"
#include "tools/json_writer.h"
#include "tools/table.h"
#include "tools/text_quote.h"

namespace camdata_tool {
namespace {

constexpr std::size_t kSlotBytes = CAMDATA_MODEL_NAME_SLOT_BYTES;

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    std::uint32_t count = 0;
    std::uint32_t result = ZvEnumCamModelName(&count, nullptr);
    if (result != RESULT_OK) {
        return Refused(self, result, "the model names could not be counted");
    }
    // Only where size_t is 32 bits wide can a count overflow the size.
    if (static_cast<std::size_t>(count) > (SIZE_MAX - 4) / kSlotBytes) {
        return Unreadable(self, "the library counts " + std::to_string(count) +
                                    " names, more than a buffer can hold");
    }
    std::vector<std::uint8_t> buffer(4 + kSlotBytes * count, 0);
    std::uint32_t capacity = count;
    result = ZvEnumCamModelName(&capacity, buffer.data());
    if (result != RESULT_OK) {
        return Refused(self, result, "the model names were refused");
    }
    ByteReader in(buffer.data(), buffer.size());
    const std::uint32_t written = in.U32();
    if (written != count || capacity != count) {
        return Unreadable(self, "the library counted " + std::to_string(count) +
                                    " names but wrote " + std::to_string(written));
    }
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        bool terminated = false;
        names.push_back(in.Text(kSlotBytes, &terminated));
        if (!terminated) {
            return Unreadable(self, "name slot " + std::to_string(i) + " has no NUL");
        }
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
    // Run has internal linkage, so this entry binds to the one in this file although the other
    // subcommands use the same name.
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

}  // namespace camdata_tool
