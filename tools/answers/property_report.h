// A decoded property description as `camdata prop` prints it: for people,
// a field list and an aligned table of the supported values; for scripts,
// one JSON document.
#ifndef CAMDATA_TOOLS_ANSWERS_PROPERTY_REPORT_H
#define CAMDATA_TOOLS_ANSWERS_PROPERTY_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/text/json_writer.h"
#include "tools/answers/property_desc.h"
#include "tools/text/table.h"

namespace camdata::tool {

// What was asked: the model name, the property code as given, and the
// context value when one was passed (has_context false: a null reference).
struct PropQuery {
    std::string model;
    std::uint32_t code;
    bool has_context;
    std::uint32_t context;
};

std::string PropReportText(const PropQuery &query, const std::vector<std::uint8_t> &bytes,
                           const PropDesc &desc);
std::string PropReportJson(const PropQuery &query, const std::vector<std::uint8_t> &bytes,
                           const PropDesc &desc);

// Pieces shared with `camdata props` and `camdata value`.
std::string ContextText(const PropQuery &query);                // "none" or "4 (0x00000004)"
// " for \"Model K10\"" plus ", context 4" or ", no context": for messages.
std::string QueryPhrase(const PropQuery &query);
std::string GetSetText(std::uint8_t get_set);                   // "0 (get)", "1 (get/set)"
void WriteQueryJson(JsonWriter &json, const PropQuery &query);  // model, code, context
void WriteDescJson(JsonWriter &json, const PropDesc &desc);     // the "description" object
// "table" (the kind of the code's table) and "meaning" (one line), from the
// library's property names; null for a code it does not serve, or a
// meaning it does not know.
void WritePropertyNameJson(JsonWriter &json, std::uint32_t code);
// The same for people: the rows "table" and, when known, "meaning" of a
// field list.
void AddPropertyNameRows(Table &fields, std::uint32_t code);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_PROPERTY_REPORT_H
