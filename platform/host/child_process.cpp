#include "platform/host/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace plat {

namespace {

// The child's side, between fork and exec: only calls that are safe in a copy of a threaded process. The program
// is tied to this process's life, so a game that is killed, or loses its display, takes its helpers with it.
[[noreturn]] void RunChild(pid_t parent, int output, int failures, const char* program, char* const* argv) {
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before the death signal was armed: then this process is already someone else's.
    if (getppid() != parent) _exit(127);
#endif
    // The program starts with the signals it would have from a shell, so the death signal is not held back.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGTERM, SIG_DFL);
    if (dup2(output, STDOUT_FILENO) < 0) {
        int error = errno;
        [[maybe_unused]] ssize_t written = write(failures, &error, sizeof error);
        _exit(127);
    }
    execve(program, argv, environ);
    int error = errno;
    [[maybe_unused]] ssize_t written = write(failures, &error, sizeof error);
    _exit(127);
}

}  // namespace

ChildProcess ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(fmt::format("pipe: {}", std::strerror(errno)));
    // The child reports a failed exec through this pipe; a successful exec closes it empty.
    int failureEnds[2];
    if (pipe2(failureEnds, O_CLOEXEC) != 0) {
        int error = errno;
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw std::runtime_error(fmt::format("pipe: {}", std::strerror(error)));
    }

    // Everything the child needs is made before the fork.
    std::string path = program.string();
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) RunChild(parent, pipeEnds[1], failureEnds[1], path.c_str(), pointers.data());
    int forkError = errno;
    close(pipeEnds[1]);
    close(failureEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        close(failureEnds[0]);
        throw std::runtime_error(fmt::format("cannot start {}: {}", path, std::strerror(forkError)));
    }
    int execError = 0;
    ssize_t got;
    do {
        got = read(failureEnds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(failureEnds[0]);
    if (got == sizeof execError) {
        close(pipeEnds[0]);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error(fmt::format("cannot start {}: {}", path, std::strerror(execError)));
    }
    ChildProcess child;
    child.pid_ = pid;
    child.output_ = pipeEnds[0];
    child.program_ = program.filename().string();
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      output_(std::exchange(other.output_, -1)),
      outputEnded_(std::exchange(other.outputEnded_, false)),
      program_(std::move(other.program_)),
      buffered_(std::move(other.buffered_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        pid_ = std::exchange(other.pid_, -1);
        output_ = std::exchange(other.output_, -1);
        outputEnded_ = std::exchange(other.outputEnded_, false);
        program_ = std::move(other.program_);
        buffered_ = std::move(other.buffered_);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::string ChildProcess::ReadLine(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        std::size_t newline = buffered_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (output_ < 0 || left.count() <= 0)
            throw std::runtime_error(fmt::format("{} said nothing within {} s", program_, timeoutSeconds));
        pollfd wait{output_, POLLIN, 0};
        int ready = poll(&wait, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[512];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            outputEnded_ = got == 0;
            throw std::runtime_error(fmt::format("{} ended before it was ready", program_));
        }
        buffered_.append(chunk, std::size_t(got));
    }
}

int ChildProcess::Stop() {
    if (output_ >= 0) close(std::exchange(output_, -1));
    if (pid_ <= 0) return -1;
    pid_t pid = std::exchange(pid_, -1);
    // Waits up to a second for the program to end: its exit status, -1 for a signal, or nothing while it runs.
    auto ended = [pid]() -> std::optional<int> {
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (done < 0) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    };
    // A program that closed its output is on its way out: its own exit status is the answer, not the signal's.
    if (std::exchange(outputEnded_, false))
        if (std::optional<int> status = ended()) return *status;
    kill(pid, SIGTERM);
    if (std::optional<int> status = ended()) return *status;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

LocalServer StartLocalServer(const std::filesystem::path& serverProgram, const std::filesystem::path& database) {
    LocalServer server;
    server.process = ChildProcess::Start(serverProgram, {"--port", "0", "--database", database.string()});
    std::string line = server.process.ReadLine(10.0);
    // The server's first line is "listening on 127.0.0.1:PORT".
    constexpr std::string_view prefix = "listening on ";
    if (!line.starts_with(prefix))
        throw std::runtime_error(
            fmt::format("{} said \"{}\", not where it listens", serverProgram.filename().string(), line));
    server.url = "http://" + line.substr(prefix.size());
    return server;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace plat
