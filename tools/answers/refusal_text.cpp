#include "tools/answers/refusal_text.h"

#include <vector>

#include "camdata/camdata.h"
#include "camdata/names.h"
#include "tools/answers/catalogue_rows.h"
#include "tools/answers/enumerated_names.h"
#include "tools/text/hex.h"
#include "tools/text/suggestion.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

std::string NamesHint()
{
    return "; 'camdata names' lists the single model names that the property tables hold";
}

std::string PropsHint(const std::string &model)
{
    return "; " + ArgumentQuoted("camdata props " + Quoted(model)) + " lists the codes it answers";
}

// Whether a size query of `code` for `model` answers, with `context`.
bool SizeAnswers(const std::string &model, std::uint32_t code, const std::uint32_t *context)
{
    std::uint32_t size = 0;
    return ZvGetDevicePropDesc(model.c_str(), code, &size, nullptr, context) == RESULT_OK;
}

// Whether some property table holds `model`: with a null context every
// table's key selection takes the caller's name or its group's key, and
// every code answers a size query for a name its table holds.
bool PropertyTablesHold(const std::string &model)
{
    for (const CamdataPropertyName &name : CamdataPropertyNames) {
        if (SizeAnswers(model, name.code, nullptr)) {
            return true;
        }
    }
    return false;
}

// "; did you mean ..." among the names that ZvEnumCamModelName lists.
std::string PropertyNameSuggestion(const std::string &model)
{
    std::vector<std::string> names;
    std::uint32_t result = RESULT_OK;
    std::string problem;
    return ReadEnumeratedNames(&names, &result, &problem) ? DidYouMeanName(model, names) : "";
}

}  // namespace

std::string CatalogueNameRefusal(const std::string &name)
{
    std::string text = "unknown model name " + Quoted(name) + ": no catalogue row answers to it";
    std::vector<CatalogueRow> rows;
    std::uint32_t result = RESULT_OK;
    std::string problem;
    const CatalogueRow *row =
        ReadCatalogue(&rows, &result, &problem) ? RowCarrying(rows, name) : nullptr;
    if (row != nullptr) {
        text += "; row " + std::to_string(row->index) + ", " + Quoted(row->name) +
                ", answers only to " + QuotedList(AnsweredNames(*row));
    } else {
        text += "; 'camdata models' lists the names that each row answers to";
        std::vector<std::string> answered;
        for (const CatalogueRow &each : rows) {
            for (const std::string &answer : AnsweredNames(each)) {
                answered.push_back(answer);
            }
        }
        text += DidYouMeanName(name, answered);
    }
    // The other set of names: a name the property tables hold is not
    // wrong, only asked of the wrong family.
    if (PropertyTablesHold(name)) {
        text += "; the property tables hold the name (" +
                ArgumentQuoted("camdata props " + Quoted(name)) + ")";
    }
    return text;
}

std::string CatalogueIdRefusal(std::uint32_t id)
{
    return "unknown model id " + Hex(id, 8) +
           ": no catalogue row has it; 'camdata models' lists the ids";
}

std::string PropRefusal(const PropQuery &query, bool value)
{
    const CamdataPropertyName *name = CamdataPropertyNameOf(query.code);
    if (name == nullptr) {
        return "unknown property code " + Hex(query.code, 4) + ": the library serves " +
               (value ? "13 codes with a value" : "26 codes") + ", not this one" +
               PropsHint(query.model);
    }
    if (value && !name->has_value) {
        return "property " + Hex(query.code, 4) +
               " has no bare value, only a description: " +
               ArgumentQuoted("camdata prop " + Quoted(query.model) + " " + Hex(query.code, 4)) +
               " shows it";
    }
    if (!PropertyTablesHold(query.model)) {
        return "unknown model name " + Quoted(query.model) + ": no property table holds it" +
               NamesHint() + PropertyNameSuggestion(query.model);
    }
    if (!value && query.has_context && SizeAnswers(query.model, query.code, nullptr)) {
        std::string text = "property " + Hex(query.code, 4) + " for " + Quoted(query.model) +
                           " refuses the context " + std::to_string(query.context);
        if (name->meaning[0] != '\0') {
            text += ": " + std::string(name->meaning);
        }
        return text;
    }
    std::string text = "property " + Hex(query.code, 4) + " (" + name->table +
                       ") holds no row for " + Quoted(query.model);
    if (name->meaning[0] != '\0') {
        text += " (" + std::string(name->meaning) + ")";
    }
    return text + PropsHint(query.model);
}

std::string PropModelRefusal(const PropQuery &query)
{
    return "unknown model name " + Quoted(query.model) + ": no property code answers for it" +
           (query.has_context ? ", context " + std::to_string(query.context) : "") + NamesHint() +
           PropertyNameSuggestion(query.model);
}

}  // namespace camdata::tool
