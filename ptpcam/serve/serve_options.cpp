#include "ptpcam/serve/serve_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ptpcam/camera/camera_identity.h"
#include "ptpcam/control/control_channel.h"
#include "ptpcam/ptpip/host_port.h"
#include "tools/text/suggestion.h"
#include "tools/text/text_quote.h"

namespace camdata::ptpcam::serve {

const char kServeUsage[] =
    "usage: camdata serve --model NAME [--listen HOST:PORT] [--context N]\n"
    "                     [--images N | --files DIR] [--storages N] [--card-size BYTES]\n"
    "                     [--fault RULE]...\n"
    "                     [--serial TEXT] [--name TEXT] [--any-event-number]\n"
    "                     [--control HOST:PORT|PATH] [--scenario FILE]\n"
    "                     [--capture-ms MS] [--once] [--verbose] [--json]\n"
    "\n"
    "Serves one model as a PTP/IP camera on the network: its emulated device\n"
    "properties (settable where the library says get/set), a memory card of\n"
    "images made at the model's catalogue sizes, capture, events, and faults on\n"
    "demand.\n"
    "\n"
    "  --model NAME        the model to emulate (required)\n"
    "  --listen HOST:PORT  where to listen (default 127.0.0.1:15740; port 0 picks\n"
    "                      a free port, reported on standard error)\n"
    "  --context N         the context value passed for the codes that read one\n"
    "                      (decimal or 0x hex; default: no context reference)\n"
    "  --images N          images on the card at the start, 0 to 200 (default 3)\n"
    "  --files DIR         serve the files under DIR as they are instead (read\n"
    "                      only; deleting is for the run only)\n"
    "  --storages N        memory cards, 1 to 4 (default 1; the images go on the\n"
    "                      first)\n"
    "  --card-size BYTES   each memory card's capacity, with K, M or G for KiB, MiB\n"
    "                      or GiB, up to 2048G (default 256M)\n"
    "  --capture-ms MS     the time one picture takes, 0 to 60000 (default 200):\n"
    "                      each picture of a capture is made that long after\n"
    "                      the one before (the answer comes at once)\n"
    "  --fault RULE        misbehave as RULE says (repeatable), e.g. busy:GetObject:2,\n"
    "                      drop-after:5, silent-after:3, drop-in-data:GetObject,\n"
    "                      short-data:GetThumb, delay:200; on the event connection\n"
    "                      event-drop-after:2, event-silent-after:0, event-delay:500;\n"
    "                      for every client (one client's: --control's fault add)\n"
    "  --serial TEXT       DeviceInfo's SerialNumber, which the PTP/IP GUID is made\n"
    "                      from (letters, digits and '-'; default: drawn at random,\n"
    "                      so that two cameras differ)\n"
    "  --name TEXT         the friendly name of the Init Command Ack (default\n"
    "                      \"camdata\")\n"
    "  --any-event-number  take an Init Event Request with a connection number\n"
    "                      that names no client (clients that always send 1) from\n"
    "                      the address of the one client waiting for its events;\n"
    "                      another program on that address can then take the\n"
    "                      client's events\n"
    "  --control WHERE     take control commands, one JSON object per line, on\n"
    "                      HOST:PORT (loopback unless told otherwise; port 0 picks\n"
    "                      a free port) or on a new Unix socket at PATH\n"
    "  --scenario FILE     carry out the timeline of control commands in FILE (one\n"
    "                      JSON step per line, by time, operation or step)\n"
    "  --once              serve one client session, then exit\n"
    "  --verbose           log one line per request on standard error\n"
    "  --json              once listening, write one JSON line on standard output:\n"
    "                      {\"model\": ..., \"host\": ..., \"port\": ...} (and\n"
    "                      \"control\": ... with --control)\n"
    "  --help              show this help\n";

const std::vector<camdata::tool::OptionRow> &ServeOptionRows()
{
    static const std::vector<camdata::tool::OptionRow> rows = {
        {"model", true},    {"listen", true},   {"context", true},           {"images", true},
        {"files", true},    {"storages", true}, {"card-size", true},         {"capture-ms", true},
        {"fault", true},    {"serial", true},   {"name", true},              {"any-event-number", false},
        {"control", true},  {"scenario", true}, {"once", false},             {"verbose", false},
        {"json", false},    {"help", false},
    };
    return rows;
}

namespace {

const camdata::tool::OptionRow *FindServeOption(const std::string &word)
{
    for (const camdata::tool::OptionRow &row : ServeOptionRows()) {
        if (word == "--" + row.name) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<std::string> ServeOptionWords()
{
    std::vector<std::string> words;
    for (const camdata::tool::OptionRow &row : ServeOptionRows()) {
        words.push_back("--" + row.name);
    }
    return words;
}

bool ParseNumber(const std::string &text, unsigned long long maximum, unsigned long long *value)
{
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') {
        return false;
    }
    errno = 0;
    char *end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed > maximum) {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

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
    if (number == 0) {
        return false;
    }
    *bytes = number << shift;
    return true;
}

bool ParseServeOptions(int argc, char **argv, ServeOptions *options, std::string *error)
{
    ServeOptions parsed;
    bool have_model = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string word = argument;
        std::string value;
        bool has_value = false;
        const std::size_t equals = word.find('=');
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
            has_value = true;
        }
        const camdata::tool::OptionRow *row = FindServeOption(word == "-h" ? "--help" : word);
        const bool takes_value = row != nullptr && row->takes_value;
        const bool flag = row != nullptr && !row->takes_value;
        if (!takes_value && !flag) {
            *error = argument.size() > 1 && argument[0] == '-'
                         ? "unknown option " + camdata::tool::ArgumentQuoted(argument) +
                               camdata::tool::DidYouMeanArgument(word, ServeOptionWords())
                         : "unexpected argument " + camdata::tool::ArgumentQuoted(argument);
            return false;
        }
        if (takes_value && !has_value) {
            if (i + 1 >= argc) {
                *error = "option " + word + " needs a value";
                return false;
            }
            value = argv[++i];
        } else if (!takes_value && has_value) {
            *error = "option " + word + " takes no value";
            return false;
        }

        unsigned long long number = 0;
        if (word == "--model") {
            if (value.empty()) {
                *error = "--model needs a model name";
                return false;
            }
            parsed.model = value;
            have_model = true;
        } else if (word == "--listen") {
            if (!ptpcam::SplitHostPort(value, &parsed.host, &parsed.port)) {
                *error = "--listen wants HOST:PORT, not '" + value + "'";
                return false;
            }
        } else if (word == "--context") {
            if (!ParseNumber(value, 0xFFFFFFFFull, &number)) {
                *error = "--context wants a 32-bit unsigned number, not '" + value + "'";
                return false;
            }
            parsed.has_context = true;
            parsed.context = static_cast<std::uint32_t>(number);
        } else if (word == "--images") {
            if (!ParseNumber(value, kMaxImages, &number)) {
                *error = "--images wants a number from 0 to " + std::to_string(kMaxImages) +
                         ", not '" + value + "'";
                return false;
            }
            parsed.has_images = true;
            parsed.images = static_cast<std::uint32_t>(number);
        } else if (word == "--files") {
            if (value.empty()) {
                *error = "--files needs a folder";
                return false;
            }
            parsed.files = value;
        } else if (word == "--storages") {
            if (!ParseNumber(value, kMaxStorages, &number) || number == 0) {
                *error = "--storages wants a number from 1 to " + std::to_string(kMaxStorages) +
                         ", not '" + value + "'";
                return false;
            }
            parsed.has_storages = true;
            parsed.storages = static_cast<std::uint32_t>(number);
        } else if (word == "--card-size") {
            if (!ParseCardSize(value, &parsed.card_size)) {
                *error = "--card-size wants a size from 1 byte to 2048G (a number of bytes, or "
                         "with K, M or G), not '" + value + "'";
                return false;
            }
            parsed.has_card_size = true;
        } else if (word == "--capture-ms") {
            if (!ParseNumber(value, kMaxCaptureMs, &number)) {
                *error = "--capture-ms wants a number from 0 to " + std::to_string(kMaxCaptureMs) +
                         ", not '" + value + "'";
                return false;
            }
            parsed.capture_ms = static_cast<std::uint32_t>(number);
        } else if (word == "--fault") {
            std::string why;
            if (!parsed.faults.Add(value, &why)) {
                *error = "--fault: " + why;
                return false;
            }
        } else if (word == "--serial") {
            std::string why;
            if (!ptpcam::CheckSerial(value, &why)) {
                *error = "--serial: " + why + ", not '" + value + "'";
                return false;
            }
            parsed.serial = value;
        } else if (word == "--name") {
            std::string why;
            if (!ptpcam::CheckFriendlyName(value, &why)) {
                *error = "--name: " + why;
                return false;
            }
            parsed.name = value;
        } else if (word == "--any-event-number") {
            parsed.any_event_number = true;
        } else if (word == "--control") {
            ptpcam::ControlAddress address;
            if (!ptpcam::ParseControlAddress(value, &address)) {
                *error = "--control wants HOST:PORT or a socket path (with a '/'), not '" +
                         value + "'";
                return false;
            }
            parsed.control = value;
        } else if (word == "--scenario") {
            if (value.empty()) {
                *error = "--scenario needs a file";
                return false;
            }
            parsed.scenario = value;
        } else if (word == "--once") {
            parsed.once = true;
        } else if (word == "--verbose") {
            parsed.verbose = true;
        } else if (word == "--json") {
            parsed.json = true;
        } else {
            parsed.help = true;
        }
    }
    if (parsed.help) {
        *options = parsed;
        return true;
    }
    if (!have_model) {
        *error = "--model NAME is required";
        return false;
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
