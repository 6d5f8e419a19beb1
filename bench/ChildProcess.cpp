/*
 * Spawns a program with a merged environment, collects its standard output through a pipe and
 * times it until it exits. The steps at the end depend on their order: the pipe is read to its
 * end, then the exit is awaited without reaping, and only after the watchdog thread has been
 * joined is the child reaped. The watchdog shares the pid and the two flags with the calling
 * thread.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ChildProcess {

namespace {

std::vector<std::string> mergedEnvironment(const Environment& overrides)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line(*entry);
        const std::string name = line.substr(0, line.find('='));
        bool overridden = false;
        // An overridden name is dropped here and appended below, so the old and the new value
        // never both reach the child.
        for (const auto& [key, value] : overrides)
            overridden = overridden || key == name;
        if (!overridden)
            merged.push_back(line);
    }
    for (const auto& [key, value] : overrides)
        merged.push_back(key + '=' + value);
    return merged;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    // The null entry ends the list for posix_spawnp; the pointers stay valid only while `strings`
    // is left alone.
    result.push_back(nullptr);
    return result;
}

} // namespace

Result run(const std::vector<std::string>& arguments, const Environment& environment, double timeoutSeconds)
{
    std::vector<std::string> argStrings = arguments;
    std::vector<std::string> envStrings = mergedEnvironment(environment);
    std::vector<char*> argv = pointers(argStrings);
    std::vector<char*> envp = pointers(envStrings);

    Result result;
    int output[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made onto standard
    // output below does not inherit the flag and survives.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // After the spawn the parent closes its write end too, or the read loop would never see the
    // end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return result;
    }

    // A watchdog kills the child if it never ends, e.g. a window that does not quit by itself.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool killed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return done; })) {
            killed = true;
            ::kill(pid, SIGKILL);
        }
    });

    char chunk[4096];
    for (;;) {
        // Reading comes before waiting: a child that fills the pipe would otherwise block and not
        // exit.
        const ssize_t got = ::read(output[0], chunk, sizeof chunk);
        if (got > 0)
            result.output.append(chunk, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(output[0]);

    // Wait for the end without reaping, so that the watchdog can never hit a reused pid.
    siginfo_t info{};
    int waitedFor = -1;
    do {
        waitedFor = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    } while (waitedFor < 0 && errno == EINTR);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();

    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);

    // A child that exits by itself just as the watchdog fires still counts as timed out and keeps
    // -1.
    if (waited == pid && WIFEXITED(status) && !killed)
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace ChildProcess
