#include <cmath>
#include <string>

#include "battle/CastleVisuals.h"
#include "engine/input/Input.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/Inertia.h"

namespace pinfolk::test {
namespace {

// The battle camera's drag in the whole "Game" scene: the ground point first under the pointer stays
// under it, and the camera stays between its markers.
class GroundDragTest : public FlowFixture {
  protected:
    static engine::Vector2 Pointer() {
        const engine::Vector3 p = engine::Input::mousePosition();
        return {p.x, p.y};
    }
    // Plays the drag and checks, every frame the button is held, the ground under the pointer.
    void DragHoldingTheGround(const std::string& drag) {
        const Inertia& camera = *Inertia::Instance;
        engine::InputScript s = engine::ParseInputScript("at 0 drag " + drag + "\n");
        ASSERT_TRUE(s.ok());
        engine::ScriptedInput::Start(std::move(s.commands));
        Frames(1);
        ASSERT_TRUE(engine::Input::GetMouseButton(0));
        const std::optional<float> held = camera.GroundX(Pointer());
        ASSERT_TRUE(held);
        int frames = 0;
        for (; engine::Input::GetMouseButton(0) && frames < 600; ++frames) {
            Frames(1);
            if (!engine::Input::GetMouseButton(0)) break; // released: the camera slides on
            const auto now = camera.GroundX(Pointer());
            ASSERT_TRUE(now);
            EXPECT_NEAR(*now, *held, 0.05f) << "frame " << frames;
        }
        EXPECT_GT(frames, 30);
    }
};

TEST_F(GroundDragTest, TheGroundUnderThePointerStaysUnderItAndTheCameraStaysBetweenItsMarkers) {
    StartPlacement();
    StartBattle(2);
    ASSERT_NE(Inertia::Instance, nullptr);
    const float start = Inertia::Instance->transform().position().x;
    // 600 pixels across the middle of the field, and one near the bottom, where the ground is close.
    DragHoldingTheGround("900 400 300 400 1.0");
    const float moved = Inertia::Instance->transform().position().x - start;
    EXPECT_GT(moved, 20.0f);
    EXPECT_LT(moved, 80.0f) << "a 600-pixel drag no longer crosses most of the field";
    DragHoldingTheGround("800 560 500 560 0.8");

    // Drags far past the enemy's marker: the camera stops short of it, never beyond.
    const float maxX = EnemyCastleVisuals::Instance->CameraMaxX->position().x;
    for (int i = 0; i < 6; ++i)
        Play("at 0 drag 1200 300 200 300 0.3\n");
    Seconds(2.0f);
    const float x = Inertia::Instance->transform().position().x;
    EXPECT_LT(x, maxX);
    EXPECT_GT(x, maxX - 20.0f);
}

} // namespace
} // namespace pinfolk::test
