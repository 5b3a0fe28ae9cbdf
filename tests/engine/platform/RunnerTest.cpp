/*
 * Checks the run options, the frame loop's exit conditions and the log's output rules. Option
 * cases go through the same declare, parse and read steps in ReadArgs, and the runner cases call
 * engine::Run with a setup callback and look at its exit code. Log quietness is process-wide, so
 * each test that changes it switches it back at its end.
 */
#include "engine/platform/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Returns false with the message of whichever step failed: parsing the command line, or checking
// the parsed values afterwards.
bool ReadArgs(std::vector<const char*> args, RunConfig& config, std::string& error) {
    Options options;
    DeclareRunOptions(options);
    // The parser is given a program name in front, as in main's argv.
    args.insert(args.begin(), "game");
    if (!options.Parse(static_cast<int>(args.size()), args.data())) {
        error = options.error();
        return false;
    }
    return ReadRunOptions(options, config, error);
}

TEST(RunOptionsTest, FixedStepAndScreenshotNameAreBounded) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // The step expected in the config; 0 stands for no fixed step, as in the screenshot case
        // that passes.
        float fixedDelta;
    };
    const Case cases[] = {
        {{"--fixed-dt", "0.0001"}, true, 0.0001f},
        {{"--fixed-dt", "1"}, true, 1.0f},
        {{"--fixed-dt", "0.016"}, true, 0.016f},
        // Rounds to 0 as a float, which would fall back to the wall clock.
        {{"--fixed-dt", "1e-300"}, false, 0},
        {{"--fixed-dt", "0.00009"}, false, 0},
        // Infinite as a float.
        {{"--fixed-dt", "1e300"}, false, 0},
        {{"--fixed-dt", "1.01"}, false, 0},
        {{"--fixed-dt", "nan"}, false, 0},
        {{"--screenshot", "x.png", "--frames", "3"}, true, 0},
        {{"--screenshot", "x.jpg", "--frames", "3"}, false, 0},
        {{"--screenshot", ".png", "--frames", "3"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        RunConfig config;
        std::string error;
        EXPECT_EQ(ReadArgs(c.args, config, error), c.ok) << error;
        if (c.ok) {
            EXPECT_FLOAT_EQ(config.fixedDelta, c.fixedDelta);
        } else {
            // A refusal has to name the option at fault, so the user can tell which one to
            // correct.
            EXPECT_NE(error.find(std::string(c.args[0])), std::string::npos) << error;
        }
    }
}

// Global because the Counter is created inside Run and the count is read after it returns. Each
// use has to start by setting it to 0.
int updates = 0;
class Counter : public Behaviour {
  public:
    void Update() override { ++updates; }
};

// Headless, with nothing that quits: the run stops at its frame cap and says so in its exit code.
TEST(RunnerTest, HeadlessRunWithoutQuitEndsAtTheFrameCap) {
    Log::SetQuiet(true);
    RunConfig config;
    config.headless = true;
    config.fixedDelta = 0.01f;
    config.headlessFrameCap = 25;
    updates = 0;
    // Captures lines even though the log is quiet.
    LogCapture log;
    const int code = engine::Run(config, [] {
        GameObject::Create("counter")->AddComponent<Counter>();
        return true;
    });
    // Reaching the cap has its own exit code, which lets a caller tell it from a normal quit.
    EXPECT_EQ(code, kFrameCapExitCode);
    EXPECT_EQ(updates, 25);
    EXPECT_TRUE(log.Contains("headless run stopped after 25 frames"));
    Log::SetQuiet(false);
}

TEST(RunnerTest, FolderGivenAsInputScriptIsRefused) {
    Log::SetQuiet(true);
    RunConfig config;
    config.headless = true;
    config.frames = 3;
    config.inputScript = std::filesystem::temp_directory_path().string();
    // Set only by the setup callback, so it shows whether the script was refused before the game
    // was built.
    bool setUp = false;
    testing::internal::CaptureStderr();
    const int code = engine::Run(config, [&] { return setUp = true; });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(setUp);
    EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
    Log::SetQuiet(false);
}

TEST(LogTest, QuietThatKeepsErrorsStillPrintsThem) {
    // The second argument keeps errors on stderr while info and warnings are dropped.
    Log::SetQuiet(true, true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("an info line");
    Log::Warning("a warning line");
    Log::Error("an error line");
    // Both captures end before the checks, so that a failing check can print its own message.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    Log::SetQuiet(false);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "an error line\n");
}

TEST(LogTest, CutKeepsShortTextAndShortensLongText) {
    EXPECT_EQ(Log::Cut("Knight"), "Knight");
    // 1 << 20 is 1048576 bytes, the size the shortened text must report.
    const std::string name(1 << 20, 'n');
    const std::string cut = Log::Cut(name);
    EXPECT_LT(cut.size(), 120u);
    EXPECT_NE(cut.find("(1048576 bytes)"), std::string::npos);
    // Each accented letter takes two bytes, 100 in all. A cut at 5 would split the third letter,
    // so it moves back to 4 and keeps two.
    std::string accents;
    for (int i = 0; i < 50; ++i)
        accents += "\u00e9";
    // Not inside a two-byte character.
    EXPECT_EQ(Log::Cut(accents, 5), "\u00e9\u00e9... (100 bytes)");
}

} // namespace
} // namespace engine
