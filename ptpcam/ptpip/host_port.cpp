#include "ptpcam/ptpip/host_port.h"

namespace camdata {
namespace ptpcam {

bool SplitHostPort(const std::string &text, std::string *host, std::uint16_t *port)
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
        // An IPv6 address needs its brackets to tell it from the port.
        return false;
    }
    // One to five decimal digits (a leading zero is no octal), at most 65535.
    const std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    unsigned long number = 0;
    for (char digit : digits) {
        number = number * 10 + static_cast<unsigned long>(digit - '0');
    }
    if (number > 65535) {
        return false;
    }
    *host = name;
    *port = static_cast<std::uint16_t>(number);
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
