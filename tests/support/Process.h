#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmar::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program started and not yet waited for; its output goes to two files until it ends.
struct StartedProcess {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// Starts a program with the given arguments (no shell), headless unless told otherwise. With a
// time limit, a program still running after that many seconds is killed (exit code 128 + SIGALRM).
inline StartedProcess startProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   unsigned timeLimitSeconds = 0)
{
    // Callers may run several programs at once from their own threads.
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path() /
                      ("kelmar-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    StartedProcess started{-1, base.string() + ".out", base.string() + ".err"};
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    started.pid = fork();
    if (started.pid < 0)
        throw std::runtime_error("fork failed");
    if (started.pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        // Video drivers loaded by SDL leak at exit in code that is not ours; leaks of the
        // program itself are searched with valgrind instead.
        const char* asan = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const int out = open(started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // The alarm outlives the exec, so a program that hangs ends all the same.
        alarm(timeLimitSeconds);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return started;
}

// Waits for the program to end and collects its output.
inline ProcessResult finishProcess(const StartedProcess& started)
{
    int status = 0;
    waitpid(started.pid, &status, 0);
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(started.outPath);
    result.err = readFile(started.errPath);
    std::filesystem::remove(started.outPath);
    std::filesystem::remove(started.errPath);
    return result;
}

// Runs a program with the given arguments (no shell), headless, and collects its output.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                                unsigned timeLimitSeconds = 0)
{
    return finishProcess(startProcess(program, arguments, timeLimitSeconds));
}

}  // namespace kelmar::test
