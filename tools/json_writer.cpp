/*
 * Builds an indented JSON document in a string, one call per key, value or bracket. A stack of
 * open containers supplies the depth for indentation and tells whether a comma is due. Each value,
 * key and opening bracket passes through BeforeValue, which places the separator, so callers never
 * write one. Calls must nest properly, and inside an object a Key comes before its value.
 */
#include "tools/json_writer.h"

#include <cstdio>

namespace camdata_tool {
namespace {

// Length of the valid UTF-8 sequence that starts at text[i], or 0.
std::size_t Utf8SequenceLength(const std::string &text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms.
    // Leaving them out here spares two-byte sequences the overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // Must precede the loop, which reads up to `length` bytes without looking at the end of the
    // text.
    if (i + length > text.size()) {
        return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // The lead byte alone does not exclude these: E0 80 80 decodes to 0, and ED A0 80 to the
    // surrogate 0xD800.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

void AppendEscape(std::string &out, unsigned value)
{
    // Room for six characters and the NUL. A value above 0xFFFF would need more digits; the
    // callers pass single bytes.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", value);
    out += escape;
}

}  // namespace

std::string JsonQuote(const std::string &text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                AppendEscape(out, c);
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                AppendEscape(out, c);
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

void JsonWriter::Indent()
{
    text_ += '\n';
    // Two spaces per open container. Close pops its frame before calling this, which lines the
    // bracket up with the line that opened it.
    text_.append(2 * open_.size(), ' ');
}

void JsonWriter::BeforeValue()
{
    // Key has already placed the comma and the line break, so its value follows on the same line.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_.empty()) {
        has_root_ = true;
        return;
    }
    Frame &frame = open_.back();
    if (frame.has_member) {
        text_ += frame.single_line ? ", " : ",";
    }
    frame.has_member = true;
    if (!frame.single_line) {
        Indent();
    }
}

void JsonWriter::Open(char bracket, bool single_line)
{
    BeforeValue();
    text_ += bracket;
    // Anything nested in a single-line array stays on that line too, even when opened by
    // BeginObject.
    const bool inside_single_line = !open_.empty() && open_.back().single_line;
    open_.push_back(Frame{false, single_line || inside_single_line});
}

void JsonWriter::Close(char bracket)
{
    // Needs an open container, as back() on an empty stack is undefined.
    const Frame frame = open_.back();
    open_.pop_back();
    // An empty container gets no line break and closes as {} or [].
    if (frame.has_member && !frame.single_line) {
        Indent();
    }
    text_ += bracket;
}

void JsonWriter::BeginObject() { Open('{', false); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('[', false); }
void JsonWriter::BeginInlineArray() { Open('[', true); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(const std::string &name)
{
    BeforeValue();
    text_ += JsonQuote(name);
    text_ += ": ";
    after_key_ = true;
}

void JsonWriter::String(const std::string &text)
{
    BeforeValue();
    text_ += JsonQuote(text);
}

void JsonWriter::Number(std::uint64_t value)
{
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::SignedNumber(std::int64_t value)
{
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
}

void JsonWriter::Member(const std::string &name, const std::string &text)
{
    Key(name);
    String(text);
}

void JsonWriter::Member(const std::string &name, const char *text)
{
    Key(name);
    String(text);
}

void JsonWriter::Member(const std::string &name, std::uint64_t value)
{
    Key(name);
    Number(value);
}

// Has its own name because a bool given to Member would convert to std::uint64_t and print as 1 or
// 0.
void JsonWriter::MemberBool(const std::string &name, bool value)
{
    Key(name);
    Bool(value);
}

void JsonWriter::MemberNull(const std::string &name)
{
    Key(name);
    Null();
}

std::string JsonWriter::Document() const
{
    // An open container, a key without its value or no value at all yields an empty string. A
    // finished document ends in a newline, so it is never empty.
    if (!open_.empty() || after_key_ || !has_root_) {
        return std::string();
    }
    return text_ + '\n';
}

}  // namespace camdata_tool
