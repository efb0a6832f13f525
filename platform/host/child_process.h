// A helper program run beside the game, such as the stand-in server: started with an argument vector (no shell),
// its first line of output read, and stopped when the handle goes or when this process ends, however it ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plat {

class ChildProcess {
  public:
    // Starts the program with these arguments (the program's path is the first); throws std::runtime_error naming
    // the program when it cannot start. On Linux the program is sent SIGTERM when the calling thread ends, so start
    // it from the thread that lives as long as the process.
    static ChildProcess Start(const std::filesystem::path& program, const std::vector<std::string>& arguments);

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Stops the program (see Stop).
    ~ChildProcess();

    bool Running() const { return pid_ > 0; }
    int Pid() const { return pid_; }

    // The next line the program writes to its standard output, without the newline. Throws std::runtime_error
    // when it ends or closes its output first, or after the timeout.
    std::string ReadLine(double timeoutSeconds);

    // Asks the program to end (SIGTERM), waits up to a second, then kills it. Returns its exit status, or -1.
    int Stop();

  private:
    int pid_ = -1;
    int output_ = -1;           // the read end of the program's standard output
    bool outputEnded_ = false;  // the program closed its output: it is ending by itself
    std::string program_;
    std::string buffered_;
};

// Starts the stand-in server next to this executable on a free loopback port, with its database in the folder, and
// returns it with the base URL it listens on ("http://127.0.0.1:PORT").
struct LocalServer {
    ChildProcess process;
    std::string url;
};
LocalServer StartLocalServer(const std::filesystem::path& serverProgram, const std::filesystem::path& database);

// The folder holding the running executable.
std::filesystem::path ExecutableDirectory();

}  // namespace plat
