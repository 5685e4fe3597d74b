// The catalogue as `camdata models` lists it: each row's index, model id,
// name and alias list, read through the exported functions; and which
// rows carry a name that no row answers to.
#ifndef CAMDATA_TOOLS_ANSWERS_CATALOGUE_ROWS_H
#define CAMDATA_TOOLS_ANSWERS_CATALOGUE_ROWS_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata::tool {

struct CatalogueRow {
    std::uint32_t index;
    std::uint32_t id;
    std::string name;                  // item 2
    std::vector<std::string> aliases;  // item 3, split at its commas; empty for none
};

// Every row, in catalogue order. On a refusal or an unreadable answer
// returns false with the result (RESULT_OK for unreadable bytes) and a
// phrase for the message.
bool ReadCatalogue(std::vector<CatalogueRow> *rows, std::uint32_t *result, std::string *problem);

// An alias list split at its commas ("" gives none).
std::vector<std::string> SplitAliasList(const std::string &list);

// The names a row answers to, for people: its aliases, or else its name.
std::vector<std::string> AnsweredNames(const CatalogueRow &row);

// The first row that carries `name` without answering to it: its name is
// `name`, or one of the names of its comma-and-blank list is; null when no
// row does.
const CatalogueRow *RowCarrying(const std::vector<CatalogueRow> &rows, const std::string &name);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_CATALOGUE_ROWS_H
