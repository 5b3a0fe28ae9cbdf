/*
 * Feeds a list of timed commands into InputSystem as pointer, touch and key events, frame by
 * frame. Start loads the list into the one static Player that P() returns, and the other entry
 * points work on that same state. Step first moves on or releases presses made on earlier frames,
 * then walks the due commands and hands them to Begin, which presses or reports that the pointer
 * or key is still taken. A tap whose object is not found goes through Fail, which ends playback
 * and keeps the message.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// The ids stay the same from FingerDown through FingerMove to FingerUp and differ from each other,
// so a pinch is seen as two separate touches.
constexpr int64_t kScriptFinger = INT64_MIN + 1;
constexpr int64_t kScriptSecondFinger = INT64_MIN + 2;

struct PointerAction {
    bool active = false;
    bool drag = false;
    bool pinch = false; // two fingers about `at`, spread from from.x to from.y pixels; no mouse button
    int button = 0;     // 0 presses the primary button and a touch; 1 and 2 only that mouse button
    bool atEnd = false; // a drag has reached its end point and releases on the next frame
    // Start is on the script clock (seconds since Player::origin), not on the engine's.
    float start = 0.0f, seconds = 0.0f;
    Vector2 from{0, 0}, to{0, 0}, at{0, 0};
    uint64_t pressFrame = 0;
};

struct HeldKey {
    KeyCode key;
    // On the script clock, so Start has to shift it when the origin moves.
    float releaseAt;
    uint64_t pressFrame;
};

struct Player {
    std::vector<InputCommand> written; // as given to Start, for Replay
    // The working copy: Step pushes its times back after a wait, which is why Replay needs
    // `written`.
    std::vector<InputCommand> commands;
    std::vector<bool> started;
    // Every command below this index has started. Later ones may have too, since a key can
    // overtake a waiting tap, hence the flag for each command.
    size_t firstPending = 0;
    float origin = 0.0f;
    bool playing = false;
    PointerAction pointer;
    uint64_t pointerFreeFrame = 0; // first frame the pointer may press again
    std::vector<HeldKey> keys;
    std::vector<std::pair<KeyCode, uint64_t>> keyFreeFrame;
    ScriptedInput::ObjectResolver resolver;
    ScriptedInput::ScreenshotHandler screenshot;
    bool failed = false;
    std::string error;
};

Player& P() {
    static Player player;
    return player;
}

// A key is taken while held and also on the frame of its release: let go on frame 20, it can go
// down again from frame 21, so the two events never share a frame.
bool KeyFree(const Player& p, KeyCode key, uint64_t frame) {
    if (std::any_of(p.keys.begin(), p.keys.end(), [&](const HeldKey& k) { return k.key == key; }))
        return false;
    for (const auto& [k, free] : p.keyFreeFrame)
        if (k == key && frame < free) return false;
    return true;
}

// Clears only `playing`; presses under way are still released by later Steps.
void Fail(Player& p, std::string error) {
    p.failed = true;
    p.error = std::move(error);
    p.playing = false;
    Log::Error(p.error);
    Application::Quit();
}

// The two fingers of a pinch of `spread` pixels about `centre`, side by side.
std::pair<Vector2, Vector2> PinchFingers(Vector2 centre, float spread) {
    return {centre - Vector2{0.5f * spread, 0.0f}, centre + Vector2{0.5f * spread, 0.0f}};
}

void Press(InputSystem& in, PointerAction& a, Vector2 at, uint64_t frame) {
    a.active = true;
    a.at = at;
    a.pressFrame = frame;
    // A pinch sends no mouse events, and Release makes the same distinction, so that each down
    // gets its matching up.
    if (a.pinch) {
        const auto [left, right] = PinchFingers(at, a.from.x);
        in.FingerDown(kScriptFinger, left);
        in.FingerDown(kScriptSecondFinger, right);
        return;
    }
    in.PointerMove(at, false);
    in.PointerDown(a.button, at);
    if (a.button == 0) in.FingerDown(kScriptFinger, at);
}

// Carries out one due command; false when it must wait for its pointer or key.
bool Begin(Player& p, InputSystem& in, const InputCommand& c, float now, uint64_t frame) {
    using K = InputCommand::Kind;
    const bool pointerFree = !p.pointer.active && frame >= p.pointerFreeFrame;
    switch (c.kind) {
    case K::Tap:
    case K::TapObject: {
        // Checked before the lookup: an object is searched for only once the pointer can press, at
        // the place it has by then.
        if (!pointerFree) return false;
        Vector2 at = c.from;
        if (c.kind == K::TapObject) {
            // Without a resolver the tap fails just as if the object had not been found.
            std::optional<Vector2> found = p.resolver ? p.resolver(c.text) : std::nullopt;
            if (!found) {
                Fail(p, "input script line " + std::to_string(c.line) + ": no active object named '" +
                            Log::Cut(c.text) + "' to tap");
                return true;
            }
            at = *found;
        }
        p.pointer = {};
        p.pointer.button = c.button;
        Press(in, p.pointer, at, frame);
        return true;
    }
    // Step settles waits itself before it would call Begin.
    case K::WaitObject:
    case K::WaitGone:
        return true;
    case K::Pinch:
        if (!pointerFree) return false;
        p.pointer = {};
        p.pointer.drag = true;
        p.pointer.pinch = true;
        p.pointer.start = now;
        p.pointer.seconds = c.seconds;
        p.pointer.from = c.to; // the spreads, x from and y to
        p.pointer.to = c.to;
        Press(in, p.pointer, c.from, frame);
        return true;
    case K::Drag:
        if (!pointerFree) return false;
        p.pointer = {};
        p.pointer.button = c.button;
        p.pointer.drag = true;
        p.pointer.start = now;
        p.pointer.seconds = c.seconds;
        p.pointer.from = c.from;
        p.pointer.to = c.to;
        Press(in, p.pointer, c.from, frame);
        return true;
    case K::Key:
    case K::Hold:
        if (!KeyFree(p, c.key, frame)) return false;
        in.KeyDown(c.key);
        // A plain key is due for release at once, but pressFrame holds it down until the next
        // frame.
        p.keys.push_back({c.key, c.kind == K::Hold ? now + c.seconds : now, frame});
        return true;
    case K::Scroll:
        in.Scroll(c.amount);
        return true;
    case K::Screenshot:
        // A screenshot that cannot be taken is logged and counts as carried out; the script goes
        // on.
        if (!p.screenshot)
            Log::Warning("input script line " + std::to_string(c.line) + ": no window to take " + c.text +
                         " from");
        else if (!p.screenshot(c.text))
            Log::Error("input script line " + std::to_string(c.line) + ": could not save " + c.text);
        return true;
    case K::Quit:
        Application::Quit();
        return true;
    }
    return true;
}

void Release(Player& p, InputSystem& in, uint64_t frame) {
    const PointerAction& a = p.pointer;
    if (a.pinch) {
        // A pinch is released only at its end, so the fingers lift at the final spread, from.y.
        const auto [left, right] = PinchFingers(a.at, a.from.y);
        in.FingerUp(kScriptFinger, left);
        in.FingerUp(kScriptSecondFinger, right);
    } else {
        in.PointerUp(a.button, a.at);
        if (a.button == 0) in.FingerUp(kScriptFinger, a.at);
    }
    p.pointer.active = false;
    p.pointerFreeFrame = frame + 1;
}

} // namespace

void ScriptedInput::Start(std::vector<InputCommand> commands) {
    Player& p = P();
    p.written = commands;
    p.commands = std::move(commands);
    p.started.assign(p.commands.size(), false);
    p.firstPending = 0;
    // Presses still held keep their timing on the new clock.
    const float shift = Time::unscaledTime() - p.origin;
    // With the old origin at 0 and a new Start at 10, a key due for release at 12 becomes due at
    // 2, the same real moment.
    for (HeldKey& k : p.keys)
        k.releaseAt -= shift;
    p.pointer.start -= shift;
    p.origin = Time::unscaledTime();
    p.playing = true;
    p.failed = false;
    p.error.clear();
}

void ScriptedInput::Replay() {
    // Start takes its list by value, so `written` is copied before Start assigns to it.
    Start(P().written);
}

void ScriptedInput::Stop() {
    P().playing = false;
}

bool ScriptedInput::done() {
    const Player& p = P();
    // Presses count even when nothing is playing, so after Stop this stays false until Step has
    // released them.
    return !p.pointer.active && p.keys.empty() && (!p.playing || p.firstPending >= p.commands.size());
}

void ScriptedInput::SetObjectResolver(ObjectResolver resolver) {
    P().resolver = std::move(resolver);
}
void ScriptedInput::SetScreenshotHandler(ScreenshotHandler handler) {
    P().screenshot = std::move(handler);
}
bool ScriptedInput::failed() {
    return P().failed;
}
int ScriptedInput::exitCode() {
    return P().failed ? kTapObjectExitCode : 0;
}
const std::string& ScriptedInput::error() {
    return P().error;
}

void ScriptedInput::Reset() {
    Player& p = P();
    p = Player{};
}

void ScriptedInput::Step(InputSystem& in) {
    Player& p = P();
    const uint64_t frame = Time::frameCount();
    const float now = Time::unscaledTime() - p.origin;

    // Presses under way move on first, so that what they free is free from the next frame on.
    if (p.pointer.active && frame > p.pointer.pressFrame) {
        PointerAction& a = p.pointer;
        if (!a.drag || a.atEnd) {
            Release(p, in, frame);
        } else {
            // A drag begun at 1.0 lasting 0.5 seconds has f = 0.4 at 1.2; from x 100 to 200 that
            // gives 140. Zero seconds goes straight to the end without dividing.
            const float f = a.seconds > 0.0f ? std::clamp((now - a.start) / a.seconds, 0.0f, 1.0f) : 1.0f;
            if (a.pinch) {
                const auto [left, right] = PinchFingers(a.at, a.from.x + (a.from.y - a.from.x) * f);
                in.FingerMove(kScriptFinger, left);
                in.FingerMove(kScriptSecondFinger, right);
            } else {
                a.at = a.from + (a.to - a.from) * f;
                in.PointerMove(a.at, true);
                if (a.button == 0) in.FingerMove(kScriptFinger, a.at);
            }
            // The release waits for the next frame, so the end point is seen as a move first.
            a.atEnd = f >= 1.0f;
        }
    }
    std::erase_if(p.keyFreeFrame, [&](const auto& k) { return frame >= k.second; });
    for (size_t i = 0; i < p.keys.size();) {
        const HeldKey& k = p.keys[i];
        if (frame > k.pressFrame && now >= k.releaseAt) {
            in.KeyUp(k.key);
            p.keyFreeFrame.push_back({k.key, frame + 1});
            // k refers into this vector, so the erase comes last; i then already names the next
            // key.
            p.keys.erase(p.keys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    if (!p.playing) return;
    // Stops at the first command not yet due, which relies on the list being in time order.
    for (size_t i = p.firstPending; i < p.commands.size() && p.commands[i].time <= now; ++i) {
        if (p.started[i]) continue;
        const InputCommand::Kind kind = p.commands[i].kind;
        if (kind == InputCommand::Kind::WaitObject || kind == InputCommand::Kind::WaitGone) {
            // Later lines wait for the object (or for it to go); the time they waited is added to theirs.
            const bool there = GameObject::Find(p.commands[i].text) != nullptr;
            // Unlike a busy pointer, an unmet wait holds back everything after it.
            if (there != (kind == InputCommand::Kind::WaitObject)) break;
            const float waited = now - p.commands[i].time;
            // A wait at 2.0 met at 3.5 moves a line at 2.5 to 4.0, keeping the written gaps.
            for (size_t j = i + 1; j < p.commands.size(); ++j)
                p.commands[j].time += waited;
            p.started[i] = true;
            continue;
        }
        // A blocked command is tried again next frame while later ones go on, so a key need not
        // wait for a long drag. Commands for the same pointer or key keep their order, as the
        // earlier one is tried first.
        if (!Begin(p, in, p.commands[i], now, frame)) continue;
        p.started[i] = true;
        if (!p.playing) return; // failed
    }
    while (p.firstPending < p.commands.size() && p.started[p.firstPending])
        ++p.firstPending;
}

} // namespace engine
