/*
 * Gives the platform tests a headless engine they can drive frame by frame. SetUp installs
 * rendering, input and widgets, then opens a store in a temporary data folder; TearDown undoes the
 * shared state in turn. Tap and Back build one-line input scripts and hand them to Play, which
 * runs frames until the script is done, so a press takes the same route as scripted input in the
 * engine.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/ServiceRecord.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/EventSystem.h"
#include "tests/engine/storage/TestDataDir.h"

namespace engine::platform_test {

// A headless world with the user interface, scripted input, a fresh data folder and store.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderOptions render;
        render.headless = true;
        InstallRender(render);
        Screen::SetResolution(1280, 720, false);
        InstallInput();
        InputSystem::Get().ResetState();
        // Read at each call, so a later change of resolution reaches the input system too.
        InputSystem::Get().SetScreenSizeSource([] { return std::pair{Screen::width(), Screen::height()}; });
        InstallWidgets();
        World::Reset();
        BackKey::Reset();
        data_.emplace("platform");
        ASSERT_TRUE(data_->OpenStore());
        ScriptedInput::Reset();
        ScriptedInput::SetObjectResolver([](std::string_view name) { return UiScreenCentre(name); });
    }
    void TearDown() override {
        ScriptedInput::Reset();
        // Objects go while the data folder still exists; data_ is released last.
        World::Reset();
        BackKey::Reset();
        data_.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            World::Get().Frame(1.0f / 60.0f);
    }
    void Play(const std::string& script) {
        InputScript parsed = ParseInputScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ScriptedInput::Start(std::move(parsed.commands));
        // The cap of 600 frames, ten seconds at 1/60, keeps a script that never finishes from
        // hanging the test.
        for (int i = 0; i < 600 && !ScriptedInput::done(); ++i)
            World::Get().Frame(1.0f / 60.0f);
        ASSERT_FALSE(ScriptedInput::failed()) << ScriptedInput::error();
        Frames(1);
    }
    // Object names may hold spaces, as in "Native alert Rate now"; the line break ends the
    // command.
    void Tap(const std::string& name) { Play("at 0 tap-object " + name + "\n"); }
    void Back() { Play("at 0 key Escape\n"); }

    static bool Shown(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy() && !go->IsBeingDestroyed();
    }
    // The record's lines without their time stamps: "<service>\t<what>".
    static std::vector<std::string> Record() {
        std::vector<std::string> lines;
        std::ifstream in(ServiceRecord::FilePath());
        // Cuts through the first tab only, so the tab between service and text stays. A line
        // without a tab is kept whole, since npos + 1 is 0.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find('\t') + 1));
        return lines;
    }

    // Optional, so that the folder is made in SetUp and removed in TearDown rather than with the
    // fixture object.
    std::optional<TestDataDir> data_;
};

} // namespace engine::platform_test
