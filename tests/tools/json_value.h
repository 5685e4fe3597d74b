// A strict JSON reader for the tests, over nlohmann-json: it accepts exactly
// the documents of RFC 8259 (UTF-8, no trailing commas, no leading zeros,
// no comments) that have no key twice in one object, and gives a tree to
// look values up in.
#ifndef CAMDATA_TESTS_TOOLS_JSON_VALUE_H
#define CAMDATA_TESTS_TOOLS_JSON_VALUE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace camdata::test {

class JsonValue {
public:
    enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::kNull; }
    bool AsBool() const { return boolean_; }
    // A number that is a non-negative integer; other numbers give 0 and
    // IsUnsigned() false.
    std::uint64_t AsUnsigned() const { return unsigned_; }
    bool IsUnsigned() const { return type_ == Type::kNumber && is_unsigned_; }
    const std::string &AsString() const { return text_; }
    std::size_t size() const { return type_ == Type::kObject ? members_.size() : items_.size(); }
    bool Has(const std::string &key) const;

    // Lookups; a missing key or index gives a null value.
    const JsonValue &operator[](const std::string &key) const;
    const JsonValue &operator[](std::size_t index) const;
    const std::vector<JsonValue> &items() const { return items_; }

private:
    friend class JsonParser;
    Type type_ = Type::kNull;
    bool boolean_ = false;
    bool is_unsigned_ = false;
    std::uint64_t unsigned_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// Parses the whole of `text` (whitespace around the value allowed). On a
// malformed document stores where and why in *error and returns false.
bool ParseJson(const std::string &text, JsonValue *value, std::string *error);

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_TOOLS_JSON_VALUE_H
