#include <string>

#include "tools/commands/commands.h"
#include "tools/shell/shell_files.h"

#ifndef CAMDATA_VERSION_STRING
#error "the build defines CAMDATA_VERSION_STRING as the project version"
#endif

namespace camdata::tool {
namespace {

// Text as man(7) prints it: backslashes and dashes escaped, and a line
// that would start with a control character kept as text.
std::string Roff(const std::string &text)
{
    std::string out;
    bool line_start = true;
    for (const char c : text) {
        if (line_start && (c == '.' || c == '\'')) {
            out += "\\&";
        }
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        line_start = c == '\n';
    }
    return out;
}

std::string Paragraphs(const std::string &text)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\n\n", at);
        const std::string part = text.substr(at, end == std::string::npos ? end : end - at);
        if (!part.empty()) {
            out += ".PP\n" + Roff(part) + (part.back() == '\n' ? "" : "\n");
        }
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

std::string CommandSection(const Command &command)
{
    std::string out = ".SS \"" + std::string(command.name) + "\"\n";
    out += ".B camdata " + std::string(command.name) + "\n";
    if (command.synopsis[0] != '\0') {
        out += Roff(command.synopsis) + "\n";
    }
    out += "[\\-\\-json]\n";
    out += ".PP\n" + Roff(command.summary) + ".\n";
    out += Paragraphs(command.details);
    for (const auto &option : command.option_help) {
        out += ".TP\n.B " + Roff(option.first) + "\n" + Roff(option.second) + "\n";
    }
    return out;
}

}  // namespace

std::string ManPage(const std::vector<StandaloneDescription> &described)
{
    std::string page =
        ".TH CAMDATA 1 \"\" \"camdata " CAMDATA_VERSION_STRING
        "\" \"User Commands\"\n"
        ".SH NAME\n"
        "camdata \\- what the camdata library knows about camera models\n"
        ".SH SYNOPSIS\n"
        ".B camdata\n"
        ".I SUBCOMMAND\n"
        "[\\fIARGUMENTS\\fR] [\\-\\-json]\n"
        ".br\n"
        ".B camdata\n"
        "\\-\\-help | \\-\\-version | \\-V | version | help \\fISUBCOMMAND\\fR\n"
        ".SH DESCRIPTION\n"
        "What the camdata library knows about camera models, asked through its\n"
        "public interface as a host would ask it.\n"
        "Every subcommand takes \\-\\-json for one JSON document instead of text, and\n"
        "\\-\\-help (or \\-h) for its own help.\n"
        "Numbers are decimal or 0x hex, unsigned, 32 bits at most.\n"
        "\\(aq\\-\\-\\(aq ends the options, for a model name that starts with \\(aq\\-\\(aq.\n"
        "A misspelt subcommand, option or model name is answered with the close ones.\n"
        ".SH SUBCOMMANDS\n";
    for (const Command *command : AllCommands()) {
        page += CommandSection(*command);
    }
    for (const StandaloneCommand &command : StandaloneCommands()) {
        page += ".SS \"" + std::string(command.name) + "\"\n";
        const StandaloneDescription *description = nullptr;
        for (const StandaloneDescription &one : described) {
            if (one.name == command.name) {
                description = &one;
            }
        }
        if (description != nullptr) {
            page += ".nf\n" + Roff(description->usage) + ".fi\n";
        } else {
            page += std::string(command.absent) +
                    ". This build has none: it needs a\n"
                    "Linux build configured with \\-DCAMDATA_BUILD_SERVE=ON (the default).\n";
        }
    }
    page +=
        ".SH \"EXIT STATUS\"\n"
        ".TP\n.B 0\nsuccess\n"
        ".TP\n.B 1\nthe library refused (the message names its result code)\n"
        ".TP\n.B 2\nusage error (the message says how to get help)\n"
        ".SH EXAMPLES\n"
        ".nf\n"
        "camdata models\n"
        "camdata show \"Model K10\" \\-\\-json\n"
        "camdata prop \"Model K10\" 0xD00A \\-\\-context 4\n"
        ".fi\n";
    return page;
}

}  // namespace camdata::tool
