#include "tools/text/json_writer.h"

#include <cstdio>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace camdata::tool {
namespace {

// Length of the valid UTF-8 sequence that starts at text[i], or 0.
std::size_t Utf8SequenceLength(const std::string &text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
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
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

void AppendEscape(std::string &out, unsigned value)
{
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

// The tree, and the path to the innermost open container: the index of
// each open container among its parent's members or items. Only the
// innermost container grows, so the pointers to the open ones stay valid.
struct JsonWriter::State {
    nlohmann::ordered_json root;
    bool has_root = false;
    std::vector<nlohmann::ordered_json *> open;
    std::vector<std::size_t> path;
    bool has_key = false;
    std::string key;
    // The paths of the arrays begun inline.
    std::set<std::vector<std::size_t>> inline_arrays;

    // Adds `value` where the next value goes; the added value.
    nlohmann::ordered_json &Add(nlohmann::ordered_json value)
    {
        if (open.empty()) {
            root = std::move(value);
            has_root = true;
            return root;
        }
        nlohmann::ordered_json &container = *open.back();
        path.push_back(container.size());
        if (container.is_object()) {
            has_key = false;
            container.emplace(key, std::move(value));
            return container.back();
        }
        container.push_back(std::move(value));
        return container.back();
    }

    // Adds a value that is not a container.
    void AddScalar(nlohmann::ordered_json value)
    {
        Add(std::move(value));
        if (!open.empty()) {
            path.pop_back();
        }
    }

    void Print(const nlohmann::ordered_json &value, std::vector<std::size_t> &at, std::size_t level,
               bool single_line, std::string &out) const
    {
        switch (value.type()) {
        case nlohmann::ordered_json::value_t::object:
        case nlohmann::ordered_json::value_t::array: {
            const bool object = value.is_object();
            const bool one_line = single_line || (!object && inline_arrays.count(at) != 0);
            out += object ? '{' : '[';
            std::size_t index = 0;
            for (auto member = value.begin(); member != value.end(); ++member, ++index) {
                if (index > 0) {
                    out += one_line ? ", " : ",";
                }
                if (!one_line) {
                    Indent(level + 1, out);
                }
                if (object) {
                    out += JsonQuote(member.key()) + ": ";
                }
                at.push_back(index);
                Print(member.value(), at, level + 1, one_line, out);
                at.pop_back();
            }
            if (index > 0 && !one_line) {
                Indent(level, out);
            }
            out += object ? '}' : ']';
            break;
        }
        case nlohmann::ordered_json::value_t::string:
            out += JsonQuote(value.get_ref<const std::string &>());
            break;
        case nlohmann::ordered_json::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case nlohmann::ordered_json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case nlohmann::ordered_json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        default:
            out += "null";
            break;
        }
    }

    static void Indent(std::size_t level, std::string &out)
    {
        out += '\n';
        out.append(2 * level, ' ');
    }
};

JsonWriter::JsonWriter() : state_(std::make_unique<State>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::BeginObject()
{
    state_->open.push_back(&state_->Add(nlohmann::ordered_json::object()));
}

void JsonWriter::BeginArray()
{
    state_->open.push_back(&state_->Add(nlohmann::ordered_json::array()));
}

void JsonWriter::BeginInlineArray()
{
    BeginArray();
    state_->inline_arrays.insert(state_->path);
}

void JsonWriter::EndObject() { EndArray(); }

void JsonWriter::EndArray()
{
    state_->open.pop_back();
    if (!state_->open.empty()) {
        state_->path.pop_back();
    }
}

void JsonWriter::Key(const std::string &name)
{
    state_->key = name;
    state_->has_key = true;
}

void JsonWriter::String(const std::string &text) { state_->AddScalar(text); }
void JsonWriter::Number(std::uint64_t value) { state_->AddScalar(value); }
void JsonWriter::SignedNumber(std::int64_t value) { state_->AddScalar(value); }
void JsonWriter::Bool(bool value) { state_->AddScalar(value); }
void JsonWriter::Null() { state_->AddScalar(nullptr); }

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
    if (!state_->open.empty() || state_->has_key || !state_->has_root) {
        return std::string();
    }
    std::string out;
    std::vector<std::size_t> at;
    state_->Print(state_->root, at, 0, false, out);
    return out + '\n';
}

}  // namespace camdata::tool
