#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/widgets/PointerEvents.h"
#include "ui/Mobile.h"
#include "ui/MobileMultiplayer.h"

namespace pinfolk {
namespace {

// Both battles' touch controls share their pans and buttons, but each keeps its own modes.
TEST(TouchControls, EachBattleKeepsItsOwnModesAndAPanButtonHoldsOnlyItsControls) {
    engine::World::Reset();
    Mobile::deployMode = false;
    Mobile::camEnabled = true;
    MobileMultiplayer::ResetStatics();
    auto* single = engine::GameObject::Create(std::string(Mobile::kObjectName))->AddComponent<Mobile>();
    auto* two = engine::GameObject::Create(std::string(MobileMultiplayer::kObjectName))
                    ->AddComponent<MobileMultiplayer>();

    two->toggleDeployMode();
    two->switchSelectionMode();
    EXPECT_TRUE(MobileMultiplayer::deployMode);
    EXPECT_FALSE(MobileMultiplayer::camEnabled);
    EXPECT_TRUE(MobileMultiplayer::selectionModeMove);
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_TRUE(Mobile::camEnabled);
    EXPECT_FALSE(Mobile::selectionModeMove);

    auto* button = engine::GameObject::Create("Pan left button")->AddComponent<PanButton>();
    button->controls = two;
    button->direction = "left";
    engine::PointerEventData press;
    button->OnPointerDown(press);
    EXPECT_TRUE(two->panLeft);
    EXPECT_FALSE(single->panLeft);
    // Hidden while held (the panel goes at a result): the pan is let go.
    button->gameObject().SetActive(false);
    EXPECT_FALSE(two->panLeft);
    engine::World::Reset();
    MobileMultiplayer::ResetStatics();
}

} // namespace
} // namespace pinfolk
