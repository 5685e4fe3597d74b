/*
 * Runs a child process with a rebuilt environment and serves on the calling thread for as long as
 * the child lives. A second thread waits for the child and stops the server when it ends; when the
 * server returns first, the child gets SIGTERM. The wait status comes back through a local
 * variable, read once that thread is joined.
 */
#include "ptpcam/serve/serve_command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace camdata::ptpcam::serve {

int ServeCommand(const std::vector<std::string> &command,
                 const std::vector<std::pair<std::string, std::string>> &bus, Server &server)
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto &set : bus) {
            // The '=' belongs to the match: setting FOO drops FOO=1 but keeps FOOBAR=1.
            replaced = replaced || entry.rfind(set.first + "=", 0) == 0;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    for (const auto &set : bus) {
        env.push_back(set.first + "=" + set.second);
    }
    std::vector<char *> envp;
    // envp points into the strings of env, so env must not change from here until the spawn.
    for (std::string &entry : env) {
        envp.push_back(&entry[0]);
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    std::vector<char *> argv;
    for (std::string &arg : args) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "camdata serve: cannot run '%s'\n", args[0].c_str());
        return 127;
    }
    int status = 0;
    Server *stopped = &server;
    std::thread waiter([pid, &status, stopped] {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        stopped->Stop();
    });
    RunIgnoringSigpipe(server);
    // Stopped by a signal before COMMAND ended: it ends too.
    ::kill(pid, SIGTERM);
    // The join comes before the status is read, since the waiter thread writes it.
    waiter.join();
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void RunIgnoringSigpipe(Server &server)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_pipe {};
    sigaction(SIGPIPE, &ignore, &old_pipe);
    server.Run();
    sigaction(SIGPIPE, &old_pipe, nullptr);
}

}  // namespace camdata::ptpcam::serve
