// The census of the shipped catalogue: how many rows hold each value of each
// field. One table, one row per field; a row that fails names its field and
// shows the whole count it found.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model_catalogue.h"

namespace camdata {
namespace {

// The array carries no length, so the walk ends at its null entry and would run off the end
// without it. The result points at the catalogue's own rows, copying none, and each test below
// goes over it.
std::vector<const CamData *> Rows()
{
    std::vector<const CamData *> rows;
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        rows.push_back(*row);
    }
    return rows;
}

// Zero gives a plain "0", other values an upper-case form without leading zeros, as 0x1F00 gives
// "0x1F00". The keys expected in Census() must be spelt the same way, since they are compared as
// text.
std::string Hex(std::uint32_t value)
{
    std::ostringstream text;
    text << std::hex << std::uppercase << value;
    return value == 0 ? "0" : "0x" + text.str();
}

// A text too short for the range answers false, so a caller may ask before it knows the length.
bool Digits(const std::string &text, std::size_t from, std::size_t count)
{
    if (text.size() < from + count) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Lower(char c) { return c >= 'a' && c <= 'z'; }

// The forms of a model code.
std::string CodeForm(const CamData &row)
{
    const std::string code = row.modelCode;
    // Each form checks the length before it reads single characters, so code[3] or code[4] is
    // never read past the end. "905" stops here and "905R" at the next test.
    if (code.size() == 3 && Digits(code, 0, 3)) {
        return "three digits";
    }
    if (code.size() == 4 && Digits(code, 0, 3) && (Upper(code[3]) || Lower(code[3]))) {
        return "three digits and a letter";
    }
    if (code.size() == 5 && Upper(code[0]) && Upper(code[1]) && Digits(code, 2, 3)) {
        return "two letters and three digits";
    }
    // D, two digits, an optional lower-case letter, a blank, the standard.
    if (code.size() >= 7 && code[0] == 'D' && Digits(code, 1, 2)) {
        // Position 3 follows the D and two digits. In "D95 NTSC" it is already the blank, so the
        // standard is " NTSC"; a lower-case letter there moves the cut to 4. The blank stays in
        // the compared text, so a missing or doubled one is no camcorder code.
        std::size_t at = 3;
        if (Lower(code[at])) {
            ++at;
        }
        const std::string standard = code.substr(at);
        if (standard == " NTSC" || standard == " PAL") {
            return "camcorder";
        }
    }
    // The code becomes part of the key, which no expected count holds, so a failing census shows
    // the odd code itself.
    return "other: " + code;
}

// How many names a list holds, given its separator.
std::size_t NamesIn(const char *list, const char *separator)
{
    // Without this case an empty alias list would count as one name, because the count below
    // starts at 1.
    if (*list == '\0') {
        return 0;
    }
    // One name more than there are separators: "Model R61,Model P61,Model Q61" has two commas and
    // gives 3. The separator must not be empty, since strstr would then match at the terminator
    // and p + 1 would pass it.
    std::size_t names = 1;
    for (const char *p = std::strstr(list, separator); p != nullptr;
         p = std::strstr(p + 1, separator)) {
        ++names;
    }
    return names;
}

std::string Labels(const CamData &row)
{
    std::string labels;
    for (std::uint32_t i = 0; i < row.imageSizeCount; ++i) {
        // The labels keep their listed order, so the same labels in another order make a different
        // census key.
        labels += (i == 0 ? "" : ", ") + std::string(row.imageSizes[i].name);
    }
    return labels;
}

std::string Area(const CamData &row)
{
    const ThumbnailArea &a = row.thumbnailArea;
    std::ostringstream text;
    text << a.left << ", " << a.right << ", " << a.top << ", " << a.bottom;
    return text.str();
}

std::string KindTwoEntries(const CamData &row)
{
    int kindTwo = 0;
    for (std::uint32_t i = 0; i < row.qualityEntryCount; ++i) {
        kindTwo += row.qualityEntries[i].kind == 2 ? 1 : 0;
    }
    // The count is unsigned, so the test for more than 0 must come first: 0 - 1 would wrap to a
    // huge index.
    const bool last = row.qualityEntryCount > 0 &&
                      row.qualityEntries[row.qualityEntryCount - 1].kind == 2;
    if (kindTwo == 0) {
        return "none";
    }
    // Two entries of kind 2, or a single one before the end, both give "misplaced", a key the
    // census does not expect.
    return kindTwo == 1 && last ? "one, the last" : "misplaced";
}

// Size codes in the order of the sizes they stand for, largest first.
int SizeRank(std::uint8_t code)
{
    // Code 3 ranks between 1 and 2, so the codes of a four-size model run 0, 1, 3, 2. Code 2 takes
    // the default along with unknown codes, which QualityEntriesUseTheirVocabulary reports.
    switch (code) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 2;
    default: return 3;
    }
}

// The order of the entries of kind 1.
std::string EntryOrder(const CamData &row)
{
    // Both guesses hold until a pair of neighbours breaks them. A row with a single entry has no
    // pair and breaks neither, so it is counted as largest first.
    bool largestFirst = true;
    bool smallestFirst = true;
    for (std::uint32_t i = 1; i < row.qualityEntryCount; ++i) {
        const QualitySizeEntry &a = row.qualityEntries[i - 1];
        const QualitySizeEntry &b = row.qualityEntries[i];
        // A closing (0, 2, 0) has size rank 0 and would break the falling order after a small
        // size. Testing b alone is enough while kind 2 stands last, which KindTwoEntries checks.
        if (b.kind != 1) {
            continue;
        }
        const int ra = SizeRank(a.sizeCode);
        const int rb = SizeRank(b.sizeCode);
        // Quality matters only within one size: from size 0, quality 2 to size 1, quality 5 is
        // still in order, since rank 0 is below 1. Two entries equal in both size and quality
        // break both orders.
        largestFirst = largestFirst && (ra < rb || (ra == rb && a.quality > b.quality));
        smallestFirst = smallestFirst && (ra > rb || (ra == rb && a.quality < b.quality));
    }
    if (largestFirst) {
        return "largest size first, falling quality";
    }
    return smallestFirst ? "smallest size first, rising quality" : "unordered";
}

std::string Number(std::uint32_t value) { return std::to_string(value); }

// The value member is a plain function pointer, so a lambda in the table can capture nothing. It
// turns a field into text, and expected maps each such text to its number of rows.
struct CensusRow {
    const char *field;
    std::string (*value)(const CamData &);
    std::map<std::string, int> expected;
};

const std::vector<CensusRow> &Census()
{
    // The counts of each field add up to 41, so a new catalogue row raises one count in every
    // entry. Related entries must agree: the 15 rows with two image sizes are the 13 of "Large,
    // Small" and the 2 of "1488X1128, 640X480".
    static const std::vector<CensusRow> census = {
        {"modelCode form", CodeForm,
         {{"three digits", 21}, {"three digits and a letter", 9},
          {"two letters and three digits", 1}, {"camcorder", 10}}},
        {"modelName names",
         [](const CamData &r) { return NamesIn(r.modelName, ", ") == 1 ? std::string("one") : "list"; },
         {{"one", 35}, {"list", 6}}},
        {"reservedWord", [](const CamData &r) { return Number(r.reservedWord); }, {{"0", 41}}},
        {"item4Code", [](const CamData &r) { return Number(r.item4Code); },
         {{"1", 3}, {"3", 3}, {"2", 35}}},
        {"item9Flag", [](const CamData &r) { return Number(r.item9Flag); }, {{"1", 28}, {"0", 13}}},
        {"item5Flag", [](const CamData &r) { return Number(r.item5Flag); }, {{"1", 11}, {"0", 30}}},
        {"item6Flag", [](const CamData &r) { return Number(r.item6Flag); }, {{"1", 40}, {"0", 1}}},
        {"reservedText1", [](const CamData &r) { return std::string(r.reservedText1); },
         {{"dummy", 41}}},
        {"reservedText2", [](const CamData &r) { return std::string(r.reservedText2); },
         {{"dummy", 41}}},
        {"item10Mask", [](const CamData &r) { return Hex(r.item10Mask); },
         {{"0x1F00", 39}, {"0xF00", 2}}},
        {"item12Flags", [](const CamData &r) { return Hex(r.item12Flags); },
         {{"0", 19}, {"0x3", 14}, {"0x7", 5}, {"0x80000001", 3}}},
        {"item13Flags", [](const CamData &r) { return Hex(r.item13Flags); },
         {{"0", 33}, {"0x11", 2}, {"0x11111", 3}, {"0x11011", 1}, {"0x10020", 1}, {"0x11041", 1}}},
        {"item14Level", [](const CamData &r) { return Number(r.item14Level); },
         {{"110", 27}, {"100", 10}, {"0", 4}}},
        {"item15Flag", [](const CamData &r) { return Number(r.item15Flag); }, {{"1", 1}, {"0", 40}}},
        {"qualityEntryCount", [](const CamData &r) { return Number(r.qualityEntryCount); },
         {{"9", 14}, {"5", 7}, {"1", 4}, {"6", 4}, {"3", 3}, {"13", 3}, {"2", 2}, {"10", 2},
          {"4", 1}, {"7", 1}}},
        {"quality entries of kind 2", KindTwoEntries, {{"one, the last", 14}, {"none", 27}}},
        {"quality entry order", EntryOrder,
         {{"largest size first, falling quality", 39}, {"smallest size first, rising quality", 2}}},
        {"imageSizeCount", [](const CamData &r) { return Number(r.imageSizeCount); },
         {{"1", 4}, {"2", 15}, {"3", 19}, {"4", 3}}},
        {"imageSizes labels", Labels,
         {{"Large, Middle, Small", 19}, {"Large, Small", 13}, {"Large, Medium1, Medium2, Small", 3},
          {"640X480", 2}, {"768X576", 2}, {"1488X1128, 640X480", 2}}},
        {"thumbnailArea", Area, {{"0, 0, 0, 0", 38}, {"0, 159, 7, 112", 3}}},
        {"aliasList", [](const CamData &r) { return std::string(*r.aliasList == '\0' ? "empty" : "list"); },
         {{"empty", 37}, {"list", 4}}},
        {"item17Flag", [](const CamData &r) { return Number(r.item17Flag); }, {{"1", 2}, {"0", 39}}},
        {"item20Flag", [](const CamData &r) { return Number(r.item20Flag); }, {{"1", 40}, {"0", 1}}},
    };
    return census;
}

std::string Show(const std::map<std::string, int> &counts)
{
    std::string text;
    for (const auto &count : counts) {
        text += "  " + count.first + ": " + std::to_string(count.second) + "\n";
    }
    return text;
}

TEST(CatalogueCensus, EveryFieldHoldsItsValuesInTheirNumbersOfRows)
{
    const std::vector<const CamData *> rows = Rows();
    // A wrong number of rows ends the test here, as it would upset the counts of every field.
    ASSERT_EQ(rows.size(), 41u);
    for (const CensusRow &field : Census()) {
        std::map<std::string, int> found;
        for (const CamData *row : rows) {
            ++found[field.value(*row)];
        }
        // Comparing whole maps catches an unexpected value and a vanished one as well as a wrong
        // count. A failure does not stop the loop, so one run reports all fields that differ.
        EXPECT_EQ(found, field.expected) << field.field << " counts:\n" << Show(found);
    }
}

TEST(CatalogueCensus, IdsNamesAndCodesAreDistinct)
{
    std::map<std::uint32_t, int> ids;
    std::map<std::string, int> names;
    std::map<std::string, int> codes;
    for (const CamData *row : Rows()) {
        // The first row with an id raises its count to 1; a second makes it 2 and fails at the
        // repeating row. Names and codes work alike, comparing whole texts.
        EXPECT_EQ(++ids[row->modelId], 1) << Hex(row->modelId);
        EXPECT_EQ(++names[row->modelName], 1) << row->modelName;
        EXPECT_EQ(++codes[row->modelCode], 1) << row->modelCode;
    }
    // This also fails for an empty catalogue, where the loop above would check nothing.
    EXPECT_EQ(ids.size(), 41u);
}

// Names of at most 27 characters, codes of 3 to 9, labels well inside the
// 64-byte field of item 8; the two regional lists are the one exception
// (28 characters), kept for the names their families are known by.
TEST(CatalogueCensus, TextsHaveTheirLengths)
{
    for (const CamData *row : Rows()) {
        SCOPED_TRACE(row->modelName);
        const std::size_t code = std::strlen(row->modelCode);
        EXPECT_GE(code, 3u);
        // The longest camcorder form sets this limit: D, two digits, a letter and " NTSC" make 1 +
        // 2 + 1 + 5 = 9.
        EXPECT_LE(code, 9u);
        // Three names mark a regional list: "Model R6, Model P6, Model Q6" is three times 8
        // characters and two separators of 2, so 28.
        const bool regional = NamesIn(row->modelName, ", ") == 3;
        EXPECT_LE(std::strlen(row->modelName), regional ? 28u : 27u);
        for (std::uint32_t i = 0; i < row->imageSizeCount; ++i) {
            EXPECT_LT(std::strlen(row->imageSizes[i].name), 64u);
        }
    }
}

// Quality 5, 3 or 2 with kind 1; kind 2 only as (0, 2, 0); size codes that
// the model's image sizes have; byte counts from 51,200 to 8,388,608, both
// ends reached.
TEST(CatalogueCensus, QualityEntriesUseTheirVocabulary)
{
    // Starting from the opposite extremes lets the first entry replace both values.
    std::uint32_t smallest = UINT32_MAX;
    std::uint32_t largest = 0;
    for (const CamData *row : Rows()) {
        SCOPED_TRACE(row->modelName);
        const std::uint32_t sizes = row->imageSizeCount;
        for (std::uint32_t i = 0; i < row->qualityEntryCount; ++i) {
            const QualitySizeEntry &e = row->qualityEntries[i];
            if (e.kind == 2) {
                EXPECT_EQ(e.quality, 0);
                EXPECT_EQ(e.sizeCode, 0);
            } else {
                EXPECT_EQ(e.kind, 1);
                EXPECT_TRUE(e.quality == 5 || e.quality == 3 || e.quality == 2) << int{e.quality};
                // Two sizes allow codes 0 and 2, three add code 1, and only four allow code 3.
                const bool fits = e.sizeCode == 0 || (e.sizeCode == 2 && sizes >= 2) ||
                                  (e.sizeCode == 1 && sizes >= 3) || (e.sizeCode == 3 && sizes == 4);
                EXPECT_TRUE(fits) << "size code " << int{e.sizeCode} << " of " << sizes << " sizes";
            }
            // This stands outside the branches, so the byte counts of kind 2 entries are held to
            // the same range.
            smallest = std::min(smallest, e.byteCount);
            largest = std::max(largest, e.byteCount);
        }
    }
    EXPECT_EQ(smallest, 51200u);
    EXPECT_EQ(largest, 8388608u);
}

// Each valid image size has a label and is smaller than the one before it.
TEST(CatalogueCensus, ImageSizesAreListedLargestFirst)
{
    for (const CamData *row : Rows()) {
        SCOPED_TRACE(row->modelName);
        for (std::uint32_t i = 1; i < row->imageSizeCount; ++i) {
            const ImageSizeEntry &before = row->imageSizes[i - 1];
            const ImageSizeEntry &after = row->imageSizes[i];
            // Areas are compared, not widths: 1600 x 1200 = 1,920,000, then 786,432, then 307,200.
            // Equal areas fail too.
            EXPECT_GT(before.width * before.height, after.width * after.height) << after.name;
        }
    }
}

// The two rows whose entries run smallest size first are camcorders.
TEST(CatalogueCensus, OnlyCamcordersListTheirSmallestSizeFirst)
{
    for (const CamData *row : Rows()) {
        // The text must stay the same as the one EntryOrder returns; otherwise no row is selected
        // and the test passes without checking anything.
        if (EntryOrder(*row) == "smallest size first, rising quality") {
            EXPECT_EQ(CodeForm(*row), "camcorder") << row->modelName;
        }
    }
}

// An alias list holds as many names as the comma-and-blank list that is the
// row's model name; item 17 is set exactly on the still cameras among them.
TEST(CatalogueCensus, AliasListsMatchTheirModelNames)
{
    for (const CamData *row : Rows()) {
        SCOPED_TRACE(row->modelName);
        const std::size_t aliases = NamesIn(row->aliasList, ",");
        // A row without aliases may still have a list as its model name: the census counts 6 such
        // names but only 4 alias lists.
        if (aliases != 0) {
            EXPECT_GE(aliases, 2u);
            EXPECT_LE(aliases, 3u);
            EXPECT_EQ(NamesIn(row->modelName, ", "), aliases);
            // Counting by "," gives the same number with or without a blank after it, so the blank
            // needs its own check.
            EXPECT_EQ(std::strstr(row->aliasList, ", "), nullptr) << "blank after a comma";
        }
        const bool still = CodeForm(*row) != "camcorder";
        // The flag is checked in both directions, so a camcorder with aliases must hold 0. With
        // the census, 2 of the 4 rows with aliases are still cameras.
        EXPECT_EQ(row->item17Flag, still && aliases != 0 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace camdata
