#include "tools/serve_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace camdata {
namespace serve {

const char kServeUsage[] =
    "usage: camdata serve --model NAME [--listen HOST:PORT] [--context N] [--once] [--verbose]\n"
    "\n"
    "Serves the emulated device properties of one model to PTP/IP clients, as a\n"
    "read-only camera on the network.\n"
    "\n"
    "  --model NAME        the model to emulate (required)\n"
    "  --listen HOST:PORT  where to listen (default 127.0.0.1:15740; port 0 picks\n"
    "                      a free port, reported on standard error)\n"
    "  --context N         the context value passed for the codes that read one\n"
    "                      (decimal or 0x hex; default: no context reference)\n"
    "  --once              serve one client session, then exit\n"
    "  --verbose           log one line per request on standard error\n"
    "  --help              show this help\n";

namespace {

// Reads a whole number from 0 to maximum and leaves *value alone on failure. Callers with a higher
// lower bound must test for it themselves.
bool ParseNumber(const std::string &text, unsigned long long maximum, unsigned long long *value)
{
    // strtoull would accept a minus sign and wrap the number round: "-18446744073709551615" would
    // come out as 1 and pass the range check.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old value must be
    // cleared first.
    errno = 0;
    char *end = nullptr;
    // Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, and a leading zero
    // means octal, so "010" gives 8.
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // The end pointer must have reached the NUL, which refuses trailing text: "12abc" stops at the
    // 'a', and "0x" stops at the 'x'.
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed > maximum) {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

bool ParseListenAddress(const std::string &text, std::string *host, std::uint16_t *port)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string name = text.substr(0, colon);
    if (name.front() == '[') {
        if (name.size() < 3 || name.back() != ']') {
            return false;
        }
        name = name.substr(1, name.size() - 2);
    } else if (name.find(':') != std::string::npos) {
        return false;
    }
    unsigned long long number = 0;
    const std::string digits = text.substr(colon + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos ||
        !ParseNumber(digits, 65535, &number)) {
        return false;
    }
    *host = name;
    *port = static_cast<std::uint16_t>(number);
    return true;
}

bool ParseServeOptions(int argc, char **argv, ServeOptions *options, std::string *error)
{
    ServeOptions parsed;
    bool have_model = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        std::string value;
        bool has_value = false;
        const std::size_t equals = word.find('=');
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
            has_value = true;
        }
        const bool takes_value = word == "--model" || word == "--listen" || word == "--context";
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

        if (word == "--model") {
            if (value.empty()) {
                *error = "--model needs a model name";
                return false;
            }
            parsed.model = value;
            have_model = true;
        } else if (word == "--listen") {
            if (!ParseListenAddress(value, &parsed.host, &parsed.port)) {
                *error = "--listen wants HOST:PORT, not '" + value + "'";
                return false;
            }
        } else if (word == "--context") {
            unsigned long long number = 0;
            if (!ParseNumber(value, 0xFFFFFFFFull, &number)) {
                *error = "--context wants a 32-bit unsigned number, not '" + value + "'";
                return false;
            }
            parsed.has_context = true;
            parsed.context = static_cast<std::uint32_t>(number);
        } else if (word == "--once") {
            parsed.once = true;
        } else if (word == "--verbose") {
            parsed.verbose = true;
        } else if (word == "--help" || word == "-h") {
            parsed.help = true;
        } else {
            *error = "unknown argument '" + word + "'";
            return false;
        }
    }
    if (!parsed.help && !have_model) {
        *error = "--model NAME is required";
        return false;
    }
    *options = parsed;
    return true;
}

}  // namespace serve
}  // namespace camdata
