// camdata show NAME-OR-ID: every data item of one catalogue model.
#include <string>

#include "camdata/camdata.h"
#include "tools/commands.h"
#include "tools/hex.h"
#include "tools/json_writer.h"
#include "tools/model_items.h"
#include "tools/number.h"
#include "tools/record_handle.h"
#include "tools/result_text.h"
#include "tools/table.h"
#include "tools/text_quote.h"

namespace camdata_tool {
namespace {

constexpr char kUnavailable[] = "not available without a camera";

std::string Dec(std::uint64_t value) { return std::to_string(value); }

std::string AreaText(const Area &area)
{
    std::string text = "left " + Dec(area.left) + ", right " + Dec(area.right) + ", top " +
                       Dec(area.top) + ", bottom " + Dec(area.bottom);
    if (area.left == 0 && area.right == 0 && area.top == 0 && area.bottom == 0) {
        text += " (the whole thumbnail)";
    }
    return text;
}

std::string ValueText(const DecodedItem &item)
{
    if (item.result != RESULT_OK) {
        return std::string(kUnavailable) + ": " + ResultText(item.result);
    }
    switch (item.spec->kind) {
    case ItemKind::kHex16: return Hex(item.number, 4);
    case ItemKind::kHex32: return Hex(item.number, 8);
    case ItemKind::kDecimal32: return Dec(item.number);
    case ItemKind::kText: return item.text.empty() ? "(none)" : Quoted(item.text);
    case ItemKind::kImageSizes:
        return Dec(item.image_sizes.size()) +
               (item.image_sizes.size() == 1 ? " record" : " records") +
               (item.image_sizes.empty() ? "" : ", below");
    case ItemKind::kArea: return AreaText(item.area);
    case ItemKind::kSize: return Dec(item.area.left) + " x " + Dec(item.area.right);
    case ItemKind::kQualityTable:
        return Dec(item.quality_entries.size()) +
               (item.quality_entries.size() == 1 ? " entry" : " entries") +
               (item.quality_entries.empty() ? "" : ", below");
    }
    return std::string();
}

const DecodedItem *Find(const std::vector<DecodedItem> &items, std::uint32_t item)
{
    for (const auto &decoded : items) {
        if (decoded.spec->item == item) {
            return &decoded;
        }
    }
    return nullptr;
}

std::string RenderText(const std::vector<DecodedItem> &items)
{
    const DecodedItem *name = Find(items, 2);
    const DecodedItem *id = Find(items, 1);
    std::string out = Quoted(name->text) + ", model id " + Hex(id->number, 8) + "\n\n";

    Table table({{"item", Align::kRight},
                 {"name", Align::kLeft},
                 {"bytes", Align::kRight},
                 {"value", Align::kLeft}});
    for (const auto &item : items) {
        table.AddRow({Dec(item.spec->item), item.spec->label,
                      item.result == RESULT_OK ? Dec(item.size) : "-", ValueText(item)});
    }
    out += table.Render();

    const DecodedItem *sizes = Find(items, 8);
    if (!sizes->image_sizes.empty()) {
        Table records({{"#", Align::kRight},
                       {"label", Align::kLeft},
                       {"width", Align::kRight},
                       {"height", Align::kRight}});
        for (std::size_t i = 0; i < sizes->image_sizes.size(); ++i) {
            const ImageSize &size = sizes->image_sizes[i];
            records.AddRow({Dec(i), Quoted(size.label), Dec(size.width), Dec(size.height)});
        }
        out += "\nimage sizes (item 8)\n" + records.Render("  ");
    }

    const DecodedItem *quality = Find(items, 19);
    if (quality->result == RESULT_OK && !quality->quality_entries.empty()) {
        Table entries({{"#", Align::kRight},
                       {"quality", Align::kLeft},
                       {"kind", Align::kLeft},
                       {"size code", Align::kLeft},
                       {"bytes", Align::kRight}});
        for (std::size_t i = 0; i < quality->quality_entries.size(); ++i) {
            const QualityEntry &entry = quality->quality_entries[i];
            entries.AddRow({Dec(i), Hex(entry.quality, 2), Hex(entry.kind, 2),
                            Hex(entry.size_code, 2), Dec(entry.byte_count)});
        }
        out += "\nquality entries (item 19)\n" + entries.Render("  ");
    }
    return out;
}

std::vector<std::string> SplitAliases(const std::string &list)
{
    std::vector<std::string> names;
    if (list.empty()) {
        return names;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        names.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

void WriteValue(JsonWriter &json, const DecodedItem &item)
{
    switch (item.spec->kind) {
    case ItemKind::kHex16:
    case ItemKind::kHex32:
    case ItemKind::kDecimal32: json.Member("value", item.number); return;
    case ItemKind::kText:
        json.Member("value", item.text);
        if (item.spec->item == 3) {
            json.Key("aliases");
            json.BeginInlineArray();
            for (const auto &alias : SplitAliases(item.text)) {
                json.String(alias);
            }
            json.EndArray();
        }
        return;
    case ItemKind::kImageSizes:
        json.Key("value");
        json.BeginArray();
        for (const auto &size : item.image_sizes) {
            json.BeginObject();
            json.Member("label", size.label);
            json.Member("width", size.width);
            json.Member("height", size.height);
            json.EndObject();
        }
        json.EndArray();
        return;
    case ItemKind::kArea:
        json.Key("value");
        json.BeginObject();
        json.Member("left", item.area.left);
        json.Member("right", item.area.right);
        json.Member("top", item.area.top);
        json.Member("bottom", item.area.bottom);
        json.EndObject();
        return;
    case ItemKind::kSize:
        json.Key("value");
        json.BeginObject();
        json.Member("width", item.area.left);
        json.Member("height", item.area.right);
        json.EndObject();
        return;
    case ItemKind::kQualityTable:
        json.Key("value");
        json.BeginArray();
        for (const auto &entry : item.quality_entries) {
            json.BeginObject();
            json.Member("quality", entry.quality);
            json.Member("kind", entry.kind);
            json.Member("size_code", entry.size_code);
            json.Member("bytes", entry.byte_count);
            json.EndObject();
        }
        json.EndArray();
        return;
    }
}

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
    json.Key("items");
    json.BeginArray();
    for (const auto &item : items) {
        json.BeginObject();
        json.Member("item", item.spec->item);
        json.Member("key", item.spec->key);
        json.Member("name", item.spec->label);
        if (item.spec->live) {
            json.MemberBool("available", item.result == RESULT_OK);
        }
        if (item.result == RESULT_OK) {
            json.Member("size", item.size);
            WriteValue(json, item);
        } else {
            const std::string name = ResultName(item.result);
            if (name.empty()) {
                json.MemberNull("result");
            } else {
                json.Member("result", name);
            }
            json.Member("result_code", item.result);
        }
        json.EndObject();
    }
    json.EndArray();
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
            return UsageError(self, "model id '" + query + "': " + problem);
        }
        result = QsCamDataResetByID(id, record.slot());
        if (result != RESULT_OK) {
            return Refused(self, result, "no catalogue row has the model id " + Hex(id, 8));
        }
    } else {
        result = QsCamDataResetByModelName(query.c_str(), record.slot());
        if (result != RESULT_OK) {
            return Refused(self, result, "no catalogue row answers to " + Quoted(query));
        }
    }

    std::vector<DecodedItem> items;
    std::uint32_t item_failed = 0;
    std::string problem;
    result = ReadModelItems(record.get(), &items, &item_failed, &problem);
    if (result != RESULT_OK) {
        return Refused(self, result, "item " + std::to_string(item_failed) + " was refused");
    }
    if (!problem.empty()) {
        return Unreadable(self, problem);
    }
    return Success(arguments.Has("json") ? RenderJson(query, by_id, id, items) : RenderText(items));
}

}  // namespace

const Command &ShowCommand()
{
    static const Command command = {
        "show",
        "Print all twenty data items of one catalogue model",
        "[--name] NAME-OR-ID",
        "NAME-OR-ID is a model name, matched as the library matches it (exactly,\n"
        "alias lists included), or a model id in decimal or 0x hex. An argument that\n"
        "starts with a digit is an id; --name takes it as a name.\n",
        {{"name", false}},
        {{"--name", "take NAME-OR-ID as a name even when it starts with a digit"}},
        {"NAME-OR-ID"},
        1,
        Run,
    };
    return command;
}

}  // namespace camdata_tool
