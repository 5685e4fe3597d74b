/*
 * Turns the text after each option of `camdata record` into a field of RecordOptions, and builds
 * the usage text from the same rows. RecordOptionTable pairs each name with one of the readers
 * above it; RunRecord finds the row by name and calls its reader, which either stores a checked
 * value or sets *error and returns false. Readers look at their own value only, so rules that join
 * several options are left to RunRecord, after the last word is read.
 */
#include "ptpcam/record/record_option_table.h"

#include <chrono>
#include <cstdlib>

#include "ptpcam/ptpip/host_port.h"

namespace camdata::ptpcam::record {
namespace {

// Port 0 is refused here because it names no port to connect to, while ReadListen lets it through
// for the system to choose one.
bool ReadCamera(const std::string &value, RecordOptions *o, std::string *error)
{
    if (!SplitHostPort(value, &o->camera_host, &o->camera_port) || o->camera_port == 0) {
        *error = "--camera takes HOST:PORT with a port from 1 to 65535, not '" + value + "'";
        return false;
    }
    return true;
}

// The flag is stored apart from the device text because an empty text is a valid answer: it asks
// for the first camera.
bool ReadUsb(const std::string &value, RecordOptions *o, std::string *)
{
    o->usb = true;
    o->usb_device = value;
    return true;
}

bool ReadProbe(const std::string &, RecordOptions *o, std::string *)
{
    o->probe = true;
    return true;
}

bool ReadListen(const std::string &value, RecordOptions *o, std::string *error)
{
    if (!SplitHostPort(value, &o->listen_host, &o->listen_port)) {
        *error = "--listen takes HOST:PORT (port 0 picks a free one), not '" + value + "'";
        return false;
    }
    // Set only once the address has parsed, since RunRecord chooses the proxy by this flag alone.
    o->listen = true;
    return true;
}

bool ReadOut(const std::string &value, RecordOptions *o, std::string *error)
{
    if (value.empty()) {
        *error = "--out takes a file name";
        return false;
    }
    o->out = value;
    return true;
}

bool ReadObjects(const std::string &value, RecordOptions *o, std::string *error)
{
    struct Row {
        const char *name;
        ObjectContents contents;
    };
    static const Row kRows[] = {
        {"all",    ObjectContents::kAll},
        {"thumbs", ObjectContents::kThumbs},
        {"none",   ObjectContents::kNone},
    };
    // The comparison is exact, so "All" or "thumb" falls through to the error. A new kind of
    // contents needs a row here and its word in the option's value name below.
    for (const Row &row : kRows) {
        if (value == row.name) {
            o->probe_options.objects = row.contents;
            return true;
        }
    }
    *error = "--objects takes all, thumbs or none, not '" + value + "'";
    return false;
}

bool ReadWait(const std::string &value, RecordOptions *o, std::string *error)
{
    char *end = nullptr;
    const unsigned long ms = std::strtoul(value.c_str(), &end, 10);
    // strtoul alone accepts too much. For "" it gives 0 with *end at the terminator, so emptiness
    // has its own test; "1000ms" stops at 'm'; "-1" would wrap to a huge number, so the sign is
    // refused; an overflow gives ULONG_MAX, which is over 60000.
    if (value.empty() || *end != '\0' || ms > 60000 || value[0] == '-') {
        *error = "--event-wait takes milliseconds from 0 to 60000, not '" + value + "'";
        return false;
    }
    o->probe_options.event_wait = std::chrono::milliseconds(ms);
    return true;
}

bool ReadRedact(const std::string &, RecordOptions *o, std::string *)
{
    o->redact = true;
    return true;
}

bool ReadHelp(const std::string &, RecordOptions *o, std::string *)
{
    o->help = true;
    return true;
}

}  // namespace

const std::vector<RecordOption> &RecordOptionTable()
{
    // Built on the first call and kept until exit, so pointers to its rows stay valid. A value
    // name that starts with '[' makes RunRecord treat the value as optional, and a null one makes
    // the option a flag.
    static const std::vector<RecordOption> kOptions = {
        {"camera",     "HOST:PORT",        ReadCamera,  "the camera's PTP/IP address (or --usb)"},
        {"usb",        "[VID:PID|BUS:DEV]", ReadUsb,    "the camera on USB, through libusb (default: the first one)"},
        {"probe",      nullptr,            ReadProbe,   "walk the camera: DeviceInfo, properties, storages, objects, events"},
        {"listen",     "HOST:PORT",        ReadListen,  "be a proxy for hosts on HOST:PORT, recording what the camera answers"},
        {"out",        "FILE",             ReadOut,     "the recording (its object files go to FILE.objects/)"},
        {"objects",    "all|thumbs|none",  ReadObjects, "which object contents to record (default thumbs)"},
        {"event-wait", "MS",               ReadWait,    "how long to wait for events at the end (default 1000)"},
        {"redact",     nullptr,            ReadRedact,  "replace the serial number, the owner's texts and EXIF locations in what is written"},
        {"help",       nullptr,            ReadHelp,    "this text"},
    };
    return kOptions;
}

const std::string &RecordUsage()
{
    static const std::string usage = [] {
        std::string text =
            "usage: camdata record --camera HOST:PORT|--usb [VID:PID|BUS:DEV] --probe --out FILE\n"
            "                      [--objects all|thumbs|none] [--event-wait MS] [--redact]\n"
            "       camdata record --camera HOST:PORT --listen HOST:PORT --out FILE [--redact]\n";
        for (const RecordOption &option : RecordOptionTable()) {
            const std::string words =
                std::string("--") + option.name + (option.value ? std::string(" ") + option.value : "");
            // Pads the option to 28 columns: "--camera HOST:PORT" has 18 characters and gets 10
            // spaces, plus the one that follows. The size test keeps the unsigned subtraction from
            // wrapping for longer words.
            text += "  " + words + std::string(words.size() < 28 ? 28 - words.size() : 0, ' ') + " " +
                    option.help + "\n";
        }
        return text;
    }();
    return usage;
}

}  // namespace camdata::ptpcam::record
