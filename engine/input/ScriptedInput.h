#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputSystem;

// Plays an input script into the input system, in the input phase of each frame. A command acts on the
// first frame whose clock has reached its time; the clock is unscaled seconds since Start (so a game
// paused at time scale 0 can still be tapped on). A tap presses on one frame and releases on the next, as
// the mouse's primary button and as a touch; a key press likewise. Taps and drags share one pointer and
// each key is its own: a command that comes due while its pointer or key is still in use waits until the
// frame after the release.
class ScriptedInput {
  public:
    // Window pixel (origin top-left) of the centre of the first active object of exactly that name that a
    // tap can reach (a user-interface element, or a scene object with a collider); none when there is none.
    using ObjectResolver = std::function<std::optional<Vector2>(std::string_view name)>;
    // Saves the frame to the file; false when it could not.
    using ScreenshotHandler = std::function<bool(const std::string& path)>;

    static constexpr int kParseErrorExitCode = 2; // for the app, when ParseInputScript fails
    static constexpr int kTapObjectExitCode = 3;

    // Starts playing `commands` (as ParseInputScript gives them), replacing any script playing.
    static void Start(std::vector<InputCommand> commands);
    static void Stop();
    // Plays the script last given to Start again from its first line, as written (the times a wait-object
    // moved are back), its clock from now; for a test run that plays one scripted match after another.
    static void Replay();
    // Every command has been carried out and every press released (also after Stop or a failure).
    static bool done();

    static void SetObjectResolver(ObjectResolver resolver);
    static void SetScreenshotHandler(ScreenshotHandler handler);

    // A tap-object that found no such object stops the script and asks the application to quit; the app
    // then ends with exitCode() and the logged error() naming the object.
    static bool failed();
    static int exitCode(); // 0 unless failed
    static const std::string& error();

    // ---- used by the input system ----
    static void Step(InputSystem& input);
    static void Reset(); // stops, forgets the failure and the callbacks
};

} // namespace engine
