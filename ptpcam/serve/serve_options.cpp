/*
 * Parses the command line of `camdata serve` and builds its usage text, both from the rows of
 * ServeOptionTable. ParseServeOptions splits the words into options and values, lets each row's
 * reader check and store its own, and then tests how the options go together. It works on a local
 * ServeOptions and copies it out only on success, so a failed parse leaves the caller's options as
 * they were. ParseCardSize and CameraSerial serve the readers and the final checks.
 */
#include "ptpcam/serve/serve_options.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ptpcam/camera/camera_identity.h"
#include "ptpcam/serve/serve_option_table.h"
#include "tools/text/suggestion.h"
#include "tools/text/text_quote.h"

namespace camdata::ptpcam::serve {
namespace {

// The usage's first line up to the options, and the indent of the lines
// that follow it.
constexpr char kSynopsisStart[] = "usage: camdata serve ";
// The list's first column: two blanks, the option and its value, padded to
// this width, two blanks, then the lines of its help.
constexpr std::size_t kListColumn = 18;

constexpr char kDescription[] =
    "Serves one model as a PTP/IP camera on the network: its emulated device\n"
    "properties (settable where the library says get/set), a memory card of\n"
    "images made at the model's catalogue sizes, capture, events, and faults on\n"
    "demand.\n";

// The whole word must match, dashes included; a shortened option is not found and gives null.
const ServeOption *FindServeOption(const std::string &word)
{
    for (const ServeOption &row : ServeOptionTable()) {
        if (word == std::string("--") + row.name) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<std::string> ServeOptionWords()
{
    std::vector<std::string> words;
    for (const ServeOption &row : ServeOptionTable()) {
        words.push_back(std::string("--") + row.name);
    }
    return words;
}

// The first lines: each row's synopsis on its line, in table order.
std::string Synopsis()
{
    std::string text;
    for (int line = 1;; ++line) {
        std::string words;
        for (const ServeOption &row : ServeOptionTable()) {
            if (row.line == line) {
                words += (words.empty() ? "" : " ") + std::string(row.synopsis);
            }
        }
        if (words.empty()) {
            return text;
        }
        // sizeof counts the closing null character, hence the - 1: later lines are indented by 21
        // blanks, the width of the start.
        text += (line == 1 ? std::string(kSynopsisStart)
                           : std::string(sizeof kSynopsisStart - 1, ' ')) +
                words + "\n";
    }
}

std::string OptionList()
{
    std::string text;
    for (const ServeOption &row : ServeOptionTable()) {
        std::string left = std::string("--") + row.name;
        if (row.value != nullptr) {
            left += std::string(" ") + row.value;
        }
        // Pads but never cuts: "--model NAME" grows from 12 to 18 characters, while
        // "--idle-control-ms MS" keeps its 20 and pushes its help two columns to the right.
        left.resize(std::max(left.size(), kListColumn), ' ');
        const std::string help = row.help;
        std::size_t start = 0;
        // The last piece ends at help.size(), which puts start one past it and ends the loop. With
        // <=, an empty help would still give its option a line.
        while (start <= help.size()) {
            const std::size_t end = std::min(help.find('\n', start), help.size());
            text += (start == 0 ? "  " + left : std::string(kListColumn + 2, ' ')) + "  " +
                    help.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return text;
}

}  // namespace

// Built once, at the first call; later calls return the same string.
const std::string &ServeUsage()
{
    static const std::string usage = Synopsis() + "\n" + kDescription + "\n" + OptionList();
    return usage;
}

// Takes off at most one suffix, then reads the rest as digits: "2G" gives shift 30 and number 2,
// so 2147483648 bytes. "1KK" and "1KB" fail, as a letter is left among the digits.
bool ParseCardSize(const std::string &text, std::uint64_t *bytes)
{
    static const struct {
        char suffix;
        char lower;
        unsigned shift;
    } kSuffixes[] = {{'K', 'k', 10}, {'M', 'm', 20}, {'G', 'g', 30}};
    std::string digits = text;
    unsigned shift = 0;
    if (!digits.empty()) {
        for (const auto &s : kSuffixes) {
            if (digits.back() == s.suffix || digits.back() == s.lower) {
                shift = s.shift;
                digits.pop_back();
                break;
            }
        }
    }
    // Decimal digits only, leading zeros and all; past the most, refused
    // before the number can overflow.
    if (digits.empty() || digits.size() > 20) {
        return false;
    }
    // The limit is scaled down instead of the number up, so the final shift cannot pass
    // kMaxCardBytes or overflow.
    const std::uint64_t most = kMaxCardBytes >> shift;
    std::uint64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (number > most) {
            return false;
        }
    }
    // Zero is refused in each spelling, such as "000" or "0G".
    if (number == 0) {
        return false;
    }
    *bytes = number << shift;
    return true;
}

// The first camera keeps the serial as given and later ones get their number: "A1" at index 1
// becomes "A1-2". An empty serial stays empty for all of them.
std::string CameraSerial(const std::string &serial, std::size_t index)
{
    if (serial.empty() || index == 0) {
        return serial;
    }
    return serial + "-" + std::to_string(index + 1);
}

bool ParseServeOptions(int argc, char **argv, ServeOptions *options, std::string *error)
{
    ServeOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            // Takes the rest of the words as they are, so options of the command itself are not
            // read as ours.
            parsed.command.assign(argv + i + 1, argv + argc);
            if (parsed.command.empty()) {
                *error = "'--' needs a command to run";
                return false;
            }
            break;
        }
        std::string word = argument;
        std::string value;
        bool has_value = false;
        const std::size_t equals = word.find('=');
        // Splits at the first '=' only: --files=a=b gives "a=b". has_value keeps "--name=" apart
        // from "--name", which would take the next word.
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
            has_value = true;
        }
        const ServeOption *row = FindServeOption(word == "-h" ? "--help" : word);
        // A lone "-" counts as an unexpected argument, not as an option.
        if (row == nullptr) {
            *error = argument.size() > 1 && argument[0] == '-'
                         ? "unknown option " + camdata::tool::ArgumentQuoted(argument) +
                               camdata::tool::DidYouMeanArgument(word, ServeOptionWords())
                         : "unexpected argument " + camdata::tool::ArgumentQuoted(argument);
            return false;
        }
        const bool takes_value = row->value != nullptr;
        if (takes_value && !has_value) {
            if (i + 1 >= argc) {
                *error = "option " + word + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like, even one with dashes, and the
            // loop then skips it.
            value = argv[++i];
        } else if (!takes_value && has_value) {
            *error = "option " + word + " takes no value";
            return false;
        }
        if (!row->read(value, &parsed, error)) {
            return false;
        }
    }
    // Help passes before the checks of combinations, so it works without --model; a bad option
    // anywhere before '--' has already failed.
    if (parsed.help) {
        *options = parsed;
        return true;
    }
    if (!parsed.command.empty() && !parsed.usb) {
        *error = "a command after '--' is run under --usb only";
        return false;
    }
    // A replay is the recorded camera as it was: none of a model's options.
    // The control channel, scenarios and faults drive it as they drive a
    // model's camera.
    if (!parsed.replay.empty()) {
        // Names the first conflict in this order, not in the order typed.
        const char *other = !parsed.model.empty()      ? "--model"
                            : parsed.has_images        ? "--images"
                            : !parsed.files.empty()    ? "--files"
                            : parsed.has_storages      ? "--storages"
                            : parsed.has_card_size     ? "--card-size"
                            : !parsed.serial.empty()   ? "--serial"
                            : !parsed.name.empty()     ? "--name"
                                                       : nullptr;
        if (other != nullptr) {
            *error = std::string("--replay serves the recorded camera as it was: it takes no ") + other;
            return false;
        }
        *options = parsed;
        return true;
    }
    if (parsed.replay_strict) {
        *error = "--replay-strict needs --replay FILE";
        return false;
    }
    // --model refuses an empty name: empty, it was not given.
    if (parsed.model.empty()) {
        *error = "--model NAME is required";
        return false;
    }
    // Several cameras share the one emulated bus; PTP/IP serves the first.
    if (parsed.models.size() > 1 && !parsed.usb) {
        *error = "--model is given " + std::to_string(parsed.models.size()) +
                 " times: several cameras are served on one emulated USB bus (--usb)";
        return false;
    }
    if (!parsed.serial.empty()) {
        std::string why;
        // This waits until all models are counted. The last camera has the longest suffix: "A1"
        // with three models is tested as "A1-3", and with one model as "A1".
        const std::string last = CameraSerial(parsed.serial, parsed.models.size() - 1);
        if (!CheckSerial(last, &why)) {
            *error = "--serial: the camera " + std::to_string(parsed.models.size()) +
                     " would have '" + last + "': " + why;
            return false;
        }
    }
    // A folder is one storage of its own, holding what it holds.
    if (!parsed.files.empty() && (parsed.has_images || parsed.has_storages || parsed.has_card_size)) {
        *error = std::string("--files serves a folder as it is: it takes no ") +
                 (parsed.has_images ? "--images" : parsed.has_storages ? "--storages" : "--card-size");
        return false;
    }
    *options = parsed;
    return true;
}

}  // namespace camdata::ptpcam::serve
