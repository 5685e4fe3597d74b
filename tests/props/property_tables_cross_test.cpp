// The facts that tie the property tables to the model catalogue: both
// describe the same models, so the values that they share must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_lookup.h"
#include "data/model_catalogue.h"
#include "data/property_tables.h"
#include "props/property_tables_view.h"

namespace {

using namespace camdata;
using tables::Lookup;
using tables::NameSet;

std::vector<const CamData *> CatalogueRows()
{
    // Collects pointers to the rows up to the null pointer that ends the catalogue. The rows
    // themselves are not copied.
    std::vector<const CamData *> rows;
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        rows.push_back(*row);
    }
    return rows;
}

// The catalogue row of a name of the full set, by the model id that 0xD049
// holds for it.
const CamData *ModelOf(const std::string &name)
{
    const ModelU32Row *id = Lookup(kTableD049, name);
    // Null either when 0xD049 lacks the name or when the catalogue has no row for the id, so
    // callers have to check before using the result.
    return id == nullptr ? nullptr : FindRowById(id->value);
}

TEST(PropertyTablesCross, FullNameSetIsTheCatalogueNamesAnd22FurtherForms)
{
    const NameSet full = tables::SetOf(tables::RowNames(0x5A01));
    NameSet catalogueNames;
    for (const CamData *row : CatalogueRows()) {
        catalogueNames.insert(row->modelName);
        // Every catalogue name must be in the full set, which makes the counts below add up: 41
        // names from the catalogue and 22 others are the 63 of the full set.
        EXPECT_EQ(full.count(row->modelName), 1u) << row->modelName;
    }
    EXPECT_EQ(catalogueNames.size(), 41u);
    std::size_t further = 0;
    for (const std::string &name : full) {
        if (catalogueNames.count(name) == 0) {
            ++further;
        }
    }
    EXPECT_EQ(further, 22u);
}

TEST(PropertyTablesCross, Value0001IsItem13OfTheCatalogueRow)
{
    for (const CamData *row : CatalogueRows()) {
        const ModelU32Row *flags = Lookup(kTable0001, row->modelName);
        // 0x0001 has every name of the full set except "Model C61", so this also requires that no
        // catalogue row uses that as its model name.
        ASSERT_NE(flags, nullptr) << row->modelName;
        EXPECT_EQ(flags->value, row->item13Flags) << row->modelName;
    }
}

TEST(PropertyTablesCross, Value0xD049IsTheModelIdAndEveryNameBelongsToACatalogueModel)
{
    // Checks the ids against the catalogue first. ModelOf, used in the second loop and in the
    // tests below, takes its answer from these same ids.
    for (const CamData *row : CatalogueRows()) {
        const ModelU32Row *id = Lookup(kTableD049, row->modelName);
        ASSERT_NE(id, nullptr) << row->modelName;
        EXPECT_EQ(id->value, row->modelId) << row->modelName;
    }
    for (const std::string &name : tables::RowNames(0xD049)) {
        EXPECT_NE(ModelOf(name), nullptr) << name;
        // Where the catalogue answers to the name itself, it names the same model.
        if (const CamData *byName = FindRowByName(name.c_str())) {
            EXPECT_EQ(ModelOf(name), byName) << name;
        }
    }
}

TEST(PropertyTablesCross, FormsOfOneModelShareTheirModelValues)
{
    // Every form of a model holds the same thumbnail area, image types and
    // 0x5A01 value as the model's catalogue name.
    for (const std::string &name : tables::RowNames(0xD049)) {
        const CamData *model = ModelOf(name);
        ASSERT_NE(model, nullptr) << name;
        // The catalogue's own name for the model is the reference that each other form is compared
        // with.
        const std::string own = model->modelName;
        EXPECT_EQ(Lookup(kTable5A01, name)->value, Lookup(kTable5A01, own)->value) << name;
        // Compares addresses, not contents: forms of one model must refer to the very same array
        // of image types.
        EXPECT_EQ(Lookup(kTableD02C, name)->entries, Lookup(kTableD02C, own)->entries) << name;
        EXPECT_EQ(Lookup(kTableD046, name)->value, Lookup(kTableD046, own)->value) << name;
    }
}

TEST(PropertyTablesCross, Value0xD02DIsTheCatalogueThumbnailAreaAsBottomLeftRightTop)
{
    for (const std::string &name : tables::RowNames(0xD02D)) {
        const CamData *model = ModelOf(name);
        ASSERT_NE(model, nullptr) << name;
        // A copy, so that filling in the default below leaves the catalogue row as it is.
        ThumbnailArea area = model->thumbnailArea;
        // An area of four zeros stands for the whole thumbnail and is replaced before the
        // comparison, because 0xD02D spells the numbers out.
        if (area.left == 0 && area.right == 0 && area.top == 0 && area.bottom == 0) {
            area = ThumbnailArea{0, 159, 0, 119};  // the whole 160 by 120 thumbnail
        }
        const ModelQuadRow *row = Lookup(kTableD02D, name);
        ASSERT_NE(row, nullptr);
        // The table's order differs from that of the struct. The whole thumbnail becomes 119, 0,
        // 159, 0, the row {0x77, 0, 0x9F, 0} of the table.
        EXPECT_EQ(std::vector<std::uint32_t>(std::begin(row->values), std::end(row->values)),
                  (std::vector<std::uint32_t>{area.bottom, area.left, area.right, area.top}))
            << name;
    }
}

TEST(PropertyTablesCross, Value0x5A01Is0xFExactlyForModelGroupD01E)
{
    for (const ModelU32Row *row = kTable5A01; row->name[0] != '\0'; ++row) {
        // Comparing two truth values checks both directions: a listed name without 0xF fails, and
        // so does a name with 0xF that is not listed.
        EXPECT_EQ(row->value == 0xF, tables::Listed(kModelGroupD01E, row->name)) << row->name;
    }
}

TEST(PropertyTablesCross, The0002NamesAreInNoOtherTableNorTheCatalogue)
{
    // Every code that the tables view can read except 0x0002 itself, 25 in all. The list is kept
    // by hand, so a new table is covered only once its code is added.
    constexpr std::uint16_t kOtherCodes[] = {
        0x0001, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D, 0xD010,
        0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C, 0xD02D,
        0xD032, 0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049};
    for (const std::string &name : tables::RowNames(0x0002)) {
        for (std::uint16_t code : kOtherCodes) {
            EXPECT_EQ(tables::SetOf(tables::RowNames(code)).count(name), 0u)
                << name << " in 0x" << std::hex << code;
        }
        EXPECT_EQ(FindRowByName(name.c_str()), nullptr) << name;
        for (const CamData *row : CatalogueRows()) {
            EXPECT_NE(name, row->modelName);
            // A substring search, so it fails even where the name is only part of a longer alias.
            EXPECT_EQ(std::strstr(row->aliasList, name.c_str()), nullptr) << name;
        }
    }
}

TEST(PropertyTablesCross, SpecialModelsAreTheCatalogueModelsOfTheirCodes)
{
    const CamData *special = FindRowByName("Model K19");
    // Stops the test before the pointer is used on the next line.
    ASSERT_NE(special, nullptr);
    EXPECT_STREQ(special->modelCode, "907");
    EXPECT_NE(FindRowByName("Model R5"), nullptr);
}

}  // namespace
