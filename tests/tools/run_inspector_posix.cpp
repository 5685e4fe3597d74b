#include "tools/run_inspector.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifndef CAMDATA_INSPECTOR_PATH
#error "the build defines CAMDATA_INSPECTOR_PATH as the path of the built inspector"
#endif

namespace camdata_test {
namespace {

std::string ShellQuoted(const std::string &text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string ReadAll(std::FILE *file)
{
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    return text;
}

}  // namespace

std::string CommandLine(const std::vector<std::string> &arguments)
{
    std::string line = "camdata";
    for (const auto &argument : arguments) {
        line += " " + ShellQuoted(argument);
    }
    return line;
}

InspectorRun RunInspector(const std::vector<std::string> &arguments)
{
    char error_path[] = "/tmp/camdata_inspector_stderr_XXXXXX";
    const int error_fd = mkstemp(error_path);
    if (error_fd < 0) {
        throw std::runtime_error("no temporary file for standard error");
    }
    close(error_fd);

    std::string command = ShellQuoted(CAMDATA_INSPECTOR_PATH);
    for (const auto &argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    command += " 2>" + ShellQuoted(error_path) + " </dev/null";

    InspectorRun run{-1, std::string(), std::string()};
    std::FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        std::remove(error_path);
        throw std::runtime_error("popen failed");
    }
    run.out = ReadAll(pipe);
    const int wait_status = pclose(pipe);
    if (WIFEXITED(wait_status)) {
        run.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        run.status = 128 + WTERMSIG(wait_status);
    }
    if (std::FILE *errors = std::fopen(error_path, "rb")) {
        run.error = ReadAll(errors);
        std::fclose(errors);
    }
    std::remove(error_path);
    return run;
}

}  // namespace camdata_test
