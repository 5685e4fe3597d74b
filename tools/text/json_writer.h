// A JSON document built in memory, so that nothing is printed until the
// whole document is complete. Objects and arrays nest into a tree of
// nlohmann-json values; Document() prints it in the inspector's layout: two
// spaces per level, each member and item on a line of its own except in an
// inline array, and strings as JsonQuote writes them.
#ifndef CAMDATA_TOOLS_TEXT_JSON_WRITER_H
#define CAMDATA_TOOLS_TEXT_JSON_WRITER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace camdata::tool {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    // An array on one line: [1, 2, 3]. What it holds is on that line too.
    void BeginInlineArray();
    void EndArray();

    // The name of the next member of the enclosing object.
    void Key(const std::string &name);

    void String(const std::string &text);
    void Number(std::uint64_t value);
    void SignedNumber(std::int64_t value);
    void Bool(bool value);
    void Null();

    // Key and value together.
    void Member(const std::string &name, const std::string &text);
    void Member(const std::string &name, const char *text);
    void Member(const std::string &name, std::uint64_t value);
    void MemberBool(const std::string &name, bool value);
    void MemberNull(const std::string &name);

    // The finished document with a final newline. Only a complete document
    // (every object and array closed) is returned; an open one gives "".
    std::string Document() const;

    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

private:
    struct State;  // the tree of values, and where the next one goes
    std::unique_ptr<State> state_;
};

// `text` as a JSON string literal, quotes included. Valid UTF-8 passes
// through; control characters, quotes and backslashes are escaped; a byte
// that is not part of a valid UTF-8 sequence (text in an 8-bit code page)
// becomes \u00XX, its Latin-1 reading, so the document stays well-formed.
std::string JsonQuote(const std::string &text);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_JSON_WRITER_H
