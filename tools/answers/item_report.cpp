#include "tools/answers/item_report.h"

#include <string>

#include "tools/answers/catalogue_rows.h"
#include "tools/text/hex.h"
#include "tools/text/result_text.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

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
        // Only a live item gets here: the camera (or the library asking
        // it) refused this reading.
        return "refused: " + ResultText(item.result);
    }
    switch (item.definition->kind) {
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
        if (decoded.definition->item == item) {
            return &decoded;
        }
    }
    return nullptr;
}

void WriteValue(JsonWriter &json, const DecodedItem &item)
{
    switch (item.definition->kind) {
    case ItemKind::kHex16:
    case ItemKind::kHex32:
    case ItemKind::kDecimal32: json.Member("value", item.number); return;
    case ItemKind::kText:
        json.Member("value", item.text);
        if (item.definition->item == 3) {
            json.Key("aliases");
            json.BeginInlineArray();
            for (const auto &alias : SplitAliasList(item.text)) {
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

}  // namespace

std::string ItemReportText(const std::vector<DecodedItem> &items)
{
    const DecodedItem *name = Find(items, 2);
    const DecodedItem *id = Find(items, 1);
    std::string out = Quoted(name->text) + ", model id " + Hex(id->number, 8) + "\n\n";

    Table table({{"item", Align::kRight},
                 {"name", Align::kLeft},
                 {"bytes", Align::kRight},
                 {"value", Align::kLeft},
                 {"meaning", Align::kLeft}});
    for (const auto &item : items) {
        table.AddRow({Dec(item.definition->item), item.definition->label,
                      item.result == RESULT_OK ? Dec(item.size) : "-", ValueText(item),
                      item.definition->meaning});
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

void WriteItemsJson(JsonWriter &json, const std::vector<DecodedItem> &items)
{
    json.Key("items");
    json.BeginArray();
    for (const auto &item : items) {
        json.BeginObject();
        json.Member("item", item.definition->item);
        json.Member("key", item.definition->key);
        json.Member("name", item.definition->label);
        json.Member("meaning", item.definition->meaning);
        if (item.definition->live) {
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
}

}  // namespace camdata::tool
