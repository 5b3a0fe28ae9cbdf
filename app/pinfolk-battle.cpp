// Battle runner: two armies on a flat field fight until one side is gone or time runs out, headless or,
// with --render, drawn in a window.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "battle/ProjectileStats.h"
#include "content/BattleSetup.h"
#include "content/BattleView.h"
#include "content/UnitTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Options.h"
#include "engine/core/Workers.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Runner.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/widgets/EventSystem.h"

namespace {

// Exit status 2 means the command line was refused; 1 means the window, the content, the battle's
// set-up or the screenshot failed. A draw or a defeat still exits with 0.
constexpr int kUsageExit = 2;
constexpr int kContentExit = 1;

// This is the process's high-water mark, so it takes in set-up and, with --render, the drawing as
// well as the battle. The zeroed struct makes a failed call read as 0.
double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Gives {"Knight":3,"Skeleton":2}, or {} for an empty map. The map iterates in name order, so
// equal survivors print as equal text.
std::string JsonSurvivors(const std::map<std::string, int>& survivors) {
    std::string out = "{";
    for (const auto& [type, count] : survivors) {
        // A length above 1 means an entry already follows the opening brace, so the next one needs
        // a comma.
        if (out.size() > 1) out += ",";
        out += "\"" + type + "\":" + std::to_string(count);
    }
    return out + "}";
}

// "Knight:3,Skeleton:2", or "none".
std::string TextSurvivors(const std::map<std::string, int>& survivors) {
    std::string out;
    for (const auto& [type, count] : survivors)
        out += (out.empty() ? "" : ",") + type + ":" + std::to_string(count);
    return out.empty() ? "none" : out;
}

} // namespace

// Options are checked before a window opens or content is registered, so a usage error ends the
// run early. After that the order is window, content, battle, view, stepping, and one line of
// results on stdout; messages about failures go to stderr.
int main(int argc, char** argv) {
    engine::Options options;
    options.Declare("player", engine::Options::Kind::String, "the player's army, e.g. Giant:5,Archer:10");
    options.Declare("enemy", engine::Options::Kind::String, "the enemy's army, in the same form");
    options.Declare("seed", engine::Options::Kind::Int, "seed of the random stream (default 1)");
    options.Declare("step", engine::Options::Kind::Float,
                    "seconds of game time a frame, 0.0001 to 1 (default 1/60)");
    options.Declare("time-limit", engine::Options::Kind::Float,
                    "seconds of game time before a draw (default 300)");
    options.Declare("easy", engine::Options::Kind::Flag, "easy difficulty");
    options.Declare("json", engine::Options::Kind::Flag, "print one JSON object instead of the line");
    options.Declare("stats", engine::Options::Kind::Flag,
                    "add frame rate, frame times, cost per unit and memory");
    options.Declare("quiet", engine::Options::Kind::Flag, "no log lines from the game");
    options.Declare("render", engine::Options::Kind::Flag, "draw the battle in a window");
    options.Declare("size", engine::Options::Kind::String,
                    "window size WxH with --render (default 1280x720)");
    options.Declare("screenshot", engine::Options::Kind::String, "with --render, write a frame to FILE.png");
    options.Declare(
        "shot-time", engine::Options::Kind::Float,
        "seconds of game time at which --screenshot is taken (default 6; earlier if the battle ends)");
    engine::DeclareThreadsOption(options);
    options.Declare("help", engine::Options::Kind::Flag, "show this text");
    const char* summary = "Runs a battle without a window and prints its result.";
    if (!options.Parse(argc, argv)) {
        std::cerr << "pinfolk-battle: " << options.error() << "\n"
                  << options.Usage("pinfolk-battle", summary);
        return kUsageExit;
    }
    if (options.Has("help")) {
        std::cout << options.Usage("pinfolk-battle", summary);
        return 0;
    }

    pinfolk::BattleSettings settings;
    // Both armies are required and go through the same parsing, so a message can name the option
    // at fault.
    for (const char* side : {"player", "enemy"}) {
        if (!options.Has(side)) {
            std::cerr << "pinfolk-battle: --" << side << " is required\n";
            return kUsageExit;
        }
        std::string error;
        std::optional<pinfolk::ArmySpec> army = pinfolk::ParseArmySpec(options.String(side), error);
        if (!army) {
            std::cerr << "pinfolk-battle: --" << side << ": " << error << "\n";
            return kUsageExit;
        }
        (std::string_view(side) == "player" ? settings.player : settings.enemy) = std::move(*army);
    }
    int threads = 0;
    if (std::string threadsError; !engine::ReadThreadsOption(options, threads, threadsError)) {
        std::cerr << "pinfolk-battle: " << threadsError << "\n";
        return kUsageExit;
    }
    // The thread count is set before the battle is built, so set-up and stepping run under the
    // same setting.
    engine::Workers::Get().SetThreads(threads);
    // A negative seed wraps round to a large unsigned one: -1 becomes 18446744073709551615.
    settings.seed = static_cast<uint64_t>(options.Int("seed", 1));
    settings.easy = options.Has("easy");
    const double stepSeconds = options.Float("step", 1.0 / 60.0);
    // The test is written as "not inside the range" so that NaN is refused too: both comparisons
    // are false for it, and the negation turns that into an error. The check is made on the
    // double, before the value is narrowed to float.
    if (!(stepSeconds >= engine::kMinFixedDelta && stepSeconds <= engine::kMaxFixedDelta)) {
        std::cerr << "pinfolk-battle: --step needs seconds from 0.0001 to 1, not '"
                  << engine::Log::Cut(options.String("step")) << "'\n";
        return kUsageExit;
    }
    const float step = static_cast<float>(stepSeconds);
    // There is no range check on the limit. One that is not above the battle's starting time means
    // the loop below runs no step and the opening state is reported.
    const double timeLimit = options.Float("time-limit", 300.0);
    const bool stats = options.Has("stats");
    // Errors still reach stderr: a run that fails says why.
    if (options.Has("quiet")) engine::Log::SetQuiet(true, true);
    const bool render = options.Has("render");
    const std::string screenshot = options.String("screenshot");
    const double shotTime = options.Float("shot-time", 6.0);
    int width = 1280, height = 720;
    if (options.Has("size")) {
        char x = 0;
        char rest = 0;
        // The fourth conversion is there to catch trailing text. "1280x720" fills three fields and
        // passes, "1280x720p" fills four and "1280x" only two, so both of those are refused.
        if (std::sscanf(options.String("size").c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 ||
            x != 'x' || width < 16 || height < 16 || width > 8192 || height > 8192) {
            std::cerr << "pinfolk-battle: --size wants WxH, e.g. 1280x720\n";
            return kUsageExit;
        }
    }
    // ".png" alone has four characters, so the minimum of five asks for at least one character
    // before the extension. An empty name counts as no screenshot.
    if (!screenshot.empty() && (screenshot.size() < 5 || !screenshot.ends_with(".png"))) {
        std::cerr << "pinfolk-battle: --screenshot writes PNG: the file name must end in .png\n";
        return kUsageExit;
    }
    if (!screenshot.empty() && !render) {
        std::cerr << "pinfolk-battle: --screenshot needs --render\n";
        return kUsageExit;
    }
    if (render) {
        engine::RenderSystem& renderSystem = engine::InstallRender(
            {.headless = false, .width = width, .height = height, .title = "Pinfolk battle"});
        // A renderer that came up headless although a window was asked for would leave nothing to
        // see, so the run stops before any content is registered.
        if (renderSystem.renderer().headless()) {
            std::cerr << "pinfolk-battle: no window could be opened for --render\n";
            return kContentExit;
        }
        // Frames do not wait for the display's refresh, which would otherwise cap the speed of the
        // loop and hide the cost of a step.
        engine::QualitySettings::set_vSyncCount(0);
        engine::InstallInput();
        engine::InstallWidgets();
    }

    // The unit content goes in before the battle is built from the army lists. A failure in this
    // call prints nothing here, while a failed Build hands back its reason in error.
    if (!pinfolk::RegisterUnitContent()) return kContentExit;
    pinfolk::BattleSetup battle;
    std::string error;
    if (!battle.Build(settings, error)) {
        std::cerr << "pinfolk-battle: " << error << "\n";
        return kContentExit;
    }
    if (render) pinfolk::BuildBattleView(battle);
    // Starting as taken when no file was named lets both places that take the shot test this one
    // flag.
    bool shotTaken = screenshot.empty();
    int exitCode = 0;
    // The flag is set before the write, so a shot that fails is not tried again on the next frame.
    // A failure changes only the exit status: the battle goes on and its result is still printed.
    auto takeShot = [&] {
        shotTaken = true;
        if (!engine::RenderSystem::Get()->renderer().Screenshot(screenshot)) exitCode = kContentExit;
    };

    using Clock = std::chrono::steady_clock;
    std::vector<float> frameMilliseconds;
    long long frames = 0;
    // Live units summed over the frames, for the cost of one unit's frame.
    long long unitFrames = 0;
    const Clock::time_point start = Clock::now();
    // Time is tested before a step, so the last step can pass the limit. With --step 1 and
    // --time-limit 2.5, an undecided battle stops at 3 seconds.
    while (!battle.over() && static_cast<double>(battle.time()) < timeLimit) {
        // The clock is read for single frames only with --stats, so a plain run does not pay for
        // it.
        const Clock::time_point before = stats ? Clock::now() : Clock::time_point{};
        battle.Step(step);
        ++frames;
        // The shot comes after the first step that reaches the asked time. It lies inside the
        // timed stretch, so with --stats that frame's time includes writing the file.
        if (!shotTaken && static_cast<double>(battle.time()) >= shotTime) takeShot();
        if (stats) {
            frameMilliseconds.push_back(
                std::chrono::duration<float, std::milli>(Clock::now() - before).count());
            // Units are counted after the step, so those that fell during it are left out of this
            // frame's share.
            unitFrames += battle.playerLeft() + battle.enemyLeft();
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // The battle ended before the asked time, so the shot shows its final state. The wall time has
    // been read already and leaves this write out.
    if (!shotTaken) takeShot();

    char line[512];
    // Both formats take the same arguments in the same order, so a field added to one must be
    // added to the other at the same place. The JSON object is left open here, because the
    // statistics and the survivors are appended before it is closed.
    std::snprintf(line, sizeof line,
                  options.Has("json")
                      ? "{\"winner\":\"%s\",\"time\":%.3f,\"player_left\":%d,\"enemy_left\":%d,"
                        "\"player_dead\":%d,\"enemy_dead\":%d,\"frames\":%lld,\"wall_seconds\":%.3f,"
                        "\"arrows\":%lld,\"energy_balls\":%lld,\"rockets\":%lld"
                      : "winner=%s time=%.3f player_left=%d enemy_left=%d player_dead=%d enemy_dead=%d "
                        "frames=%lld wall_seconds=%.3f arrows=%lld energy_balls=%lld rockets=%lld",
                  std::string(pinfolk::ToString(battle.winner())).c_str(), static_cast<double>(battle.time()),
                  battle.playerLeft(), battle.enemyLeft(), battle.playerDead(), battle.enemyDead(), frames,
                  wall, static_cast<long long>(pinfolk::ProjectileStats::arrows),
                  static_cast<long long>(pinfolk::ProjectileStats::energyBalls),
                  static_cast<long long>(pinfolk::ProjectileStats::rockets));
    // The text is copied out first because the statistics reuse the same buffer.
    std::string out = line;
    if (stats) {
        std::vector<float> sorted = frameMilliseconds;
        std::sort(sorted.begin(), sorted.end());
        // The index is cut to a whole number: 200 frames give 198, the second slowest, and 50
        // frames give 49, the slowest. A battle without a single step reports 0.
        const double p99 =
            sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        // Frames a second of stepping alone, without the set-up.
        double stepped = 0.0;
        for (float ms : frameMilliseconds)
            stepped += ms;
        // For example, 600 frames stepped in 300 ms make 2000 frames a second.
        const double fps = stepped > 0.0 ? 1000.0 * static_cast<double>(frames) / stepped : 0.0;
        // Milliseconds times 1000 are microseconds: 300 ms over 6000 unit frames make 50 for one
        // unit's frame. Both divisions are guarded, so a run without steps prints 0.
        const double perUnit = unitFrames > 0 ? 1000.0 * stepped / static_cast<double>(unitFrames) : 0.0;
        std::snprintf(
            line, sizeof line,
            options.Has("json")
                ? ",\"fps\":%.1f,\"p99_frame_ms\":%.3f,\"us_per_unit_frame\":%.3f,\"peak_rss_mb\":%.1f"
                : " fps=%.1f p99_frame_ms=%.3f us_per_unit_frame=%.3f peak_rss_mb=%.1f",
            fps, p99, perUnit, PeakRssMegabytes());
        out += line;
    }
    // Sixteen hex digits and the terminator. Leading zeros are kept, so the hash has the same
    // width in each run.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, battle.PositionHash());
    // Only the JSON form carries the hash, quoted because many JSON readers hold numbers as
    // doubles and would round 64 bits. In Survivors, false asks for the player's side and true for
    // the enemy's; the last two braces close the survivors and the whole object.
    if (options.Has("json"))
        out += ",\"position_hash\":\"" + std::string(hash) +
               "\",\"survivors\":{\"player\":" + JsonSurvivors(battle.Survivors(false)) +
               ",\"enemy\":" + JsonSurvivors(battle.Survivors(true)) + "}}";
    else
        out += " player_survivors=" + TextSurvivors(battle.Survivors(false)) +
               " enemy_survivors=" + TextSurvivors(battle.Survivors(true));
    // The line is flushed before the window is shut down, so trouble during shutdown cannot lose
    // the result.
    std::cout << out << std::endl;
    if (render) engine::ShutdownRender();
    return exitCode;
}
