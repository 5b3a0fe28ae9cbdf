/*
 * Brackets each test: SetUp silences the log before it touches the world or the store, and
 * TearDown restores the log last, so that opening and closing are both quiet.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TestDataDir.h"

// A fresh world, store and data folder of its own for every test.
class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        data_.emplace("model");
        ASSERT_TRUE(data_->OpenStore());
    }
    void TearDown() override {
        // The client is shut down while the test's data folder object still exists.
        engine::AnalyticsClient::Shutdown();
        data_.reset();
        engine::Log::SetQuiet(false);
    }
    std::optional<TestDataDir> data_;
};
