// The catalogue's name index answers as the search from the first row does
// (MatchModelName on each row in turn, the first that answers wins): for
// every name a row can answer to and for the near misses around them.
//
// A row answers only to its model name or to a part of its alias list, so
// every substring of every model name and alias list, with the near misses
// of each, covers every name that any row answers to.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"
#include "catalogue/catalogue_lookup.h"
#include "data/catalogue_name_index.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

// The search from the first row, over rows ended by a null reference.
const CamData *SearchInOrder(const CamData *const *rows, const char *name)
{
    for (; *rows != nullptr; ++rows) {
        if (MatchModelName(**rows, name)) {
            return *rows;
        }
    }
    return nullptr;
}

void AddSubstrings(const std::string &text, std::set<std::string> &names)
{
    for (std::size_t from = 0; from < text.size(); ++from) {
        for (std::size_t to = from + 1; to <= text.size(); ++to) {
            names.insert(text.substr(from, to - from));
        }
    }
}

// Near misses of `name`: case changed (all of it, and one letter at a
// time), a blank or comma before or after, a character more or less, the
// name twice, a byte outside ASCII in place of its last, and the name
// padded to 259, 260 and 261 characters.
void AddNearMisses(const std::string &name, std::set<std::string> &names)
{
    std::string upper = name;
    std::string lower = name;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (upper[i] != lower[i]) {
            std::string toggled = name;
            toggled[i] = c == upper[i] ? lower[i] : upper[i];
            names.insert(toggled);
        }
    }
    names.insert(upper);
    names.insert(lower);
    for (const char *affix : {" ", ",", "1", "a", "E"}) {
        names.insert(name + affix);
        names.insert(affix + name);
    }
    if (!name.empty()) {
        names.insert(name.substr(1));
        names.insert(name.substr(0, name.size() - 1));
        names.insert(name.substr(0, name.size() - 1) + '\xFF');
    }
    names.insert(name + name);
    names.insert(name + "," + name);
    names.insert("\x81" + name);
    for (const std::size_t length : {std::size_t{259}, std::size_t{260}, std::size_t{261}, std::size_t{300}}) {
        if (name.size() < length) {
            names.insert(name + std::string(length - name.size(), ' '));
            names.insert(std::string(length - name.size(), 'x') + name);
        }
    }
}

std::vector<std::string> EnumeratedPropertyNames()
{
    std::vector<std::string> names;
    std::uint32_t count = 0;
    if (ZvEnumCamModelName(&count, nullptr) != RESULT_OK) {
        return names;
    }
    std::vector<char> buffer(4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * count, '\0');
    if (ZvEnumCamModelName(&count, buffer.data()) != RESULT_OK) {
        return names;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        names.emplace_back(&buffer[4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * i]);
    }
    return names;
}

// Every name some row answers to, every near miss of the rows' names and
// items, and the names that the property tables enumerate.
std::set<std::string> Candidates()
{
    std::set<std::string> names = {"", ",", " ", ",,", std::string(260, 'x')};
    std::set<std::string> bases;
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        AddSubstrings((*row)->modelName, names);
        AddSubstrings((*row)->aliasList, names);
        AddSubstrings((*row)->modelCode, names);
        bases.insert((*row)->modelName);
        bases.insert((*row)->aliasList);
        const std::string list = (*row)->aliasList;
        for (std::size_t from = 0; from < list.size();) {
            const std::size_t comma = std::min(list.find(',', from), list.size());
            bases.insert(list.substr(from, comma - from));
            from = comma + 1;
        }
    }
    for (const std::string &name : EnumeratedPropertyNames()) {
        bases.insert(name);
    }
    for (const std::string &base : bases) {
        names.insert(base);
        AddNearMisses(base, names);
    }
    return names;
}

std::string Describe(const CamData *row)
{
    return row == nullptr ? "no row" : std::string("row \"") + row->modelName + '"';
}

TEST(CatalogueNameIndex, AnswersAsTheSearchFromTheFirstRow)
{
    const std::set<std::string> candidates = Candidates();
    std::size_t found = 0;
    for (const std::string &name : candidates) {
        const CamData *expected = SearchInOrder(kModelCatalogue, name.c_str());
        const CamData *got = FindRowByName(name.c_str());
        EXPECT_EQ(got, expected) << '"' << name << "\": " << Describe(got) << ", searched: "
                                 << Describe(expected);
        found += expected != nullptr ? 1 : 0;
    }
    // Every name some row answers to is among the candidates, and each of
    // them is held by the index once.
    std::size_t held = 0;
    for (const CatalogueName &entry : kCatalogueNameIndex.slots) {
        held += entry.length != 0 ? 1 : 0;
    }
    EXPECT_EQ(found, held);
    EXPECT_GT(found, 41u);
}

// The index holds exactly the names that some row answers to, each once,
// with the first row that answers; none of them is empty or longer than
// the index says.
TEST(CatalogueNameIndex, HoldsEachAnsweredNameOnceWithItsFirstRow)
{
    std::set<std::string> held;
    std::size_t longest = 0;
    for (const CatalogueName &entry : kCatalogueNameIndex.slots) {
        if (entry.length == 0) {
            continue;
        }
        const std::string name(entry.text, entry.length);
        EXPECT_TRUE(held.insert(name).second) << "held twice: " << name;
        ASSERT_LT(entry.row, CatalogueSize());
        EXPECT_EQ(SearchInOrder(kModelCatalogue, name.c_str()), kModelCatalogue[entry.row])
            << name;
        longest = std::max(longest, name.size());
    }
    EXPECT_EQ(kCatalogueNameIndex.longest, longest);
    EXPECT_LE(held.size(), kMaxCatalogueNames);

    std::set<std::string> answered;
    for (const std::string &name : Candidates()) {
        if (SearchInOrder(kModelCatalogue, name.c_str()) != nullptr) {
            answered.insert(name);
        }
    }
    EXPECT_EQ(held, answered);
}

// Small catalogues of their own, made into an index by the compiler, where
// the first row that answers must win over a later one and where an alias
// list's first occurrence decides.
constexpr CamData FixtureRow(const char *modelName, const char *aliasList)
{
    CamData row{};
    row.modelName = modelName;
    row.aliasList = aliasList;
    return row;
}

constexpr CamData kListedFirst = FixtureRow("Model X1, Model X2", "Model X1,Model X2");
constexpr CamData kPlainX2 = FixtureRow("Model X2", "");
constexpr CamData kHeadFirst = FixtureRow("Model K20", "Model K20a,Model K20");
constexpr CamData kPlainK20 = FixtureRow("Model K20", "");
constexpr CamData kTailList = FixtureRow("Model Y", "Model Y9,Y9");
constexpr CamData kPlainY9 = FixtureRow("Y9", "");
constexpr const CamData *kFixture[] = {&kListedFirst, &kPlainX2, &kHeadFirst,
                                       &kPlainK20,    &kTailList, &kPlainY9, nullptr};
constexpr CatalogueNameIndex kFixtureIndex = IndexCatalogue(kFixture);

TEST(CatalogueNameIndex, FirstRowThatAnswersWinsInASmallCatalogue)
{
    const struct {
        const char *name;
        const CamData *row;  // null: none
    } cases[] = {
        {"Model X2", &kListedFirst},   // the list answers before the plain row
        {"X2", &kListedFirst},         // a tail of an item
        {"Model X1,Model X2", nullptr},
        {"Model X1, Model X2", nullptr},  // a row with a list is not asked its model name
        {"Model K20", &kPlainK20},     // its first occurrence runs into "Model K20a"
        {"Model K20a", &kHeadFirst},
        {"K20", nullptr},              // runs into "K20a" as well
        {"Y9", &kTailList},            // first in "Model Y9", which runs to the comma
        {"9", &kTailList},
        {"Model Y", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CamData *expected = SearchInOrder(kFixture, c.name);
        const CatalogueName *entry = FindCatalogueName(kFixtureIndex, c.name);
        const CamData *got = entry != nullptr ? kFixture[entry->row] : nullptr;
        EXPECT_EQ(expected, c.row) << "searched: " << Describe(expected);
        EXPECT_EQ(got, c.row) << Describe(got);
    }
}

}  // namespace
}  // namespace camdata
