// The text description of a simulated camera: one entry per line, a key
// and its values; see README.md beside this file.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "camdata/sim.h"

namespace camdata {
namespace sim {
namespace {

// Text limits count bytes and are inclusive: a text may fill its field completely, leaving no room
// for a terminating NUL.
constexpr std::size_t kIdentityNameField = 64;
constexpr std::size_t kModelNameField = 32;
constexpr std::size_t kImageSizeTextField = 20;
constexpr std::size_t kMaxImageSizes = 16;
// Passed to Number as the maximum, so an index of 0xFFFF is refused.
constexpr std::uint32_t kMaxCapabilityIndex = 0xFFFE;
// The largest areas the library hands over: a recorded answer longer than
// its area can never be written and refuses the line.
constexpr std::size_t kIdentityRecordBytes = 68;
constexpr std::size_t kWordBytes = 4;
// This comes to 656 + 4 * 65535 = 262796 bytes and bounds a recorded answer for data code 9.
constexpr std::size_t kMaxBlockBytes = 656 + 4 * std::size_t{0xFFFF};
constexpr std::size_t kMaxReplyBytes = 0xFFFFFFFFu;

// The quoted flag is kept because it changes the meaning: keys, numbers and the words throw, * and
// - count only when unquoted, while a text field accepts only a quoted token.
struct Token {
    bool quoted = false;
    std::string text;
};

// A reason for refusing a line; the line number is added by the caller.
struct LineError {
    std::string reason;
};

bool IsBlank(char c)
{
    // The carriage return counts as a blank so that a file with CRLF line ends reads like one with
    // plain newlines.
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns -1 for anything that is not a hex digit, so callers use it both as a test and as a
// conversion. ParseNumber uses it for decimal digits as well and checks the base itself.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A token as a message shows it: quoted, with every byte outside printable
// ASCII (and the quote and backslash) written as an escape, so that a
// message stays one printable line.
std::string Shown(const std::string &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative, and its shifted value would
        // index outside the digit table. Unsigned, it gives the digits E and 9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown + "\"";
}

// Splits a line into words and quoted texts; a '#' outside a text starts a
// comment.
bool Tokenize(const std::string &line, std::vector<Token> *tokens, LineError *error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // A word also ends at this character, so abc#def yields the word abc and then a comment. A
        // line with nothing else succeeds with no tokens.
        if (line[i] == '#') {
            break;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                // A backslash as the last character leaves the text unclosed, so the line is
                // refused below for its missing closing quote.
                if (i >= line.size()) {
                    break;
                }
                const char escaped = line[i++];
                if (escaped == '\\' || escaped == '"') {
                    token.text += escaped;
                } else if (escaped == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 &&
                           HexDigit(line[i + 1]) >= 0) {
                    // The condition has checked that both digits are there, so \x41 becomes the
                    // single byte 0x41 and the index moves past the two digits.
                    token.text += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
                    i += 2;
                } else {
                    error->reason = "bad escape in text (use \\\\, \\\" or \\xHH)";
                    return false;
                }
            }
            if (!closed) {
                error->reason = "text without its closing quote";
                return false;
            }
            // Two texts written back to back are refused instead of being joined or split
            // silently.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error->reason = "a blank must follow a closing quote";
                return false;
            }
        } else {
            // The first character is neither a blank, a quote nor a comment sign here, so the word
            // gets at least one character and the outer loop always advances.
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '"' && line[i] != '#') {
                token.text += line[i++];
            }
            if (i < line.size() && line[i] == '"') {
                error->reason = "a quote inside a word";
                return false;
            }
        }
        // An empty quoted text still makes a token, so it counts as a value in the checks that
        // follow.
        tokens->push_back(token);
    }
    return true;
}

// A decimal or 0x-prefixed hexadecimal number of at most `max`.
bool ParseNumber(const Token &token, std::uint64_t max, const std::string &what,
                 std::uint64_t *value, LineError *error)
{
    const std::string &s = token.text;
    bool valid = !token.quoted && !s.empty();
    std::uint64_t number = 0;
    std::size_t start = 0;
    unsigned base = 10;
    // The prefix needs at least one digit after it: a bare 0x stays decimal and fails at the x. A
    // leading zero alone does not mean octal, so 010 is ten.
    if (valid && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        start = 2;
    }
    bool above = false;
    for (std::size_t i = start; valid && i < s.size(); ++i) {
        const int digit = HexDigit(s[i]);
        // HexDigit takes letters in any base, so this comparison is what refuses 1a while 0x1a
        // gives 26.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            valid = false;
        } else if (!above) {
            // Adding up stops at the first excess, which keeps the product small: with a 32-bit
            // maximum the largest step is 0xFFFFFFFF * 16 + 15, well inside 64 bits. The scan
            // still goes on to the end, so a long number with a stray letter is reported as not a
            // number and not as too large.
            number = number * base + static_cast<unsigned>(digit);
            above = number > max;
        }
    }
    if (!valid) {
        error->reason = what + ": " + Shown(s) + " is not a number";
        return false;
    }
    if (above) {
        // The token can be shown unescaped here, since each of its characters has passed as a
        // digit or as part of the prefix.
        error->reason = what + ": " + s + " is above " + std::to_string(max);
        return false;
    }
    *value = number;
    return true;
}

// Reads a number into a field of any unsigned width, with the field's own largest value as the
// default limit. The cast in the default matters for narrow types: ~ promotes a 16-bit zero to int
// and gives -1, which the cast turns back into 65535. On failure *value is left as it was.
template <typename Unsigned>
bool Number(const Token &token, const std::string &what, Unsigned *value, LineError *error,
            std::uint64_t max = static_cast<Unsigned>(~Unsigned{0}))
{
    std::uint64_t number = 0;
    if (!ParseNumber(token, max, what, &number, error)) {
        return false;
    }
    *value = static_cast<Unsigned>(number);
    return true;
}

bool Text(const Token &token, const std::string &what, std::size_t field, std::string *value,
          LineError *error)
{
    if (!token.quoted) {
        error->reason = what + ": expected a text in double quotes, got " + Shown(token.text);
        return false;
    }
    // The size is taken after the escapes are decoded, so \x41 counts as one byte and not four.
    if (token.text.size() > field) {
        error->reason = what + ": text of " + std::to_string(token.text.size()) +
                        " bytes is longer than its " + std::to_string(field) + "-byte field";
        return false;
    }
    *value = token.text;
    return true;
}

bool ParseOperation(const Token &token, Operation *operation, LineError *error)
{
    const Operation all[] = {Operation::GetIdentity, Operation::GetDeviceData,
                             Operation::Transact, Operation::GetTableSize};
    // Matching against OperationName keeps the spellings in one place; the comparison is exact,
    // case included.
    for (Operation candidate : all) {
        if (!token.quoted && token.text == OperationName(candidate)) {
            *operation = candidate;
            return true;
        }
    }
    error->reason = "fail: unknown operation " + Shown(token.text) +
                    " (GetIdentity, GetDeviceData, Transact or GetTableSize)";
    return false;
}

// The keys that may be given once, with the number of values each takes.
struct KeyShape {
    const char *key;
    // The key itself is not counted. ParseEntry compares this number with the line before it
    // indexes any value, so it must cover the highest index that the key's branch reads.
    std::size_t values;
    const char *usage;
    bool repeatable;
};

// A new key needs a branch in ParseEntry as well as a row here: whatever matches no branch there
// falls through to the code for fail. The 0 values of answer are not compared with anything,
// because that key goes to ParseAnswer before the count is checked.
constexpr KeyShape kKeys[] = {
    {"identity", 1, "identity TEXT", false},
    {"version", 1, "version NUMBER", false},
    {"table-size", 1, "table-size NUMBER", false},
    {"model-id", 1, "model-id NUMBER", false},
    {"model-name", 1, "model-name TEXT", false},
    {"image-size", 3, "image-size TEXT WIDTH HEIGHT", true},
    {"image-size-count", 1, "image-size-count NUMBER", false},
    {"thumbnail", 4, "thumbnail BOTTOM LEFT RIGHT TOP", false},
    {"capability", 2, "capability INDEX ENTRY", true},
    {"capability-count", 1, "capability-count NUMBER", false},
    {"quality", 4, "quality QUALITY KIND SIZE BYTES", true},
    {"quality-table-length", 1, "quality-table-length NUMBER", false},
    {"fail", 3, "fail OPERATION CALL RESULT", true},
    {"answer", 0, "answer OPERATION [CODE | COMMAND PARAMETER] RESULT [BYTES...]", true},
    {"end-of-recording", 0, "end-of-recording", false},
};

// Bytes in hex, two digits each; "-" is no byte. Several tokens join.
bool HexBytes(const Token &token, const std::string &what, std::vector<std::uint8_t> *bytes,
              LineError *error)
{
    // The dash lets a line give an empty Transact parameter, whose place in the line must be
    // filled.
    if (!token.quoted && token.text == "-") {
        return true;
    }
    const std::string &s = token.text;
    bool valid = !token.quoted && !s.empty();
    for (std::size_t i = 0; valid && i < s.size(); ++i) {
        valid = HexDigit(s[i]) >= 0;
    }
    if (!valid) {
        error->reason = what + ": " + Shown(s) + " is not hex (two digits 0-9, a-f per byte)";
        return false;
    }
    // Each token has to hold whole bytes by itself: abc followed by d is refused, although
    // together they have four digits.
    if (s.size() % 2 != 0) {
        error->reason = what + ": " + Shown(s) + " has an odd number of hex digits";
        return false;
    }
    // All checks are done by now, so a refused token adds nothing to *bytes. For a good one, 1f
    // gives 1 * 16 + 15 = 31.
    for (std::size_t i = 0; i < s.size(); i += 2) {
        bytes->push_back(static_cast<std::uint8_t>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])));
    }
    return true;
}

// answer OPERATION [CODE | COMMAND PARAMETER] RESULT [BYTES...]
bool ParseAnswer(const std::vector<Token> &tokens, std::size_t lineNumber, CameraDescription *d,
                 LineError *error)
{
    const std::string usage =
        "expected answer GetIdentity RESULT [BYTES], answer GetDeviceData CODE RESULT [BYTES], "
        "answer Transact COMMAND PARAMETER RESULT [BYTES] or answer GetTableSize RESULT [BYTES]";
    if (d->recordingEnded) {
        error->reason = "answer after end-of-recording";
        return false;
    }
    RecordedAnswer answer;
    answer.line = lineNumber;
    // Three tokens are the shortest valid line: the key, the operation and a result. They also
    // make the reads of tokens[1] and tokens[2] valid; operations that take more values check
    // again further on.
    if (tokens.size() < 3) {
        error->reason = usage;
        return false;
    }
    if (!ParseOperation(tokens[1], &answer.operation, error)) {
        // ParseOperation words its message for a fail line. Dropping the first four letters turns
        // "fail: unknown operation" into "answer: unknown operation", so its messages must keep
        // starting with that word.
        error->reason = "answer" + error->reason.substr(4);
        return false;
    }
    std::size_t next = 2;
    // One word is the limit for GetTableSize, which has no branch of its own below.
    std::size_t area = kWordBytes;
    if (answer.operation == Operation::GetIdentity) {
        area = kIdentityRecordBytes;
    } else if (answer.operation == Operation::GetDeviceData) {
        if (!Number(tokens[next++], "answer data code", &answer.code, error)) {
            return false;
        }
        // Code 7 may answer one word and code 9 a whole block; any other code has an area of 0, so
        // its answer can carry a result but no bytes.
        area = answer.code == 7 ? kWordBytes : answer.code == 9 ? kMaxBlockBytes : 0;
    } else if (answer.operation == Operation::Transact) {
        // The five are the key, the operation, the command, the parameter and the result, which
        // keeps the two reads below in range.
        if (tokens.size() < 5) {
            error->reason = usage;
            return false;
        }
        if (!Number(tokens[next++], "answer command", &answer.code, error) ||
            !HexBytes(tokens[next++], "answer parameter", &answer.parameter, error)) {
            return false;
        }
        area = kMaxReplyBytes;
    }
    // This catches a GetDeviceData line of three tokens, whose last one was taken as the code and
    // leaves no result.
    if (next >= tokens.size()) {
        error->reason = usage;
        return false;
    }
    const Token &result = tokens[next++];
    if (!result.quoted && result.text == "throw") {
        answer.throws = true;
    } else if (!Number(result, "answer result", &answer.result, error)) {
        return false;
    }
    // The remaining tokens join into one run of bytes, so 01 02 and 0102 record the same answer.
    for (; next < tokens.size(); ++next) {
        if (!HexBytes(tokens[next], "answer bytes", &answer.bytes, error)) {
            return false;
        }
    }
    if (answer.throws && !answer.bytes.empty()) {
        error->reason = "answer: a call that throws answers no bytes";
        return false;
    }
    // Checked after all tokens are joined, since the area bounds the whole answer and not each
    // piece.
    if (answer.bytes.size() > area) {
        error->reason = "answer " + std::string(OperationName(answer.operation)) + ": " +
                        std::to_string(answer.bytes.size()) + " bytes are more than the " +
                        std::to_string(area) + "-byte area the library hands over";
        return false;
    }
    d->answers.push_back(answer);
    return true;
}

bool ParseEntry(const std::vector<Token> &tokens, std::size_t lineNumber,
                std::vector<std::string> *seen, CameraDescription *d, LineError *error)
{
    const Token &keyToken = tokens[0];
    const KeyShape *shape = nullptr;
    for (const KeyShape &candidate : kKeys) {
        if (!keyToken.quoted && keyToken.text == candidate.key) {
            shape = &candidate;
        }
    }
    if (shape == nullptr) {
        error->reason = "unknown key " + Shown(keyToken.text);
        return false;
    }
    const std::string key = shape->key;
    if (key == "answer") {
        return ParseAnswer(tokens, lineNumber, d, error);
    }
    // Every read of v below depends on this count; image-size, for example, goes up to v[2].
    if (tokens.size() - 1 != shape->values) {
        error->reason = "expected " + std::string(shape->usage);
        return false;
    }
    if (!shape->repeatable) {
        for (const std::string &earlier : *seen) {
            if (earlier == key) {
                error->reason = key + " given twice";
                return false;
            }
        }
        seen->push_back(key);
    }
    // Handled before v is set, because this line has just the one token and tokens[1] would not
    // exist.
    if (key == "end-of-recording") {
        d->recordingEnded = true;
        return true;
    }
    const Token *v = &tokens[1];
    if (key == "identity") {
        return Text(v[0], key, kIdentityNameField, &d->identityName, error);
    }
    if (key == "version") {
        return Number(v[0], key, &d->versionWord, error);
    }
    if (key == "table-size") {
        return Number(v[0], key, &d->tableSize, error);
    }
    if (key == "model-id") {
        return Number(v[0], key, &d->modelId, error);
    }
    if (key == "model-name") {
        // The flag tells a name that was given, even an empty one, from no name at all. Setting it
        // before the text is checked does no harm, since a refused line discards the whole parsed
        // description.
        d->hasModelName = true;
        return Text(v[0], key, kModelNameField, &d->modelName, error);
    }
    if (key == "image-size") {
        // The sixteenth entry is accepted and the seventeenth refused. The message spells the
        // number out, so it has to change along with kMaxImageSizes.
        if (d->imageSizes.size() == kMaxImageSizes) {
            error->reason = "image-size: the block holds at most 16 entries";
            return false;
        }
        ImageSize size;
        if (!Text(v[0], key, kImageSizeTextField, &size.text, error) ||
            !Number(v[1], "image-size width", &size.width, error) ||
            !Number(v[2], "image-size height", &size.height, error)) {
            return false;
        }
        d->imageSizes.push_back(size);
        return true;
    }
    if (key == "image-size-count") {
        // The count is stored apart from the entries and not compared with them, so a description
        // may state a count that differs from its number of image-size lines. The capability count
        // and the quality table length work the same way.
        d->hasImageSizeCount = true;
        return Number(v[0], key, &d->imageSizeCount, error);
    }
    if (key == "thumbnail") {
        // The words are stored in the order of the line: bottom, left, right, top at indexes 0 to
        // 3.
        for (std::size_t i = 0; i < 4; ++i) {
            if (!Number(v[i], key, &d->thumbnailWords[i], error)) {
                return false;
            }
        }
        return true;
    }
    if (key == "capability") {
        Capability capability;
        if (!Number(v[0], "capability index", &capability.index, error, kMaxCapabilityIndex) ||
            !Number(v[1], "capability entry", &capability.entry, error)) {
            return false;
        }
        // The key may repeat but an index may not: a second line for index 5 is refused even if
        // its entry is the same.
        for (const Capability &earlier : d->capabilities) {
            if (earlier.index == capability.index) {
                error->reason = "capability " + std::to_string(capability.index) + " given twice";
                return false;
            }
        }
        d->capabilities.push_back(capability);
        return true;
    }
    if (key == "capability-count") {
        d->hasCapabilityCount = true;
        return Number(v[0], key, &d->capabilityCount, error);
    }
    if (key == "quality") {
        Quality quality;
        if (!Number(v[0], "quality code", &quality.quality, error) ||
            !Number(v[1], "quality kind", &quality.kind, error) ||
            !Number(v[2], "quality size code", &quality.sizeCode, error) ||
            !Number(v[3], "quality bytes", &quality.byteCount, error)) {
            return false;
        }
        // Entries are kept in the order of their lines, and identical ones are all kept.
        d->qualities.push_back(quality);
        return true;
    }
    if (key == "quality-table-length") {
        d->hasQualityTableLength = true;
        return Number(v[0], key, &d->qualityTableLength, error);
    }
    // fail OPERATION CALL RESULT
    Failure failure;
    if (!ParseOperation(v[0], &failure.operation, error)) {
        return false;
    }
    // An unquoted star leaves failure.call at its initial value. A quoted one goes to Number,
    // which refuses it.
    if (v[1].quoted || v[1].text != "*") {
        if (!Number(v[1], "fail call", &failure.call, error)) {
            return false;
        }
        if (failure.call == 0) {
            error->reason = "fail: calls count from 1 (or * for every call)";
            return false;
        }
    }
    if (!v[2].quoted && v[2].text == "throw") {
        failure.throws = true;
    } else {
        if (!Number(v[2], "fail result", &failure.result, error)) {
            return false;
        }
        // Zero is refused here, whereas the result of an answer line may be zero.
        if (failure.result == 0) {
            error->reason = "fail: the result must be nonzero (or throw)";
            return false;
        }
    }
    d->failures.push_back(failure);
    return true;
}

}  // namespace

// These names are also the input syntax, since ParseOperation compares tokens with them; changing
// one changes which description files are accepted. The question mark is returned just for a value
// outside the four cases.
const char *OperationName(Operation operation)
{
    switch (operation) {
    case Operation::GetIdentity: return "GetIdentity";
    case Operation::GetDeviceData: return "GetDeviceData";
    case Operation::Transact: return "Transact";
    case Operation::GetTableSize: return "GetTableSize";
    }
    return "?";
}

bool ParseCameraDescription(const std::string &text, CameraDescription *description,
                            std::string *error)
{
    // Everything is collected in a local description and copied out at the very end, so a failure
    // leaves the caller's *description untouched.
    CameraDescription parsed;
    std::vector<std::string> seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // The comparison includes the end, so an empty text is one empty line and is accepted, and a
    // final newline is followed by one more empty line that counts in lineNumber. When no newline
    // is left, end is the size and start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        LineError lineError;
        std::vector<Token> tokens;
        // Tested on the raw line before tokens are made, so a NUL can enter a text only through
        // its escape.
        bool good = line.find('\0') == std::string::npos;
        if (!good) {
            lineError.reason = "a NUL byte in the line (write \\x00 inside a text)";
        }
        // Each step runs only if the one before succeeded, so lineError holds the first reason and
        // ParseEntry never sees an empty token list.
        good = good && Tokenize(line, &tokens, &lineError);
        good = good &&
               (tokens.empty() || ParseEntry(tokens, lineNumber, &seen, &parsed, &lineError));
        if (!good) {
            *error = "line " + std::to_string(lineNumber) + ": " + lineError.reason;
            return false;
        }
    }
    // A recording ends with its own line, so that one cut short is noticed.
    if (!parsed.answers.empty() && !parsed.recordingEnded) {
        *error = "line " + std::to_string(lineNumber) +
                 ": the recording ends without its end-of-recording line (cut short?)";
        return false;
    }
    *description = parsed;
    return true;
}

bool LoadCameraDescription(const std::string &path, CameraDescription *description,
                           std::string *error)
{
    // C's streams report why they failed in errno; the reason goes into
    // the message as the system words it.
    const auto unreadable = [&](int reason) {
        *error = path + ": cannot be read: " + std::strerror(reason);
        return false;
    };
    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return unreadable(errno);
    }
    // Read in pieces, and stop one byte past the limit: a device that never
    // ends (/dev/zero) is refused after a megabyte, not read without end.
    std::string contents;
    char piece[64 * 1024];
    for (;;) {
        // Cleared before each read so that a value left by an earlier call is not taken for the
        // reason of this one.
        errno = 0;
        const std::size_t got = std::fread(piece, 1, sizeof piece, file);
        contents.append(piece, got);
        // A file of exactly kMaxDescriptionBytes is accepted. The test after each piece means that
        // contents never passes the limit by more than one piece of 64 KiB.
        if (contents.size() > kMaxDescriptionBytes) {
            std::fclose(file);
            *error = path + ": larger than " + std::to_string(kMaxDescriptionBytes) +
                     " bytes, the most a camera description may have";
            return false;
        }
        // A short read means either the end of the file or an error; ferror tells them apart after
        // the loop.
        if (got < sizeof piece) {
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno itself.
    const int reason = errno;
    std::fclose(file);
    if (failed) {
        // A stream can fail without setting errno. EIO then stands in, because the text for 0
        // would describe a success.
        return unreadable(reason != 0 ? reason : EIO);
    }
    std::string message;
    if (!ParseCameraDescription(contents, description, &message)) {
        *error = path + ": " + message;
        return false;
    }
    return true;
}

}  // namespace sim
}  // namespace camdata
