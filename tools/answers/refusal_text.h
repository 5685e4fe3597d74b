// What a refusal of a name, an id or a code means, in one phrase of the
// same shape for all of them: which one the library does not know, why,
// and which subcommand lists the ones it does:
//   unknown model name "Nope": no property table holds it; 'camdata names' lists ...
//   unknown property code 0x0005: ...; 'camdata props "Model K10"' lists ...
// The library answers every refusal with RESULT_INVALID_PARAMETER; the
// inspector asks it again to tell the cases apart.
#ifndef CAMDATA_TOOLS_ANSWERS_REFUSAL_TEXT_H
#define CAMDATA_TOOLS_ANSWERS_REFUSAL_TEXT_H

#include <cstdint>
#include <string>

#include "tools/answers/property_report.h"

namespace camdata::tool {

// QsCamDataResetByModelName refused `name`. Names a row that carries the
// name without answering to it, with the names that row answers to.
std::string CatalogueNameRefusal(const std::string &name);

// QsCamDataResetByID refused `id`.
std::string CatalogueIdRefusal(std::uint32_t id);

// ZvGetDevicePropDesc (or, with `value`, ZvGetDevicePropValue) refused the
// query's model and code, its size query included.
std::string PropRefusal(const PropQuery &query, bool value);

// No property code answers for the query's model.
std::string PropModelRefusal(const PropQuery &query);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_REFUSAL_TEXT_H
