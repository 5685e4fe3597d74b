#include "tools/json_value.h"

#include <set>

#include <nlohmann/json.hpp>

namespace camdata::test {

namespace {
const JsonValue &NullValue()
{
    // Static, because the lookups return references that must outlive the call.
    static const JsonValue null;
    return null;
}
}  // namespace

// Tells a member whose value is null from one that is missing, which operator[] does not.
bool JsonValue::Has(const std::string &key) const
{
    for (const auto &member : members_) {
        if (member.first == key) {
            return true;
        }
    }
    return false;
}

const JsonValue &JsonValue::operator[](const std::string &key) const
{
    for (const auto &member : members_) {
        if (member.first == key) {
            return member.second;
        }
    }
    return NullValue();
}

const JsonValue &JsonValue::operator[](std::size_t index) const
{
    // Only arrays fill items_, so an index into any other type gives the null value too.
    return index < items_.size() ? items_[index] : NullValue();
}

// The tree of a document that nlohmann-json has read, as JsonValues.
class JsonParser {
public:
    static JsonValue Convert(const nlohmann::ordered_json &from)
    {
        JsonValue to;
        switch (from.type()) {
        case nlohmann::ordered_json::value_t::boolean:
            to.type_ = JsonValue::Type::kBool;
            to.boolean_ = from.get<bool>();
            break;
        case nlohmann::ordered_json::value_t::number_unsigned:
            to.type_ = JsonValue::Type::kNumber;
            to.is_unsigned_ = true;
            to.unsigned_ = from.get<std::uint64_t>();
            break;
        // Negative integers and fractions keep is_unsigned_ false: -1 and 1.0 are both kNumber
        // with AsUnsigned() 0.
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_float:
            to.type_ = JsonValue::Type::kNumber;
            break;
        case nlohmann::ordered_json::value_t::string:
            to.type_ = JsonValue::Type::kString;
            to.text_ = from.get<std::string>();
            break;
        case nlohmann::ordered_json::value_t::array:
            to.type_ = JsonValue::Type::kArray;
            for (const auto &item : from) {
                to.items_.push_back(Convert(item));
            }
            break;
        case nlohmann::ordered_json::value_t::object:
            to.type_ = JsonValue::Type::kObject;
            for (auto member = from.begin(); member != from.end(); ++member) {
                to.members_.emplace_back(member.key(), Convert(member.value()));
            }
            break;
        default:
            break;
        }
        return to;
    }
};

bool ParseJson(const std::string &text, JsonValue *value, std::string *error)
{
    // nlohmann-json keeps the last of two equal keys; the documents here
    // must not have them at all.
    std::vector<std::set<std::string>> keys;
    std::string duplicate;
    bool has_duplicate = false;
    const auto watch = [&](int, nlohmann::ordered_json::parse_event_t event,
                           nlohmann::ordered_json &parsed) {
        using Event = nlohmann::ordered_json::parse_event_t;
        // One set per open object, innermost last: in {"a": {"b": 1}, "b": 2} the inner set is
        // gone before the outer "b" is seen.
        if (event == Event::object_start) {
            keys.emplace_back();
        } else if (event == Event::object_end) {
            keys.pop_back();
        } else if (event == Event::key && !keys.empty() &&
                   !keys.back().insert(parsed.get<std::string>()).second && !has_duplicate) {
            has_duplicate = true;
            duplicate = parsed.get<std::string>();
        }
        // True keeps the value in the parsed document; false would drop it.
        return true;
    };
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(text, watch);
    } catch (const nlohmann::ordered_json::exception &problem) {
        *error = problem.what();
        return false;
    }
    // Checked after the parse, so a syntax error is reported ahead of a repeated key. *value is
    // written only on success.
    if (has_duplicate) {
        *error = "the key \"" + duplicate + "\" is given twice in one object";
        return false;
    }
    *value = JsonParser::Convert(parsed);
    return true;
}

}  // namespace camdata::test
