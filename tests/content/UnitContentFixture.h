#pragma once
#include <gtest/gtest.h>

#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace pinfolk {

// An empty world with the unit templates registered from the shipped units.toml; the log is quiet.
class UnitContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        engine::Resources::Clear();
        ASSERT_TRUE(RegisterUnitContent());
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Log::SetQuiet(false);
    }
};

} // namespace pinfolk
