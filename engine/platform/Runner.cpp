/*
 * Turns command-line options into a RunConfig and runs the application from it. Run reads the
 * input script, installs the engine's systems, calls the caller's setup and then steps the world
 * until it quits or the frame count is reached. The exit code tells how the run ended. Options
 * must be declared before they are read, and the systems stand before setup so that the game can
 * use them.
 */
#include "engine/platform/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/widgets/EventSystem.h"

namespace engine {

void DeclareRunOptions(Options& o) {
    using K = Options::Kind;
    o.Declare("headless", K::Flag, "run without a window or sound (the interface is laid out at --size)");
    o.Declare("frames", K::Int,
              "stop after N frames (a headless run stops at " + std::to_string(kHeadlessFrameCap) +
                  " frames at most, with exit code " + std::to_string(kFrameCapExitCode) +
                  " when nothing quit it)");
    o.Declare("fixed-dt", K::Float,
              "advance every frame by S seconds (0.0001 to 1) instead of following the clock");
    o.Declare("realtime", K::Flag,
              "with --fixed-dt, keep the frames to the wall clock (for play over the network)");
    o.Declare("size", K::Size, "window or headless screen size (default 1280x720)");
    o.Declare("fullscreen", K::Flag, "start in full screen");
    o.Declare("input-script", K::String, "play scripted input from FILE (see docs/input-script.md)");
    o.Declare("screenshot", K::String, "write the last frame to FILE.png and exit (needs --frames)");
    DeclareThreadsOption(o);
}

void DeclareThreadsOption(Options& o) {
    o.Declare("threads", Options::Kind::Int,
              "threads for the frame's parallel work, 1 to " + std::to_string(kMaxThreads) +
                  " (default: the machine's cores; 1 runs it all on one thread)");
}

// Leaves `threads` at 0 when the option is absent, which stands for no choice made.
bool ReadThreadsOption(const Options& o, int& threads, std::string& error) {
    threads = 0;
    if (!o.Has("threads")) return true;
    const long long n = o.Int("threads", 0);
    // Checked as long long before narrowing: 4294967297 would otherwise turn into 1 and pass as a
    // valid count.
    if (n < 1 || n > kMaxThreads) {
        error = "option '--threads' needs a count from 1 to " + std::to_string(kMaxThreads) + ", not '" +
                Log::Cut(o.String("threads")) + "'";
        return false;
    }
    threads = static_cast<int>(n);
    return true;
}

// Fills `c` as it goes, so after a false return it is only partly set and must not be run.
bool ReadRunOptions(const Options& o, RunConfig& c, std::string& error) {
    c.headless = o.Has("headless");
    // -1 means no count was given; Run then goes on until something quits, or up to the cap when
    // headless.
    c.frames = o.Int("frames", -1);
    if (o.Has("fixed-dt")) {
        const double dt = o.Float("fixed-dt", 0.0);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(dt >= kMinFixedDelta && dt <= kMaxFixedDelta)) {
            error = "option '--fixed-dt' needs seconds from 0.0001 to 1, not '" +
                    Log::Cut(o.String("fixed-dt")) + "'";
            return false;
        }
        c.fixedDelta = static_cast<float>(dt);
    }
    if (!ReadThreadsOption(o, c.threads, error)) return false;
    c.realtime = o.Has("realtime");
    if (c.realtime && c.fixedDelta <= 0.0f) {
        error = "option '--realtime' needs '--fixed-dt S' (without it every frame follows the clock anyway)";
        return false;
    }
    auto [w, h] = o.Size("size", {1280, 720});
    c.width = w;
    c.height = h;
    c.fullScreen = o.Has("fullscreen");
    c.inputScript = o.String("input-script");
    c.screenshot = o.String("screenshot");
    // The length test refuses a bare ".png"; the shortest name taken has five characters, such as
    // "a.png". The ending must be in lower case.
    if (!c.screenshot.empty() && (c.screenshot.size() < 5 || !c.screenshot.ends_with(".png"))) {
        error = "option '--screenshot' writes PNG: the file name must end in .png";
        return false;
    }
    if (!c.screenshot.empty() && c.frames < 0) {
        error = "option '--screenshot' needs '--frames N' to know when to take it";
        return false;
    }
    if (!c.screenshot.empty() && c.headless) {
        error = "option '--screenshot' needs a window; leave out '--headless'";
        return false;
    }
    return true;
}

namespace {

// Window pixel (top-left origin) of a named user-interface element, or else of a scene object that a tap
// can reach through the main camera: one with a collider.
std::optional<Vector2> ResolveTapTarget(std::string_view name) {
    // An interface element wins over a scene object of the same name.
    if (auto ui = UiScreenCentre(name)) return ui;
    for (GameObject* go : World::Get().Objects()) {
        if (go->name() != name || !go->activeInHierarchy() || go->IsBeingDestroyed()) continue;
        auto* collider = go->GetComponent<Collider>();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        Camera* cam = Camera::main();
        // Without a main camera no other object could be placed on screen either, so the search
        // ends here instead of going on.
        if (!cam) return std::nullopt;
        Vector3 p = cam->WorldToScreenPoint(collider->bounds().center);
        // The point lies behind the camera or in its plane; another object of the same name may
        // still be in front.
        if (p.z <= 0) continue;
        // Screen points count y from the bottom, window pixels from the top: on a screen 720 high,
        // y = 200 becomes 520.
        return Vector2(p.x, static_cast<float>(Screen::height()) - p.y);
    }
    return std::nullopt;
}

} // namespace

// Returns the process's exit code. `setup` is called once, after the systems are installed and
// before the first frame; false from it ends the run with code 1.
int Run(const RunConfig& config, const std::function<bool()>& setup) {
    InputScript script;
    if (!config.inputScript.empty()) {
        // Read before anything is installed, so a script with an error ends the run without a
        // window ever opening.
        script = ReadInputScript(config.inputScript);
        if (!script.ok()) {
            std::fprintf(stderr, "%s:%d: %s\n", config.inputScript.c_str(), script.line,
                         script.error.c_str());
            return ScriptedInput::kParseErrorExitCode;
        }
    }

    Workers::Get().SetThreads(config.threads);
    RenderOptions ro;
    ro.headless = config.headless;
    ro.width = config.width;
    ro.height = config.height;
    ro.fullScreen = config.fullScreen;
    ro.title = config.title;
    RenderSystem& render = InstallRender(ro);
    // Asked of the renderer and not of the config, since a window may have been wanted but not
    // opened. Input polling and sound follow what was really obtained.
    const bool windowed = !render.renderer().headless();
    if (!config.screenshot.empty() && !windowed) {
        std::fprintf(stderr, "no window could be opened, so no screenshot can be taken\n");
        ShutdownRender();
        return 1;
    }

    InstallInput();
    InputSystem::Get().SetScreenSizeSource([] { return std::pair{Screen::width(), Screen::height()}; });
    InputSystem::Get().SetSdlPolling(windowed);
    InstallPhysics();
    InstallNavigation();
    InstallAnimation();
    InstallAudio(windowed ? AudioOutput::Device : AudioOutput::Silent);
    InstallWidgets();

    if (!config.inputScript.empty()) {
        // Both handlers are in place before Start, so the script's commands find them from the
        // beginning.
        ScriptedInput::SetObjectResolver(ResolveTapTarget);
        ScriptedInput::SetScreenshotHandler([](const std::string& path) {
            RenderSystem* rs = RenderSystem::Get();
            return rs && rs->renderer().Screenshot(path);
        });
        ScriptedInput::Start(std::move(script.commands));
    }

    if (!setup()) {
        ShutdownRender();
        return 1;
    }

    World& world = World::Get();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Only a headless run without a frame count is capped, since it has no window through which a
    // person could close it.
    const bool capped = config.headless && config.frames < 0;
    const long long frames = capped ? config.headlessFrameCap : config.frames;
    const auto paceStart = last;
    long long frame = 0;
    // A negative count sets no limit, while 0 runs no frame at all. A quit request is noticed
    // between frames, so the frame that raised it is finished first.
    for (; (frames < 0 || frame < frames) && !world.quitRequested(); ++frame) {
        float dt = config.fixedDelta;
        if (dt <= 0.0f) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // No earlier frame exists to measure from, so the first one takes a nominal sixtieth
            // of a second.
            if (frame == 0) dt = 1.0f / 60.0f;
        } else if (config.realtime) {
            // Each deadline is reckoned from the start and not from the previous frame, so small
            // delays do not add up. With a step of 0.05, frame 120 waits until 6 seconds after the
            // start; a frame that is already late does not wait, which lets the run catch up.
            std::this_thread::sleep_until(
                paceStart + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(static_cast<double>(frame) * dt)));
        }
        world.Frame(dt);
    }

    // Later checks overwrite earlier ones: a failed screenshot replaces the code of the cap, and a
    // failed input script replaces both.
    int code = 0;
    if (capped && frame == frames) {
        Log::Error("headless run stopped after " + std::to_string(frames) +
                   " frames: nothing quit it (choose a count with --frames)");
        code = kFrameCapExitCode;
    }
    // Taken while the world and the renderer still stand, as the shutdown below would leave
    // nothing to capture.
    if (!config.screenshot.empty() && !render.renderer().Screenshot(config.screenshot)) code = 1;
    // The player has already logged why it failed.
    if (ScriptedInput::failed()) code = ScriptedInput::exitCode();
    // The world goes first, so its objects are let go while the audio and render systems they may
    // use still exist.
    World::Reset();
    ShutdownAudio();
    ShutdownRender();
    return code;
}

} // namespace engine
