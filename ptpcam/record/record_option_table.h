// The options of `camdata record`, one row each: its name, its value's
// name, the reader that checks its value and stores it in RecordOptions,
// and its line in the usage. The parser, the usage text, the manual page
// and the bash completion are all made from these rows, in their order.
#ifndef CAMDATA_PTPCAM_RECORD_RECORD_OPTION_TABLE_H
#define CAMDATA_PTPCAM_RECORD_RECORD_OPTION_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/record/camera_probe.h"

namespace camdata::ptpcam::record {

// What the command line asks for.
struct RecordOptions {
    std::string camera_host;
    std::uint16_t camera_port = 0;
    bool usb = false;
    std::string usb_device;  // VID:PID or BUS:DEV; "" the first camera
    bool probe = false;
    bool listen = false;
    std::string listen_host;
    std::uint16_t listen_port = 0;
    std::string out;
    ProbeOptions probe_options;
    bool redact = false;
    bool help = false;
};

// Stores `value` (empty for a flag) in *options; false with the one-line
// reason in *error.
using OptionReader = bool (*)(const std::string &value, RecordOptions *options, std::string *error);

struct RecordOption {
    const char *name;   // without the dashes
    const char *value;  // the value's name ("[NAME]": one that may be left out); null for a flag
    OptionReader read;
    const char *help;
};

// The rows, in the order of the usage's list.
const std::vector<RecordOption> &RecordOptionTable();

// The text of `camdata record --help`.
const std::string &RecordUsage();

}  // namespace camdata::ptpcam::record

#endif  // CAMDATA_PTPCAM_RECORD_RECORD_OPTION_TABLE_H
