/*
 * Keeps the open screens in order of registration and hands each back key press to the last one.
 * The first Pressed() call of a frame makes the decision and stores it; later calls in that frame
 * get the stored answer.
 */
#include "engine/platform/BackKey.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct Screen {
    BackKey::ScreenId id = 0;
    HandleId owner;
    std::function<void()> onBack;
};

struct State {
    std::vector<Screen> screens;
    BackKey::ScreenId lastId = 0;
    uint64_t decidedFrame = UINT64_MAX;
    bool decidedDown = false;
    bool unclaimed = false;
};

State& TheState() {
    static State state;
    return state;
}

// Run before the list is read, so a destroyed owner's handler is not called and its entry does not
// hide the screen beneath.
void DropOrphans(State& s) {
    std::erase_if(s.screens, [](const Screen& screen) { return !Alive(screen.owner); });
}

} // namespace

BackKey::ScreenId BackKey::Register(const Object& owner, std::function<void()> onBack) {
    State& s = TheState();
    // Incremented before use, so ids start at 1 and zero stays free to mean none.
    s.screens.push_back({++s.lastId, owner.Handle(), std::move(onBack)});
    return s.lastId;
}

void BackKey::Unregister(ScreenId id) {
    std::erase_if(TheState().screens, [id](const Screen& screen) { return screen.id == id; });
}

bool BackKey::Pressed() {
    State& s = TheState();
    const uint64_t frame = Time::frameCount();
    const bool down = Input::GetKeyDown(KeyCode::Escape);
    // The key's state guards against a frame number seen again after the world was reset.
    if (s.decidedFrame == frame && s.decidedDown == down) return s.unclaimed;
    // Stored before the handler runs: if that handler calls Pressed() itself, it gets false
    // instead of passing the same press to another screen.
    s.decidedFrame = frame;
    s.decidedDown = down;
    s.unclaimed = false;
    if (!down) return false;
    DropOrphans(s);
    if (s.screens.empty()) {
        s.unclaimed = true;
        return true;
    }
    // The handler may close its screen and so unregister it.
    std::function<void()> onBack = s.screens.back().onBack;
    if (onBack) onBack();
    return false;
}

bool BackKey::AnyScreen() {
    State& s = TheState();
    DropOrphans(s);
    return !s.screens.empty();
}

// lastId keeps counting, so an id held from before cannot remove a newer screen.
void BackKey::Reset() {
    State& s = TheState();
    s.screens.clear();
    s.decidedFrame = UINT64_MAX;
    s.unclaimed = false;
}

} // namespace engine
