#include "tools/json_value.h"

namespace camdata_test {

namespace {
const JsonValue &NullValue()
{
    static const JsonValue null;
    return null;
}
}  // namespace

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
    return index < items_.size() ? items_[index] : NullValue();
}

class JsonParser {
public:
    explicit JsonParser(const std::string &text) : text_(text) {}

    bool Document(JsonValue *value, std::string *error)
    {
        SkipBlanks();
        if (!Value(value, 0)) {
            *error = error_ + " at offset " + std::to_string(position_);
            return false;
        }
        SkipBlanks();
        if (position_ != text_.size()) {
            *error = "text after the document at offset " + std::to_string(position_);
            return false;
        }
        return true;
    }

private:
    bool Fail(const char *why)
    {
        error_ = why;
        return false;
    }

    bool AtEnd() const { return position_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

    void SkipBlanks()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++position_;
        }
    }

    bool Literal(const char *word)
    {
        const std::string expected(word);
        if (text_.compare(position_, expected.size(), expected) != 0) {
            return Fail("unknown literal");
        }
        position_ += expected.size();
        return true;
    }

    bool Value(JsonValue *value, int depth)
    {
        if (depth > 64) {
            return Fail("nested too deeply");
        }
        switch (Peek()) {
        case '{': return Object(value, depth);
        case '[': return Array(value, depth);
        case '"': value->type_ = JsonValue::Type::kString; return String(&value->text_);
        case 't':
            value->type_ = JsonValue::Type::kBool;
            value->boolean_ = true;
            return Literal("true");
        case 'f': value->type_ = JsonValue::Type::kBool; return Literal("false");
        case 'n': value->type_ = JsonValue::Type::kNull; return Literal("null");
        default: return Number(value);
        }
    }

    bool Object(JsonValue *value, int depth)
    {
        value->type_ = JsonValue::Type::kObject;
        ++position_;
        SkipBlanks();
        if (Peek() == '}') {
            ++position_;
            return true;
        }
        for (;;) {
            SkipBlanks();
            std::string key;
            if (Peek() != '"' || !String(&key)) {
                return Fail("expected a member name");
            }
            if (value->Has(key)) {
                return Fail("duplicate member name");
            }
            SkipBlanks();
            if (Peek() != ':') {
                return Fail("expected ':'");
            }
            ++position_;
            SkipBlanks();
            JsonValue member;
            if (!Value(&member, depth + 1)) {
                return false;
            }
            value->members_.emplace_back(key, std::move(member));
            SkipBlanks();
            if (Peek() == ',') {
                ++position_;
                continue;
            }
            if (Peek() == '}') {
                ++position_;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool Array(JsonValue *value, int depth)
    {
        value->type_ = JsonValue::Type::kArray;
        ++position_;
        SkipBlanks();
        if (Peek() == ']') {
            ++position_;
            return true;
        }
        for (;;) {
            SkipBlanks();
            JsonValue item;
            if (!Value(&item, depth + 1)) {
                return false;
            }
            value->items_.push_back(std::move(item));
            SkipBlanks();
            if (Peek() == ',') {
                ++position_;
                continue;
            }
            if (Peek() == ']') {
                ++position_;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Number(JsonValue *value)
    {
        value->type_ = JsonValue::Type::kNumber;
        const std::size_t start = position_;
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            ++position_;
        }
        if (!IsDigit(Peek())) {
            return Fail("expected a value");
        }
        if (Peek() == '0' && position_ + 1 < text_.size() && IsDigit(text_[position_ + 1])) {
            return Fail("leading zero");
        }
        bool integer = true;
        bool overflow = false;
        std::uint64_t magnitude = 0;
        while (IsDigit(Peek())) {
            const auto digit = static_cast<std::uint64_t>(Peek() - '0');
            overflow = overflow || magnitude > (UINT64_MAX - digit) / 10;
            magnitude = magnitude * 10 + digit;
            ++position_;
        }
        if (Peek() == '.') {
            integer = false;
            ++position_;
            if (!IsDigit(Peek())) {
                return Fail("digits must follow '.'");
            }
            while (IsDigit(Peek())) {
                ++position_;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integer = false;
            ++position_;
            if (Peek() == '+' || Peek() == '-') {
                ++position_;
            }
            if (!IsDigit(Peek())) {
                return Fail("digits must follow the exponent");
            }
            while (IsDigit(Peek())) {
                ++position_;
            }
        }
        value->text_ = text_.substr(start, position_ - start);
        value->is_unsigned_ = integer && !negative && !overflow;
        value->unsigned_ = value->is_unsigned_ ? magnitude : 0;
        return true;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool Hex4(std::uint32_t *code)
    {
        *code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(Peek());
            if (digit < 0) {
                return Fail("bad \\u escape");
            }
            *code = *code * 16 + static_cast<std::uint32_t>(digit);
            ++position_;
        }
        return true;
    }

    static void AppendUtf8(std::string *out, std::uint32_t code)
    {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xE0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out += static_cast<char>(0xF0 | (code >> 18));
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One UTF-8 sequence copied from the text; false when it is not valid.
    bool Utf8(std::string *out)
    {
        const auto lead = static_cast<unsigned char>(Peek());
        std::size_t length = 0;
        std::uint32_t code = 0;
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
            return Fail("invalid UTF-8");
        }
        if (position_ + length > text_.size()) {
            return Fail("truncated UTF-8");
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text_[position_ + k]);
            if ((byte & 0xC0u) != 0x80u) {
                return Fail("invalid UTF-8");
            }
            code = (code << 6) | (byte & 0x3Fu);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return Fail("invalid UTF-8");
        }
        out->append(text_, position_, length);
        position_ += length;
        return true;
    }

    bool String(std::string *out)
    {
        ++position_;  // the opening quote
        for (;;) {
            if (AtEnd()) {
                return Fail("unterminated string");
            }
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++position_;
                return true;
            }
            if (c < 0x20) {
                return Fail("control character in a string");
            }
            if (c >= 0x80) {
                if (!Utf8(out)) {
                    return false;
                }
                continue;
            }
            ++position_;
            if (c != '\\') {
                *out += static_cast<char>(c);
                continue;
            }
            const char escape = Peek();
            ++position_;
            switch (escape) {
            case '"': *out += '"'; break;
            case '\\': *out += '\\'; break;
            case '/': *out += '/'; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                std::uint32_t code = 0;
                if (!Hex4(&code)) {
                    return false;
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (Peek() != '\\' || (++position_, Peek() != 'u') ||
                        (++position_, !Hex4(&low)) || low < 0xDC00 || low > 0xDFFF) {
                        return Fail("unpaired surrogate");
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return Fail("unpaired surrogate");
                }
                AppendUtf8(out, code);
                break;
            }
            default: return Fail("unknown escape");
            }
        }
    }

    const std::string &text_;
    std::size_t position_ = 0;
    std::string error_;
};

bool ParseJson(const std::string &text, JsonValue *value, std::string *error)
{
    JsonValue result;
    JsonParser parser(text);
    if (!parser.Document(&result, error)) {
        return false;
    }
    *value = std::move(result);
    return true;
}

}  // namespace camdata_test
