#include "tools/run_inspector.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "inspector_emulator.h"

#ifndef CAMDATA_INSPECTOR_PATH
#error "the build defines CAMDATA_INSPECTOR_PATH as the path of the built inspector"
#endif

extern char **environ;

namespace camdata::test {
namespace {

// Closes the quotes around each single quote: it's becomes 'it'\''s'. An empty argument still
// shows, as ''.
std::string ShellQuoted(const std::string &text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A temporary file that the child writes one of its streams to, removed
// when done with.
class TemporaryFile {
public:
    TemporaryFile()
    {
        char path[] = "/tmp/camdata_inspector_XXXXXX";
        fd_ = mkstemp(path);
        if (fd_ < 0) {
            throw std::runtime_error("no temporary file for an output stream");
        }
        // The name goes at once; the open descriptor keeps the file until the last one is closed.
        unlink(path);
    }
    ~TemporaryFile() { close(fd_); }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return fd_; }

    // What the child wrote.
    std::string Text() const
    {
        std::string text;
        char chunk[4096];
        ssize_t got = 0;
        off_t at = 0;
        // The child shares this descriptor's file offset, which its writes have moved to the end.
        // pread takes its own offset, so reading starts at 0.
        while ((got = pread(fd_, chunk, sizeof chunk, at)) > 0) {
            text.append(chunk, static_cast<std::size_t>(got));
            at += got;
        }
        return text;
    }

private:
    int fd_ = -1;
};

}  // namespace

std::string CommandLine(const std::vector<std::string> &arguments)
{
    std::string line = "camdata";
    for (const auto &argument : arguments) {
        line += " " + ShellQuoted(argument);
    }
    return line;
}

InspectorRun RunInspectorAs(const std::string &program, const std::vector<std::string> &arguments)
{
    TemporaryFile out;
    TemporaryFile error;
    // Natively the inspector itself, told `program` as its argv[0]; in a
    // cross build the emulator, told the inspector (and that argv[0]).
    const std::vector<std::string> emulator = CAMDATA_INSPECTOR_EMULATOR;
    std::vector<std::string> words = emulator;
    if (!emulator.empty() && CAMDATA_INSPECTOR_EMULATOR_SETS_ARGV0) {
        words.insert(words.end(), {"-0", program});
    }
    words.push_back(emulator.empty() ? program : CAMDATA_INSPECTOR_PATH);
    const std::string started = emulator.empty() ? CAMDATA_INSPECTOR_PATH : emulator[0];
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&streams, out.fd(), 1);
    posix_spawn_file_actions_adddup2(&streams, error.fd(), 2);
    pid_t child = 0;
    // posix_spawnp: an emulator is found on PATH; the inspector's path has
    // a slash and is taken as it is.
    const int spawned =
        posix_spawnp(&child, started.c_str(), &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + started);
    }
    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    InspectorRun run{-1, out.Text(), error.Text()};
    if (WIFEXITED(wait_status)) {
        run.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        run.status = 128 + WTERMSIG(wait_status);
    }
    return run;
}

InspectorRun RunInspector(const std::vector<std::string> &arguments)
{
    return RunInspectorAs("camdata", arguments);
}

}  // namespace camdata::test
