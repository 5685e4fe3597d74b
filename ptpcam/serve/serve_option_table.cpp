/*
 * Holds the options as a table and turns each option's text into fields of ServeOptions.
 * ParseServeOptions looks a row up by name and calls its reader, which checks the text and stores
 * the result, or puts a one-line reason in *error and returns false. A reader judges its own
 * option alone; the has_ fields and non-empty strings it leaves behind let ParseServeOptions
 * refuse combinations once the whole command line is read. The usage text takes its synopsis and
 * its list from the same rows.
 */
#include "ptpcam/serve/serve_option_table.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "ptpcam/camera/camera_identity.h"
#include "ptpcam/control/control_channel.h"
#include "ptpcam/ptpip/host_port.h"

namespace camdata::ptpcam::serve {
namespace {

// Returns false at once, so that a reader can fail in a single return statement.
bool Refuse(const std::string &why, std::string *error)
{
    *error = why;
    return false;
}

// A decimal or 0x hex number from 0 to `maximum`, no sign.
bool ParseNumber(const std::string &text, unsigned long long maximum, unsigned long long *value)
{
    // strtoull takes a sign by itself and wraps a negative number round: "-18446744073709551615"
    // would come back as 1 and pass the range check.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') {
        return false;
    }
    // A successful strtoull leaves errno as it was, so an old error must be cleared for the
    // overflow check below to mean this call.
    errno = 0;
    char *end = nullptr;
    // Base 0 lets the prefix choose: 0x10 is 16, and a leading 0 means octal, so 010 is 8.
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // end shows how far the number went: at the start there was no digit, and before the end of
    // the text something follows, as in "12ms" or a bare "0x", where only the 0 is read.
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed > maximum) {
        return false;
    }
    *value = parsed;
    return true;
}

// A number from `least` to `most`, or "OPTION wants a number from ...".
bool ReadCount(const char *option, const std::string &value, std::uint32_t least,
               std::uint32_t most, std::uint32_t *count, std::string *error)
{
    // ParseNumber holds the upper bound and this line the lower one. As `most` has 32 bits, the
    // cast below cannot cut the number short, and *count is written only on success.
    unsigned long long number = 0;
    if (!ParseNumber(value, most, &number) || number < least) {
        return Refuse(std::string(option) + " wants a number from " + std::to_string(least) +
                          " to " + std::to_string(most) + ", not '" + value + "'",
                      error);
    }
    *count = static_cast<std::uint32_t>(number);
    return true;
}

// A flag: the field it sets.
template <bool ServeOptions::*field>
bool Flag(const std::string &, ServeOptions *options, std::string *)
{
    // The field is a template argument, so each flag gets a plain function of its own that fits
    // OptionReader. The parser has already refused a value given to a flag.
    options->*field = true;
    return true;
}

// Appends one camera for each --model, in the order given; the same name twice makes two cameras.
// `model` keeps the first name, so it is non-empty exactly when `models` is.
bool ReadModel(const std::string &value, ServeOptions *options, std::string *error)
{
    if (value.empty()) {
        return Refuse("--model needs a model name", error);
    }
    // Checked before the append, so the list never grows past kMaxBusCameras.
    if (options->models.size() >= kMaxBusCameras) {
        return Refuse("--model: at most " + std::to_string(kMaxBusCameras) + " cameras on one bus",
                      error);
    }
    if (options->models.empty()) {
        options->model = value;
    }
    options->models.push_back(value);
    return true;
}

// Host and port are split into locals first, so a refused value leaves the options alone.
// has_listen records that the address was given, even when it equals the default.
bool ReadListen(const std::string &value, ServeOptions *options, std::string *error)
{
    std::string host;
    std::uint16_t port = 0;
    if (!SplitHostPort(value, &host, &port)) {
        return Refuse("--listen wants HOST:PORT, not '" + value + "'", error);
    }
    options->host = host;
    options->port = port;
    options->has_listen = true;
    return true;
}

// Four hex digits, "1209".
bool ParseHexId(const std::string &text, std::uint16_t *id)
{
    // One to four digits are taken, so "1" is 1. Four digits reach at most FFFF, 65535, which is
    // why the cast to 16 bits loses nothing.
    if (text.empty() || text.size() > 4) {
        return false;
    }
    unsigned value = 0;
    for (char c : text) {
        // Either case of letter is taken, and -1 marks a character that is no hex digit.
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return false;
        }
        // For "1209" the value goes 1, 18, 288, 4617, which is 0x1209.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    *id = static_cast<std::uint16_t>(value);
    return true;
}

// Splits at the first colon. A second one lands in the product part and is refused there as no hex
// digit, as in 1209:1:2; an empty half is refused too.
bool ReadUsbId(const std::string &value, ServeOptions *options, std::string *error)
{
    const std::size_t colon = value.find(':');
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    // The test for a missing colon must come first: npos + 1 wraps to 0, and the second substr
    // would then take the whole text as the product id.
    if (colon == std::string::npos || !ParseHexId(value.substr(0, colon), &vendor) ||
        !ParseHexId(value.substr(colon + 1), &product)) {
        return Refuse("--usb-id wants VID:PID in hex (such as 1209:0001), not '" + value + "'",
                      error);
    }
    options->usb_vendor = vendor;
    options->usb_product = product;
    options->has_usb_id = true;
    return true;
}

// Only the two exact lower-case words match; "High" or an empty value is refused.
bool ReadUsbSpeed(const std::string &value, ServeOptions *options, std::string *error)
{
    if (value == "high") {
        options->usb_speed = UsbSpeed::kHigh;
    } else if (value == "super") {
        options->usb_speed = UsbSpeed::kSuper;
    } else {
        return Refuse("--usb-speed wants high or super, not '" + value + "'", error);
    }
    return true;
}

// has_context tells a given 0 from no context at all, which the number alone could not. The limit
// passed to ParseNumber makes the cast exact.
bool ReadContext(const std::string &value, ServeOptions *options, std::string *error)
{
    unsigned long long number = 0;
    if (!ParseNumber(value, 0xFFFFFFFFull, &number)) {
        return Refuse("--context wants a 32-bit unsigned number, not '" + value + "'", error);
    }
    options->has_context = true;
    options->context = static_cast<std::uint32_t>(number);
    return true;
}

// 0 is a valid count and gives an empty card. has_images is set even when the number equals the
// default, so that --files and --replay can refuse the option whenever it was given.
bool ReadImages(const std::string &value, ServeOptions *options, std::string *error)
{
    if (!ReadCount("--images", value, 0, kMaxImages, &options->images, error)) {
        return false;
    }
    options->has_images = true;
    return true;
}

// Stores the path without looking at the folder. An empty one is refused because an empty `files`
// means that the option was not given.
bool ReadFiles(const std::string &value, ServeOptions *options, std::string *error)
{
    if (value.empty()) {
        return Refuse("--files needs a folder", error);
    }
    options->files = value;
    return true;
}

// At least one card is wanted, unlike --images, where 0 passes. has_storages serves the same
// checks against --files and --replay as has_images does.
bool ReadStorages(const std::string &value, ServeOptions *options, std::string *error)
{
    if (!ReadCount("--storages", value, 1, kMaxStorages, &options->storages, error)) {
        return false;
    }
    options->has_storages = true;
    return true;
}

// ParseCardSize writes the field only when it succeeds: 512M stores 536870912. The size is that of
// each card, not of all cards together.
bool ReadCardSize(const std::string &value, ServeOptions *options, std::string *error)
{
    if (!ParseCardSize(value, &options->card_size)) {
        return Refuse("--card-size wants a size from 1 byte to 2048G (a number of bytes, or "
                      "with K, M or G), not '" + value + "'",
                      error);
    }
    options->has_card_size = true;
    return true;
}

// Shares the syntax and the limits of --card-size through ParseCardSize. It sets no has_ field,
// since ParseServeOptions refuses it in no combination.
bool ReadUploadMemory(const std::string &value, ServeOptions *options, std::string *error)
{
    if (!ParseCardSize(value, &options->upload_memory)) {
        return Refuse("--upload-memory wants a size from 1 byte to 2048G (a number of bytes, or "
                      "with K, M or G), not '" + value + "'",
                      error);
    }
    return true;
}

// 0 is allowed and asks for no wait. ReadCount writes the field and the error itself, so its
// result is passed straight on.
bool ReadCaptureMs(const std::string &value, ServeOptions *options, std::string *error)
{
    return ReadCount("--capture-ms", value, 0, kMaxCaptureMs, &options->capture_ms, error);
}

// Each --fault adds one rule to the set, where most other options overwrite the value given
// before. Add supplies the reason for a refusal, and the option's name is put before it.
bool ReadFault(const std::string &value, ServeOptions *options, std::string *error)
{
    std::string why;
    if (!options->faults.Add(value, &why)) {
        return Refuse("--fault: " + why, error);
    }
    return true;
}

// Checks the serial as typed. The numbered form for further cameras is checked in
// ParseServeOptions, because a --model may still follow this option.
bool ReadSerial(const std::string &value, ServeOptions *options, std::string *error)
{
    std::string why;
    if (!CheckSerial(value, &why)) {
        return Refuse("--serial: " + why + ", not '" + value + "'", error);
    }
    options->serial = value;
    return true;
}

// The rules for a name are those of CheckFriendlyName; its reason goes into the message with the
// option's name before it.
bool ReadName(const std::string &value, ServeOptions *options, std::string *error)
{
    std::string why;
    if (!CheckFriendlyName(value, &why)) {
        return Refuse("--name: " + why, error);
    }
    options->name = value;
    return true;
}

// The address is parsed here only to refuse a bad one before anything starts. The text is what is
// kept, and StartServedChannel parses it again, relying on this check.
bool ReadControl(const std::string &value, ServeOptions *options, std::string *error)
{
    ControlAddress address;
    if (!ParseControlAddress(value, &address)) {
        return Refuse("--control wants HOST:PORT or a socket path (with a '/'), not '" + value +
                          "'",
                      error);
    }
    options->control = value;
    return true;
}

// A non-empty `replay` is what turns ParseServeOptions to its replay checks, so an empty name must
// not pass as if the option were missing.
bool ReadReplay(const std::string &value, ServeOptions *options, std::string *error)
{
    if (value.empty()) {
        return Refuse("--replay needs a recording", error);
    }
    options->replay = value;
    return true;
}

// The number is kept in milliseconds, and StartServedChannel hands it to the channel as such. The
// lower limit is above 0, so this option cannot switch the idle time off.
bool ReadControlIdle(const std::string &value, ServeOptions *options, std::string *error)
{
    return ReadCount("--idle-control-ms", value, kMinControlIdleMs, kMaxControlIdleMs,
                     &options->control_idle_ms, error);
}

// An empty token is too short to pass, which leaves the empty string free to mean "draw one" in
// StartServedChannel. A drawn token, 32 hex digits, would pass this check as well.
bool ReadToken(const std::string &value, ServeOptions *options, std::string *error)
{
    // The length is counted in bytes, and both ends are included: 16 and 128 pass, 15 and 129 do
    // not. Letters are the ASCII ones.
    const bool fits = value.size() >= 16 && value.size() <= 128 &&
                      value.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ-_") == std::string::npos;
    if (!fits) {
        return Refuse("--token wants 16 to 128 letters, digits, '-' or '_', not '" + value + "'",
                      error);
    }
    options->token = value;
    return true;
}

// Only the file's name is checked and kept; its contents are not read at this point.
bool ReadScenario(const std::string &value, ServeOptions *options, std::string *error)
{
    if (value.empty()) {
        return Refuse("--scenario needs a file", error);
    }
    options->scenario = value;
    return true;
}

}  // namespace

const std::vector<ServeOption> &ServeOptionTable()
{
    // clang-format off
    //   name                value        synopsis                    line    reader, then the help lines
    static const std::vector<ServeOption> kTable = {
        {"model",            "NAME",      "--model NAME...",            1,    ReadModel,
         "the model to emulate (required); with --usb repeatable,\n"
         "each a camera of its own on the one bus"},
        {"listen",           "HOST:PORT", "[--listen HOST:PORT]",       1,    ReadListen,
         "where to listen (default 127.0.0.1:15740; port 0 picks\n"
         "a free port, reported on standard error)"},
        {"context",          "N",         "[--context N]",              1,    ReadContext,
         "the context value passed for the codes that read one\n"
         "(decimal or 0x hex; default: no context reference)"},
        {"images",           "N",         "[--images N |",              2,    ReadImages,
         "images on the card at the start, 0 to 200 (default 3)"},
        {"files",            "DIR",       "--files DIR]",               2,    ReadFiles,
         "serve the files under DIR as they are instead (read\n"
         "only; deleting is for the run only)"},
        {"storages",         "N",         "[--storages N]",             2,    ReadStorages,
         "memory cards, 1 to 4 (default 1; the images go on the\n"
         "first)"},
        {"card-size",        "BYTES",     "[--card-size BYTES]",        2,    ReadCardSize,
         "each memory card's capacity, with K, M or G for KiB, MiB\n"
         "or GiB, up to 2048G (default 256M)"},
        {"upload-memory",    "BYTES",     "[--upload-memory BYTES]",    3,    ReadUploadMemory,
         "what the uploads of all clients may hold in memory at\n"
         "once (default 256M); past it SendObjectInfo answers\n"
         "DeviceBusy"},
        {"capture-ms",       "MS",        "[--capture-ms MS]",          6,    ReadCaptureMs,
         "the time one picture takes, 0 to 60000 (default 200):\n"
         "each picture of a capture is made that long after\n"
         "the one before (the answer comes at once)"},
        {"fault",            "RULE",      "[--fault RULE]...",          3,    ReadFault,
         "misbehave as RULE says (repeatable), e.g. busy:GetObject:2,\n"
         "drop-after:5, silent-after:3, drop-in-data:GetObject,\n"
         "short-data:GetThumb, delay:200; on the event connection\n"
         "event-drop-after:2, event-silent-after:0, event-delay:500;\n"
         "on USB usb-stall:GetObject, usb-no-zlp:GetObject,\n"
         "usb-disconnect-in-data:GetObject; for every client (one\n"
         "client's: --control's fault add)"},
        {"serial",           "TEXT",      "[--serial TEXT]",            4,    ReadSerial,
         "DeviceInfo's SerialNumber, which the PTP/IP GUID is made\n"
         "from (letters, digits and '-'; default: drawn at random,\n"
         "so that two cameras differ)"},
        {"name",             "TEXT",      "[--name TEXT]",              4,    ReadName,
         "the friendly name of the Init Command Ack (default\n"
         "\"camdata\")"},
        {"any-event-number", nullptr,     "[--any-event-number]",       4,    Flag<&ServeOptions::any_event_number>,
         "take an Init Event Request with a connection number\n"
         "that names no client (clients that always send 1) from\n"
         "the address of the one client waiting for its events;\n"
         "another program on that address can then take the\n"
         "client's events"},
        {"control",          "WHERE",     "[--control HOST:PORT|PATH]", 5,    ReadControl,
         "take control commands, one JSON object per line, on\n"
         "HOST:PORT (loopback unless told otherwise; port 0 picks\n"
         "a free port) or on a new Unix socket at PATH"},
        {"idle-control-ms",  "MS",        "[--idle-control-ms MS]",     5,    ReadControlIdle,
         "close a control client that sends no line, or leaves its\n"
         "reply unread, for MS, 100 to 3600000 (default 60000)"},
        {"token",            "TEXT",      "[--token TEXT]",             5,    ReadToken,
         "the token a TCP control client gives first, as\n"
         "{\"token\": TEXT} (16 to 128 letters, digits, '-', '_';\n"
         "default: drawn at random, said on standard error and\n"
         "by --json)"},
        {"scenario",         "FILE",      "[--scenario FILE]",          5,    ReadScenario,
         "carry out the timeline of control commands in FILE (one\n"
         "JSON step per line, by time, operation or step)"},
        {"replay",           "FILE",      "[--replay FILE]",            8,    ReadReplay,
         "answer as the camera recorded in FILE did (camdata\n"
         "record), instead of a model"},
        {"replay-strict",    nullptr,     "[--replay-strict]",          8,    Flag<&ServeOptions::replay_strict>,
         "with --replay, stop with exit code 1 at the first\n"
         "request the recording does not answer"},
        {"usb",              nullptr,     "[--usb",                     7,    Flag<&ServeOptions::usb>,
         "serve the camera on an emulated USB bus as well (through\n"
         "umockdev; Linux, hosts on libusb): with '-- COMMAND\n"
         "[ARGS...]' run COMMAND under it and exit with its status,\n"
         "else print the environment a host needs (KEY=VALUE\n"
         "lines, or with --json one line) and serve until stopped"},
        {"usb-id",           "VID:PID",   "[--usb-id VID:PID]",         7,    ReadUsbId,
         "the device's vendor and product ids in hex (default\n"
         "1209:0001, which hosts take for a generic PTP camera)"},
        {"usb-speed",        "SPEED",     "[--usb-speed high|super]]",  7,    ReadUsbSpeed,
         "high (480 Mbit/s, the default) or super (5 Gbit/s)"},
        {"once",             nullptr,     "[--once]",                   6,    Flag<&ServeOptions::once>,
         "serve one client session, then exit"},
        {"verbose",          nullptr,     "[--verbose]",                6,    Flag<&ServeOptions::verbose>,
         "log one line per request on standard error"},
        {"json",             nullptr,     "[--json]",                   6,    Flag<&ServeOptions::json>,
         "once listening, write one JSON line on standard output:\n"
         "{\"model\": ..., \"host\": ..., \"port\": ...} (and\n"
         "\"control\": ... with --control)"},
        {"help",             nullptr,     "",                           0,    Flag<&ServeOptions::help>,
         "show this help"},
    };
    // clang-format on
    return kTable;
}

}  // namespace camdata::ptpcam::serve
