#include "platform/host/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace plat {
namespace {

// Waits up to the timeout for the process to end; returns its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// A game that is killed outright runs no destructor; its helper must still end, and soon.
TEST(ChildProcess, EndsWhenTheProcessThatStartedItIsKilled) {
    // Orphans come to this test rather than to init, so it can see them end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        close(report[0]);
        ChildProcess helper = ChildProcess::Start("/bin/sleep", {"30"});
        pid_t pid = helper.Pid();
        if (write(report[1], &pid, sizeof pid) != sizeof pid) _exit(1);
        for (;;) pause();
    }
    close(report[1]);
    pid_t helper = -1;
    ASSERT_EQ(read(report[0], &helper, sizeof helper), ssize_t(sizeof helper));
    close(report[0]);

    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    int status = WaitFor(helper, std::chrono::milliseconds(1000));
    if (status == -1) {
        kill(helper, SIGKILL);
        waitpid(helper, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_NE(status, -1) << "the helper outlived the process that started it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(ChildProcess, StartsReadsAndReportsWhatCannotStart) {
    ChildProcess echo = ChildProcess::Start("/bin/echo", {"listening on 127.0.0.1:1"});
    EXPECT_EQ(echo.ReadLine(5.0), "listening on 127.0.0.1:1");
    EXPECT_THROW(echo.ReadLine(5.0), std::runtime_error);  // it ended
    EXPECT_EQ(echo.Stop(), 0);

    try {
        ChildProcess::Start("/nonexistent/helper", {});
        FAIL() << "a missing program started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot start /nonexistent/helper"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace plat
