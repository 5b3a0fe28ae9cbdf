/*
 * Checks how a colour choice travels from a swatch to the frames, the game model, the units'
 * materials and the start of the battle. The fixture builds the colour tables, Screen adds a
 * controller with four swatches, and Unit adds a painted figure for either side. The tests press
 * swatches by calling their handlers and compare materials by pointer, so the colours themselves
 * don't matter. The stored choice outlives a world reset, which is how a later visit is played.
 */
#include "tests/battle/BattleFixture.h"

#include <memory>
#include <vector>

#include "battle/MaterialsSettings.h"
#include "battle/UnitColors.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "ui/ColorSelectController.h"

namespace pinfolk::test {
namespace {

// The colour screen's pieces on their own: a controller, four swatches with their frames, and the colour
// tables with a unit of each side.
class ColourScreenTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The event is static, so handlers added in an earlier test could otherwise still be
        // called here.
        GameEvents::ColorSelected.Clear();
        engine::SceneManager::Clear();
        engine::SceneManager::Register("Game", [] { engine::GameObject::Create("Battle scene"); });
        auto* tables = engine::GameObject::Create("Materials")->AddComponent<MaterialsSettings>();
        // One sprite goes with each material: the last test shows that units stay unpainted when
        // the two lists differ in length.
        for (int i = 0; i < 4; ++i) {
            tables->Materials.push_back(engine::Material::Create(engine::Color(0.2f * i, 0, 0)));
            tables->LightSaberSprites.push_back(std::make_shared<engine::Sprite>());
        }
        settings_ = tables;
    }
    void TearDown() override {
        GameEvents::ColorSelected.Clear();
        engine::SceneManager::Clear();
        BattleFixture::TearDown();
    }

    // The fields of the components are filled in before a frame has run, so the components find
    // them set when they start. A swatch's index is also its place in the list of frames.
    ColorSelectController* Screen() {
        auto* go = engine::GameObject::Create("Colour screen");
        auto* controller = go->AddComponent<ColorSelectController>();
        controller->_loadingUI = engine::GameObject::Create("Loading");
        frames_.clear();
        for (int i = 0; i < 4; ++i) {
            auto* swatch = engine::GameObject::Create("Swatch");
            auto* button = swatch->AddComponent<ColorSelectButton>();
            button->_index = i;
            button->_selectGraphic = engine::GameObject::Create("Frame", &swatch->transform());
            frames_.push_back(button->_selectGraphic.Get());
            buttons_.push_back(button);
        }
        return controller;
    }

    // The renderer is given no material here, so sharedMaterial() stays null until UnitColors
    // paints it; the last test relies on that.
    engine::MeshRenderer* Unit(bool enemy) {
        auto* go = engine::GameObject::Create(enemy ? "Enemy" : "Player");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        auto* colors = go->AddComponent<UnitColors>();
        colors->IsEnemy = enemy;
        colors->_renderers = {renderer};
        return renderer;
    }

    // Tells for each swatch, in index order, whether its frame is switched on.
    std::vector<bool> Framed() const {
        std::vector<bool> out;
        for (engine::GameObject* frame : frames_)
            out.push_back(frame->activeSelf());
        return out;
    }

    MaterialsSettings* settings_ = nullptr;
    std::vector<engine::GameObject*> frames_;
    std::vector<ColorSelectButton*> buttons_;
};

TEST_F(ColourScreenTest, FreshStoreFramesSwatchZeroAndAPressMovesTheFrameAndRepaintsAtOnce) {
    ColorSelectController* screen = Screen();
    engine::MeshRenderer* player = Unit(false);
    engine::MeshRenderer* enemy = Unit(true);
    Run(0.05f);
    EXPECT_EQ(Framed(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(screen->_loadingUI->activeSelf());
    // Player 0 and enemy 0 would be one colour: the enemy takes the next.
    EXPECT_EQ(player->sharedMaterial(), settings_->Materials[0]);
    EXPECT_EQ(enemy->sharedMaterial(), settings_->Materials[1]);

    // No frame runs between the press and the checks, so the frames and materials have to change
    // within the call itself.
    buttons_[3]->OnPress();
    EXPECT_EQ(Framed(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(GameModel::GetPlayerColor(), 3);
    // A press changes the colour but does not yet count as a choice made; that takes OnButtonNext.
    EXPECT_FALSE(GameModel::IsPlayerColorSet());
    EXPECT_EQ(player->sharedMaterial(), settings_->Materials[3]);
    // The enemy is repainted as well, from 1 to 0, and so still differs from the player's 3.
    EXPECT_EQ(enemy->sharedMaterial(), settings_->Materials[0]);
}

TEST_F(ColourScreenTest, NextStoresTheChoiceBeforeTheBattleLoadsAndLaterVisitsPassOn) {
    ColorSelectController* screen = Screen();
    Frame();
    buttons_[2]->OnPress();
    screen->OnButtonNext();
    EXPECT_TRUE(GameModel::IsPlayerColorSet());
    // Looked at before the next frame, because that frame loads the battle and ends this scene.
    EXPECT_TRUE(screen->_loadingUI->activeSelf());
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");

    // Clears the objects but not the stored choice, so the new screen passes on to the battle
    // without a press.
    engine::World::Reset();
    Screen();
    Frame();
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    // The scene's name could be left over from the first load, but the reset destroyed this
    // object, so finding it proves that the battle was loaded again.
    EXPECT_TRUE(engine::GameObject::Find("Battle scene"));
    EXPECT_EQ(GameModel::GetPlayerColor(), 2);
}

TEST_F(ColourScreenTest, TablesOfOneColourOrMismatchedLengthsLeaveUnitsAlone) {
    // Leaves three sprites against four materials.
    settings_->LightSaberSprites.pop_back();
    engine::MeshRenderer* player = Unit(false);
    Run(0.05f);
    EXPECT_EQ(player->sharedMaterial(), nullptr);

    // The argument is the number of colours. With a single one, 0 is the only valid index, so the
    // enemy gets it too although it equals the player's.
    EXPECT_EQ(UnitColors::EnemyColorIndex(1), 0);
    EXPECT_EQ(UnitColors::PlayerColorIndex(1), 0);
}

} // namespace
} // namespace pinfolk::test
