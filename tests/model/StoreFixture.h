#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"

// A fresh world, store and data folder of its own for every test.
class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        dir_ = std::filesystem::temp_directory_path() /
               ("pinfolk-model-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataDir::Set(dir_);
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "prefs.sqlite3"));
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::AnalyticsClient::Shutdown();
        engine::DataDir::Set({});
        std::filesystem::remove_all(dir_);
        engine::Log::SetQuiet(false);
    }
    std::filesystem::path dir_;
};
