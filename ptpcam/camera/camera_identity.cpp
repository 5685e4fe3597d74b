#include "ptpcam/camera/camera_identity.h"

#include <cstdint>
#include <random>

namespace camdata {
namespace ptpcam {

const char kFixedSerial[] = "0000000000000001";
const char kDefaultFriendlyName[] = "camdata";

std::string RandomSerial()
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::random_device random;
    std::string serial;
    for (std::size_t i = 0; i < 16; i += 4) {
        const std::uint32_t word = random();
        for (std::size_t j = 0; j < 4; ++j) {
            serial.push_back(kDigits[(word >> (4 * j)) & 0xF]);
        }
    }
    return serial;
}

bool CheckSerial(const std::string &serial, std::string *why)
{
    if (serial.empty() || serial.size() > kMaxSerialLength) {
        *why = "a serial number is 1 to " + std::to_string(kMaxSerialLength) + " characters";
        return false;
    }
    for (char c : serial) {
        const bool fits = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                          (c >= 'a' && c <= 'z') || c == '-';
        if (!fits) {
            *why = "a serial number holds only letters, digits and '-'";
            return false;
        }
    }
    return true;
}

bool CheckFriendlyName(const std::string &name, std::string *why)
{
    if (name.empty() || name.size() > kMaxFriendlyNameLength) {
        *why = "a friendly name is 1 to " + std::to_string(kMaxFriendlyNameLength) +
               " characters";
        return false;
    }
    for (char c : name) {
        if (c < 0x20 || c > 0x7E) {
            *why = "a friendly name holds only printable ASCII characters";
            return false;
        }
    }
    return true;
}

Guid GuidOfSerial(const std::string &serial)
{
    // Two FNV-1a hashes of the serial number, one per half.
    Guid guid{};
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t hash = half == 0 ? 0xcbf29ce484222325ull : 0x84222325cbf29ce4ull;
        for (char c : "camdata serial:" + serial) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        for (std::size_t i = 0; i < 8; ++i) {
            guid[half * 8 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
        }
    }
    return guid;
}

}  // namespace ptpcam
}  // namespace camdata
