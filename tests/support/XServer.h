#pragma once

// A virtual X server of a test's own, for the real program in a real X window and the tools
// that send it input and read its screen.
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kelmar::test {

class XServer {
public:
    XServer()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(pipeEnds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(pipeEnds[1]);
            // The server picks a free display and writes its number to the pipe once it listens.
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten",
                  "tcp", nullptr);
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (number.empty()) {
            stop();
            throw std::runtime_error("Xvfb did not start");
        }
        display_ = ":" + number;
    }
    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

    // Runs a program on this display.
    ProcessResult run(const std::string& program, const std::vector<std::string>& arguments) const
    {
        return finishProcess(start(program, arguments));
    }
    StartedProcess start(const std::string& program, const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> all{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return startProcess("/usr/bin/env", all);
    }

private:
    void stop()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace kelmar::test
