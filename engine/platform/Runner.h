#pragma once
#include <functional>
#include <string>

#include "engine/core/Options.h"

namespace engine {

// A headless run that nothing quits ends after this many frames, with kFrameCapExitCode.
constexpr long long kHeadlessFrameCap = 216'000; // an hour at 60 frames a second
constexpr int kFrameCapExitCode = 4;
// Bounds of --fixed-dt, in seconds.
constexpr double kMinFixedDelta = 0.0001, kMaxFixedDelta = 1.0;

// How a game executable runs: the options every one of them shares.
struct RunConfig {
    bool headless = false;
    long long frames = -1;   // stop after this many frames; -1 runs until quit (headless: kHeadlessFrameCap)
    float fixedDelta = 0.0f; // seconds per frame; 0 follows the clock
    bool realtime = false;   // with fixedDelta: each frame waits for the wall clock to catch up
    int width = 1280, height = 720;
    bool fullScreen = false;
    std::string inputScript; // file of scripted input, or empty
    std::string screenshot;  // PNG written after the last frame, or empty
    std::string title = "Game";
    long long headlessFrameCap = kHeadlessFrameCap;
    int threads = 0; // threads of the frame's parallel phases; 0 is the machine's cores
};

// --headless, --frames, --fixed-dt, --realtime, --size, --fullscreen, --input-script, --screenshot,
// --threads.
void DeclareRunOptions(Options& options);
// Declares --threads alone, for tools that take none of the other run options.
void DeclareThreadsOption(Options& options);
// --threads N, from 1 to kMaxThreads; 0 when it is not given. False with a message for another value.
bool ReadThreadsOption(const Options& options, int& threads, std::string& error);
inline constexpr int kMaxThreads = 256;
// False with a message naming the option that cannot be used.
bool ReadRunOptions(const Options& options, RunConfig& config, std::string& error);

// Opens the window (or the headless stand-ins), installs every engine system, reads the input script,
// calls `setup` (register content, load the first scene; false ends the run with exit code 1) and runs
// frames until the game quits or the frame count is reached. Returns the process exit code: 2 for a
// malformed or unreadable input script, 3 for a scripted tap on an object that is not there, 4 for a
// headless run stopped by the frame cap.
int Run(const RunConfig& config, const std::function<bool()>& setup);

} // namespace engine
