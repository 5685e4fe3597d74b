#include "tools/answers/catalogue_rows.h"

#include "camdata/camdata.h"
#include "tools/text/hex.h"
#include "tools/answers/record_handle.h"

namespace camdata::tool {
namespace {

// The text of an item that holds one NUL-terminated text; false when the
// bytes are not one.
bool ReadText(CamData *record, std::uint32_t item, std::string *text, std::uint32_t *result,
              std::string *problem, std::uint32_t id)
{
    std::vector<std::uint8_t> bytes;
    *result = ReadItem(record, item, &bytes);
    const std::string what = "item " + std::to_string(item) + " of model id " + Hex(id, 8);
    if (*result != RESULT_OK) {
        *problem = what + " was refused";
        return false;
    }
    if (bytes.empty() || bytes.back() != 0) {
        *problem = what + " has no final NUL";
        return false;
    }
    text->assign(bytes.begin(), bytes.end() - 1);
    return true;
}

// A model name that is a list of names separated by a comma and a blank.
std::vector<std::string> SplitNameList(const std::string &name)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = name.find(", ", start);
        names.push_back(name.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 2;
    }
}

}  // namespace

bool ReadCatalogue(std::vector<CatalogueRow> *rows, std::uint32_t *result, std::string *problem)
{
    std::vector<CatalogueRow> read;
    for (std::uint32_t index = 0;; ++index) {
        std::uint32_t id = 0;
        *result = QsEnumCamModelID(index, &id);
        if (*result == RESULT_NO_MORE_ITEMS) {
            break;
        }
        if (*result != RESULT_OK) {
            *problem = "the enumeration stopped at index " + std::to_string(index);
            return false;
        }
        RecordHandle record;
        *result = QsCamDataResetByID(id, record.slot());
        if (*result != RESULT_OK) {
            *problem = "the enumerated model id " + Hex(id, 8) + " has no record";
            return false;
        }
        CatalogueRow row{index, id, std::string(), {}};
        std::string aliases;
        if (!ReadText(record.get(), CAMDATA_ITEM_MODEL_NAME, &row.name, result, problem, id) ||
            !ReadText(record.get(), CAMDATA_ITEM_ALIAS_LIST, &aliases, result, problem, id)) {
            return false;
        }
        row.aliases = SplitAliasList(aliases);
        read.push_back(std::move(row));
        if (index == UINT32_MAX) {
            break;
        }
    }
    *rows = std::move(read);
    *result = RESULT_OK;
    return true;
}

std::vector<std::string> SplitAliasList(const std::string &list)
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

std::vector<std::string> AnsweredNames(const CatalogueRow &row)
{
    return row.aliases.empty() ? std::vector<std::string>{row.name} : row.aliases;
}

const CatalogueRow *RowCarrying(const std::vector<CatalogueRow> &rows, const std::string &name)
{
    if (name.empty()) {
        return nullptr;
    }
    for (const CatalogueRow &row : rows) {
        if (row.name == name) {
            return &row;
        }
        for (const std::string &part : SplitNameList(row.name)) {
            if (part == name) {
                return &row;
            }
        }
    }
    return nullptr;
}

}  // namespace camdata::tool
