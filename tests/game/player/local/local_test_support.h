// A fresh data folder per test and the log lines written while it runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/device/data_directory.h"

namespace persist_test {

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root =
            std::filesystem::temp_directory_path() / ("persist_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        plat::SetDataDirectory(root);
        sink = plat::AddLogSink([this](const plat::LogRecord& record) {
            if (record.level >= plat::LogLevel::Warning) logs.push_back(record.message);
        });
    }
    void TearDown() override {
        plat::RemoveLogSink(sink);
        // The errors a test looked for were expected; any other still fails it.
        if (checkedLogs) plat::ResetErrorCount();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(root);
    }
    bool Logged(const std::string& part) {
        checkedLogs = true;
        for (const auto& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path root;
    std::vector<std::string> logs;
    int sink = 0;
    bool checkedLogs = false;
    // Owns the callbacks the tests hand to stores and persistors.
    plat::Ref<plat::Object> owner = plat::New<plat::Object>();
};

}  // namespace persist_test
