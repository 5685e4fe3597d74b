// The options of `camdata serve`, one row each: its name, its value's name,
// its part of the usage's first lines, its lines in the usage's list, and
// the reader that parses its value, checks it and stores it in
// ServeOptions. The parser, the usage text, the manual page and the bash
// completion are all made from these rows, in their order.
//
// A new option is one row here and its field in ServeOptions (with a
// reader of its own where it takes a value).
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_OPTION_TABLE_H
#define CAMDATA_PTPCAM_SERVE_SERVE_OPTION_TABLE_H

#include <string>
#include <vector>

#include "ptpcam/serve/serve_options.h"

namespace camdata::ptpcam::serve {

// Stores `value` (empty for a flag) in *options; false with the one-line
// reason in *error, *options as it was.
using OptionReader = bool (*)(const std::string &value, ServeOptions *options, std::string *error);

struct ServeOption {
    const char *name;      // without the dashes: "card-size"
    const char *value;     // the value's name in the list, "BYTES"; null for a flag
    const char *synopsis;  // its words in the usage's first lines, "[--card-size BYTES]"; "": none
    int line;              // which of those lines they stand on, from 1 (0 for none)
    OptionReader read;
    const char *help;      // what it does: the list's lines, '\n' between them
};

// The rows, in the order of the usage's list.
const std::vector<ServeOption> &ServeOptionTable();

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_OPTION_TABLE_H
