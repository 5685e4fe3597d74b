/*
 * Gathers model names from three sources in turn: the library's enumeration, items 2 and 3 of each
 * catalogue row, and a fixed list. KnownNames passes them all through one NameSet, which drops
 * empty and repeated names. A row's texts are copied out by TextItem while its record is open, and
 * the record is released before the next id.
 */
#include "known_names.h"

#include <cstddef>
#include <set>
#include <utility>

#include "camdata/camdata.h"
#include "tests/catalogue_ids.h"

namespace camdata::bench {

namespace {

// The models of property 0x0002 are in neither the catalogue nor the
// enumeration, so no exported function names them; a host knows them from
// its cameras.
const char *const kNamesOutsideCatalogue[] = {
    "Model X1", "Model X2", "Model X31", "Model Y31", "Model Z31", "Model X3, Model Y3, Model Z3",
};

// The set decides whether a name is new; the vector keeps the order in which names came, which the
// sorted set would lose.
class NameSet {
public:
    void Add(const std::string &name)
    {
        if (!name.empty() && seen_.insert(name).second) {
            names_.push_back(name);
        }
    }
    // The whole text, then each part between separators.
    void AddWithParts(const std::string &text, const std::string &separator)
    {
        Add(text);
        std::size_t start = 0;
        // "Model X3, Model Y3" split at ", " ends its first part at 8 and starts the next at 10. A
        // text without the separator comes up again as its own single part, which Add ignores. The
        // separator must not be empty, or `start` would never advance.
        for (;;) {
            const std::size_t end = text.find(separator, start);
            Add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + separator.size();
        }
    }
    std::vector<std::string> Take() { return std::move(names_); }

private:
    std::set<std::string> seen_;
    std::vector<std::string> names_;
};

std::string TextItem(CamData *record, std::uint32_t item)
{
    std::uint32_t size = 0;
    // A size of 0 must stop here, since `size - 1` below would wrap around.
    if (QsGetCamData(record, item, &size, nullptr) != RESULT_OK || size == 0) {
        return {};
    }
    std::string text(size, '\0');
    QsGetCamData(record, item, &size, &text[0]);
    text.resize(size - 1);  // the NUL
    return text;
}

}  // namespace

std::vector<std::string> KnownNames()
{
    NameSet names;
    std::uint32_t count = 0;
    ZvEnumCamModelName(&count, nullptr);
    // The count takes the first 4 bytes, then come slots of fixed size; each name is read from its
    // slot's start up to its NUL.
    std::vector<char> listed(4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * count, '\0');
    ZvEnumCamModelName(&count, listed.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        names.Add(&listed[4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * i]);
    }
    for (const std::uint32_t id : test::CatalogueIds()) {
        CamData *record = nullptr;
        if (QsCamDataResetByID(id, &record) != RESULT_OK) {
            continue;
        }
        // The two items use different separators: a comma and a space in item 2, a bare comma in
        // item 3.
        names.AddWithParts(TextItem(record, 2), ", ");
        names.AddWithParts(TextItem(record, 3), ",");
        QsCamDataRelease(record);
    }
    // Added whole, so the entry with commas stays one name.
    for (const char *name : kNamesOutsideCatalogue) {
        names.Add(name);
    }
    return names.Take();
}

}  // namespace camdata::bench
