#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"

// A fresh data folder of the running test's own ("pinfolk-TAG-<process>-<test>" in the system's temp
// folder), the game's data folder while it lives. Going away closes the store, unsets the data folder and
// removes the folder.
class TestDataDir {
  public:
    explicit TestDataDir(std::string_view tag)
        : dir_(std::filesystem::temp_directory_path() /
               ("pinfolk-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" + TestName())) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataDir::Set(dir_);
    }
    ~TestDataDir() {
        engine::PlayerPrefs::Close();
        engine::DataDir::Set({});
        std::filesystem::remove_all(dir_);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    // Opens the store in the folder.
    [[nodiscard]] bool OpenStore() const {
        return engine::PlayerPrefs::Open(dir_ / engine::PlayerPrefs::kFileName);
    }
    const std::filesystem::path& path() const { return dir_; }

  private:
    // A parameterised test's name ends in "/N"; as a folder name that would leave its parent behind.
    static std::string TestName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::filesystem::path dir_;
};
