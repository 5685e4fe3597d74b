// MatchModelName on small rows of its own: only the first occurrence of the
// name in an alias list is tried, and it must run exactly to a comma or to
// the end of the list; without an alias list only the exact model name
// answers.
#include <gtest/gtest.h>

#include "catalogue/catalogue_lookup.h"
#include "base/record.h"

namespace camdata {
namespace {

CamData Row(const char *modelName, const char *aliasList)
{
    CamData row{};
    row.modelName = modelName;
    row.aliasList = aliasList;
    return row;
}

TEST(MatchModelName, AnswersAsItsRuleSays)
{
    const struct {
        const char *modelName;
        const char *aliasList;
        const char *requested;
        bool answers;
    } cases[] = {
        // No alias list: the exact model name, byte for byte.
        {"Model K10", "", "Model K10", true},
        {"Model K10", "", "model K10", false},
        {"Model K10", "", "Model K1", false},
        {"Model K10", "", "Model K10 ", false},
        {"Model K10", "", "", false},
        {"Model C40, Model C41", "", "Model C40", false},
        {"Model C40, Model C41", "", "Model C40, Model C41", true},
        // An alias list: the model name is not consulted.
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model R6, Model P6, Model Q6", false},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model R61", true},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model P61", true},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model Q61", true},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model R6", false},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "61", true},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Q61", true},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model P61,Model Q61", false},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "", false},
        {"Model R6, Model P6, Model Q6", "Model R61,Model P61,Model Q61", "Model R61,Model P61,Model Q61,", false},
        // The second item is never tried once the first occurrence fails.
        {"Model K20", "Model K20a,Model K20", "Model K20", false},
        {"Model K20", "Model K20a,Model K20", "Model K20a", true},
        {"Model K20", "Model K20a,Model K20", "K20a", true},
        {"Model K20", "Model K20,Model K20a", "Model K20", true},
        // A one-name list, and a list that holds the plain names.
        {"Model C9", "Model C9E", "Model C9E", true},
        {"Model C9", "Model C9E", "Model C9", false},
        {"Model C60, Model C61", "Model C60,Model C61", "Model C61", true},
    };
    for (const auto &c : cases) {
        const CamData row = Row(c.modelName, c.aliasList);
        EXPECT_EQ(MatchModelName(row, c.requested), c.answers)
            << "row \"" << c.modelName << "\" / \"" << c.aliasList << "\", name \"" << c.requested << '"';
    }
}

}  // namespace
}  // namespace camdata
