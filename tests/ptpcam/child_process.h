// Child processes for the tests that run the served program: spawn with a
// pipe on standard output or error, read with a deadline, reap with a
// timeout (a child that overstays is killed), stop at the end of a test.
#ifndef CAMDATA_TESTS_PTPCAM_CHILD_PROCESS_H
#define CAMDATA_TESTS_PTPCAM_CHILD_PROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#ifdef CAMDATA_SERVE_COMMAND
#include "serve_emulator.h"
#endif

extern char **environ;

namespace camdata {
namespace ptpcam {
namespace testing {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's standard output (or error), read end
};

// The words that start `args`: `args` itself, but in a cross build the
// served program (CAMDATA_SERVE_COMMAND) is started by the build's
// emulator, told the program and its argv[0].
inline std::vector<std::string> Started(const std::vector<std::string> &args)
{
#ifdef CAMDATA_SERVE_COMMAND
    const std::vector<std::string> emulator = CAMDATA_SERVE_EMULATOR;
    if (!emulator.empty() && !args.empty() && args[0] == CAMDATA_SERVE_COMMAND) {
        std::vector<std::string> words = emulator;
        if (CAMDATA_SERVE_EMULATOR_SETS_ARGV0) {
            words.insert(words.end(), {"-0", args[0]});
        }
        words.insert(words.end(), args.begin(), args.end());
        return words;
    }
#endif
    return args;
}

// Runs `args` with `env`, its standard output (or error; with `both`, the
// two together) on a pipe, in the folder `cwd` when one is given.
inline Child Spawn(const std::vector<std::string> &given, const std::vector<std::string> &env,
                   bool capture_stderr, const std::string &cwd = std::string(), bool both = false)
{
    const std::vector<std::string> args = Started(given);
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], capture_stderr ? 2 : 1);
    if (both) {
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], capture_stderr ? 1 : 2);
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    }
    std::vector<char *> argv;
    for (const auto &a : args) {
        argv.push_back(const_cast<char *>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const auto &e : env) {
        envp.push_back(const_cast<char *>(e.c_str()));
    }
    envp.push_back(nullptr);
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (child.pid < 0) {
        ::close(pipe_fds[0]);
        return child;
    }
    child.out = pipe_fds[0];
    return child;
}

// Reads from `fd` until `stop` says enough, end of file, or the deadline.
template <typename Stop>
std::string ReadUntil(int fd, Clock::time_point deadline, Stop &&stop)
{
    std::string text;
    char buffer[4096];
    while (!stop(text)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) != 1) {
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The exit code, or -1 if the child did not end in time (it is then killed).
inline int Reap(pid_t pid, std::chrono::seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        ::usleep(20 * 1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How a child ended: its exit code (-1: killed, or it overstayed) and what
// it wrote on the pipe.
struct Finished {
    int status = -1;
    std::string output;
};

// Reads the child's pipe to its end (up to `stop_at` first, when given,
// then on to the end), then reaps it.
inline Finished Finish(Child child, const std::string &stop_at = std::string())
{
    Finished run;
    run.output = ReadUntil(child.out, Clock::now() + std::chrono::seconds(60),
                           [&](const std::string &t) {
                               return !stop_at.empty() && t.find(stop_at) != std::string::npos;
                           });
    run.output += ReadUntil(child.out, Clock::now() + std::chrono::seconds(60),
                            [](const std::string &) { return false; });
    ::close(child.out);
    run.status = Reap(child.pid, std::chrono::seconds(10));
    return run;
}

// Ends a child as a signal would, whatever its exit; nothing if it has gone.
inline void Stop(Child &child)
{
    if (child.pid > 0) {
        ::kill(child.pid, SIGTERM);
        Reap(child.pid, std::chrono::seconds(10));
        ::close(child.out);
        child.pid = -1;
    }
}

// Stops a child the test started however the test ends: one left running
// after a failed assertion holds the test's output open, and ctest waits.
struct StopAtEnd {
    Child &child;
    ~StopAtEnd() { Stop(child); }
};

// The test's environment without HOME and locale settings, in the C locale.
inline std::vector<std::string> Environment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("LANG", 0) != 0 &&
            entry.rfind("LC_", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back("LC_ALL=C");
    return env;
}

#ifdef CAMDATA_SERVE_COMMAND
// Starts `camdata serve` on a free loopback port with `options` (after
// --listen 127.0.0.1:0) and reads its standard error up to the line that
// names the port. False, with the child gone, when no such line comes.
inline bool StartServer(const std::vector<std::string> &options, Child *child, std::string *port,
                        std::string *log)
{
    std::vector<std::string> args = {CAMDATA_SERVE_COMMAND, "serve"};
    args.push_back("--listen");
    args.push_back("127.0.0.1:0");
    args.insert(args.end(), options.begin(), options.end());
    *child = Spawn(args, Environment(), true);
    if (child->pid < 0) {
        return false;
    }
    const std::string marker = " on 127.0.0.1:";
    *log = ReadUntil(child->out, Clock::now() + std::chrono::seconds(20),
                     [&](const std::string &t) {
                         const auto at = t.find(marker);
                         return at != std::string::npos && t.find('\n', at) != std::string::npos;
                     });
    const auto at = log->find(marker);
    if (at == std::string::npos || log->find('\n', at) == std::string::npos) {
        ::kill(child->pid, SIGKILL);
        Reap(child->pid, std::chrono::seconds(5));
        ::close(child->out);
        child->pid = -1;
        return false;
    }
    const auto digits = at + marker.size();
    *port = log->substr(digits, log->find('\n', at) - digits);
    return true;
}
#endif

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_CHILD_PROCESS_H
