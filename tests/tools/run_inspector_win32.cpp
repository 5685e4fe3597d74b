// RunInspector on Windows (under Wine in the cross build): the program is
// started with CreateProcess, its two output streams go to temporary files
// and come back with Windows line ends turned into "\n", so the outputs
// compare with the same golden files as everywhere.
#include "tools/run_inspector.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#ifndef CAMDATA_INSPECTOR_PATH
#error "the build defines CAMDATA_INSPECTOR_PATH as the path of the built inspector"
#endif

namespace camdata::test {
namespace {

// One argument as the C runtime's command-line parser reads it back:
// quoted, with backslashes doubled before a quote.
std::string Quoted(const std::string &argument)
{
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

// A temporary file that the child inherits as one of its streams, removed
// when done with.
class TemporaryFile {
public:
    TemporaryFile()
    {
        char folder[MAX_PATH];
        if (GetTempPathA(sizeof folder, folder) == 0 ||
            GetTempFileNameA(folder, "cdi", 0, path_) == 0) {
            throw std::runtime_error("no temporary file");
        }
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        handle_ = CreateFileA(path_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("no temporary file");
        }
    }
    ~TemporaryFile()
    {
        CloseHandle(handle_);
        DeleteFileA(path_);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    HANDLE handle() const { return handle_; }

    // What the child wrote, "\r\n" read as "\n".
    std::string Text() const
    {
        std::string text;
        SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(handle_, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            text.append(chunk, got);
        }
        std::string lines;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                lines += text[i];
            }
        }
        return lines;
    }

private:
    char path_[MAX_PATH] = {};
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::string CommandLine(const std::vector<std::string> &arguments)
{
    std::string line = "camdata";
    for (const auto &argument : arguments) {
        line += " " + Quoted(argument);
    }
    return line;
}

InspectorRun RunInspectorAs(const std::string &program, const std::vector<std::string> &arguments)
{
    TemporaryFile out;
    TemporaryFile error;
    // The program is named apart, so the command line's first word is the
    // name it sees itself run as.
    std::string command = Quoted(program);
    for (const auto &argument : arguments) {
        command += " " + Quoted(argument);
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;  // no input, as </dev/null
    startup.hStdOutput = out.handle();
    startup.hStdError = error.handle();
    // Under Wine, on a loaded machine, a start is now and then refused (it
    // has been the first start of a run, while ctest starts other Wine
    // programs beside it). What is tested is the inspector's output, so a
    // start is tried a few times before it counts as a failure.
    constexpr int kStarts = 5;
    constexpr DWORD kPauseMs = 200;
    PROCESS_INFORMATION process = {};
    DWORD lastError = 0;
    for (int start = 1;; ++start) {
        if (CreateProcessA(CAMDATA_INSPECTOR_PATH, &command[0], nullptr, nullptr, TRUE, 0,
                           nullptr, nullptr, &startup, &process)) {
            break;
        }
        lastError = GetLastError();
        if (start == kStarts) {
            throw std::runtime_error("CreateProcess failed for " + command + " (error " +
                                     std::to_string(lastError) + ", " +
                                     std::to_string(kStarts) + " tries)");
        }
        Sleep(kPauseMs);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return InspectorRun{static_cast<int>(status), out.Text(), error.Text()};
}

InspectorRun RunInspector(const std::vector<std::string> &arguments)
{
    return RunInspectorAs("camdata", arguments);
}

}  // namespace camdata::test
