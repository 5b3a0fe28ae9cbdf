/*
 * Renders battles and the unit viewer to a window and judges the colours of single pixels. A test
 * builds its scene, steps it, and lets Run copy the last frame into a buffer; world points are
 * then projected through the camera to find the pixels to examine. Colours are compared by loose
 * thresholds and ratios, because light and shadow change the exact values. The window is shared by
 * the whole suite, and the tests are skipped where none can be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "battle/Character.h"
#include "content/BattleSetup.h"
#include "content/BattleView.h"
#include "content/UnitTemplates.h"
#include "content/UnitViewerScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StickFigureRenderer.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "model/GameModel.h"

// The game's battle drawn in a real window (under Xvfb in the test script): the pixels show the ground,
// the castle, each army's colour, health bars and labels where the camera projects them.
namespace {

using engine::Vector3;

constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class BattleRenderTest : public ::testing::Test {
  protected:
    // Installed once for the suite, so what a test changes in the renderer would carry over; SetUp
    // therefore resets the render settings each time.
    static void SetUpTestSuite() {
        engine::InstallRender({.headless = false, .width = kWidth, .height = kHeight});
        engine::InstallWidgets();
    }
    static void TearDownTestSuite() { engine::ShutdownRender(); }

    void SetUp() override {
        // Without a display the renderer is headless and has no picture to judge, so the test is
        // skipped and not failed.
        if (engine::RenderSystem::Get()->renderer().headless()) GTEST_SKIP() << "no display for a window";
        engine::Log::SetQuiet(true);
        // The static registers the content once per process, while each test still checks the
        // result.
        static const bool content = pinfolk::RegisterUnitContent();
        ASSERT_TRUE(content);
        engine::RenderSettings::Reset();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }

    // One giant a side on the flat field, a castle behind the lines, and a camera from the side.
    void BuildBattle() {
        pinfolk::BattleSettings settings;
        settings.player = {{pinfolk::UnitType::Giant, 1}};
        settings.enemy = {{pinfolk::UnitType::Giant, 1}};
        settings.sounds = false;
        std::string error;
        ASSERT_TRUE(battle.Build(settings, error)) << error;
        engine::World::Get().BeginBuild();
        pinfolk::BuildBattleLook(battle.halfLength(), battle.halfWidth());
        pinfolk::BuildCastleView(kCastle, 1.0f, engine::Color::Hex(0x3a6fc4));
        auto* go = engine::GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        engine::World::Get().EndBuild();
        // The camera stands at z -22 and looks towards positive z, so the castle at z 16 is seen
        // behind the two giants.
        Look({0, 5, -22}, {0, 2.5f, 0});
        ASSERT_EQ(pinfolk::GameModel::PlayerTroopObjects.size(), 1u);
        ASSERT_EQ(pinfolk::GameModel::EnemyTroopObjects.size(), 1u);
        // Plain pointers, good only while the units exist; the tests run short stretches of battle
        // after taking them.
        player = pinfolk::GameModel::PlayerTroopObjects[0].Get();
        enemy = pinfolk::GameModel::EnemyTroopObjects[0].Get();
    }
    void Look(const Vector3& from, const Vector3& at) {
        camera->transform().set_position(from);
        camera->transform().LookAt(at);
    }
    // Frames of battle time; the pixels are those of the last one.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f)
            battle.Step(1.0f / 60.0f);
        ASSERT_TRUE(engine::RenderSystem::Get()->renderer().ReadPixels(pixels, width, height));
    }
    // Row 0 is the bottom of the picture and a pixel takes four bytes, of which the last is
    // ignored. At width 640, pixel (10, 2) begins at byte (2 * 640 + 10) * 4 = 5160. Points off
    // the screen give the nearest edge pixel, so a wrong projection yields a wrong colour and not
    // a bad read. Needs a frame already read.
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Screen points and buffer rows both count from the bottom, so y needs no flip.
    Rgb AtWorld(const Vector3& p) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Whether some pixel within `radius` pixels of the world point passes `test`: figures are thin.
    bool NearWorld(const Vector3& p, int radius, const std::function<bool(const Rgb&)>& test) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (test(At(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy))) return true;
        return false;
    }
    // A point 3.2 above the unit's origin, where a giant's body is drawn.
    static Vector3 Chest(const engine::GameObject* unit) {
        return unit->transform().position() + Vector3(0, 3.2f, 0);
    }

    static constexpr Vector3 kCastle{0, 0, 16};
    pinfolk::BattleSetup battle;
    engine::Camera* camera = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* enemy = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

// #d2a679 is 210, 166, 121 and passes with room for shade: at 60 % light it is about 126, 100, 73
// and still passes. The enemy's #8b1a1a fails because its green is no higher than its blue.
bool Skin(const Rgb& c) {
    return c.r > 120 && c.r > c.g + 15 && c.g > c.b + 15;
} // the giant's own #d2a679
// #8b1a1a is 139, 26, 26, so red is over five times the others and the ratio holds when the light
// dims. The giant's own colour fails, as 210 is less than twice 166.
bool EnemyRed(const Rgb& c) {
    return c.r > 50 && c.r > 2 * c.g && c.r > 2 * c.b;
} // #8b1a1a
// Chosen for #2040e0, which is 32, 64, 224. The castle's #3a6fc4 does not pass, since 196 is less
// than twice 111.
bool Blue(const Rgb& c) {
    return c.b > 80 && c.b > 2 * c.r && c.b > 2 * c.g;
}

// The picture goes out to a PNG and is read back, and the colour checks use the file's pixels, so
// the saved screenshot is tested along with the drawing.
TEST_F(BattleRenderTest, ScreenshotShowsGroundCastleAndEachArmyInItsColour) {
    BuildBattle();
    Run(0.1f);
    const std::string path = ::testing::TempDir() + "battle_render_test.png";
    ASSERT_TRUE(engine::RenderSystem::Get()->renderer().Screenshot(path));
    int w = 0, h = 0;
    std::vector<uint8_t> topDown;
    ASSERT_TRUE(engine::Png::Read(path, w, h, topDown));
    // Deleted before the size checks, so a failure there leaves no file behind.
    std::remove(path.c_str());
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    // The file holds the frame the renderer read back, rows flipped.
    pixels.assign(topDown.size(), 0);
    // The file's top row comes first, while At expects the bottom row first: row 0 of the buffer
    // takes file row 359.
    for (int y = 0; y < h; ++y)
        std::copy_n(&topDown[static_cast<size_t>(h - 1 - y) * w * 4], w * 4,
                    &pixels[static_cast<size_t>(y) * w * 4]);

    // An open spot between the camera and the giants. Green must lead by a margin, so neither a
    // grey nor a blank picture passes.
    const Rgb ground = AtWorld({0, 0, -8});
    EXPECT_GT(ground.g, 100);
    EXPECT_GT(ground.g, ground.r + 20);
    EXPECT_GT(ground.g, ground.b + 40);
    // Beside the tower in front, in the tower's shadow.
    const Rgb keep = AtWorld(kCastle + Vector3(-2.8f, 3.0f, -4.25f));
    EXPECT_GT(keep.r, 60);
    EXPECT_LT(std::abs(keep.r - keep.b), 40) << "stone is grey";
    // Three rows below the top edge, well above the horizon from this camera.
    const Rgb sky = At(kWidth / 2, kHeight - 3);
    EXPECT_GT(sky.b, sky.r) << "a blue sky above the horizon";

    EXPECT_TRUE(NearWorld(Chest(player), 3, Skin)) << "the player's giant wears its own colour";
    EXPECT_TRUE(NearWorld(Chest(enemy), 3, EnemyRed)) << "the enemy's giant wears the enemy material";
    // The giant's own colour must be gone, not merely joined by red somewhere near.
    EXPECT_FALSE(NearWorld(Chest(enemy), 3, Skin));
}

TEST_F(BattleRenderTest, EnemyMaterialSwappedAtRunTimeRepaintsTheFigure) {
    BuildBattle();
    Run(0.1f);
    // Makes sure the figure was red to begin with; otherwise the missing red at the end would
    // prove nothing.
    ASSERT_TRUE(NearWorld(Chest(enemy), 3, EnemyRed));
    auto* character = enemy->GetComponent<pinfolk::Character>();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->_enemyMaterial, nullptr);
    // Changes the colour of the material already in use, with no new material assigned. The single
    // step that follows must be enough to show it.
    character->_enemyMaterial->set_color(engine::Color::Hex(0x2040e0));
    Run(1.0f / 60.0f);
    EXPECT_TRUE(NearWorld(Chest(enemy), 3, Blue));
    EXPECT_FALSE(NearWorld(Chest(enemy), 3, EnemyRed));
    EXPECT_TRUE(NearWorld(Chest(player), 3, Skin)) << "the player's giant keeps its colour";
}

TEST_F(BattleRenderTest, HealthBarAppearsAfterDamageAndItsFillFollowsTheLives) {
    BuildBattle();
    auto* character = enemy->GetComponent<pinfolk::Character>();
    ASSERT_NE(character, nullptr);
    Run(0.3f); // the attack order is given
    const float full = character->lives;
    // The lives are set directly, so the bar has to follow the value itself and not a hit.
    character->lives = 0.3f * full;
    engine::Transform* health = enemy->transform().Find("Health");
    ASSERT_NE(health, nullptr);
    // Up to one think step later the bar shows.
    for (int i = 0; i < 60 && !health->gameObject().activeSelf(); ++i)
        Run(1.0f / 60.0f);
    // The loop gives the bar up to 60 single steps, one second, and stops as soon as it is active.
    ASSERT_TRUE(health->gameObject().activeSelf());

    // A point `fraction` of the way along the bar, from its left end as the camera sees it.
    auto along = [&](float fraction) {
        const Vector3 centre = health->position();
        Vector3 right = camera->transform().right();
        // Takes the bar as 1.2 units wide: fraction 0.12 lies 0.456 left of the centre and 0.8
        // lies 0.36 right of it. The camera's right is used because left and right are meant as
        // seen on screen.
        return centre + right * (1.2f * (fraction - 0.5f));
    };
    // The unit moves during the battle, so the camera is set 5 units in front of the bar again
    // before each step. It must run before along is used, which depends on the camera.
    auto follow = [&] {
        Look(health->position() + Vector3(0, 0.5f, -5.0f), health->position());
        Run(1.0f / 60.0f);
    };
    auto red = [](const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    auto dark = [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; };
    follow();
    // With 30 % of the lives left, 0.12 falls inside the fill and 0.8 outside it.
    EXPECT_TRUE(red(AtWorld(along(0.12f)))) << "the fill covers the lives left";
    EXPECT_TRUE(dark(AtWorld(along(0.8f)))) << "the dark background shows past them";

    character->lives = 0.9f * full;
    // Forty steps, two thirds of a second, give the fill time to grow. At 90 % it must also cover
    // the point at 0.8.
    for (int i = 0; i < 40; ++i)
        follow();
    EXPECT_TRUE(red(AtWorld(along(0.12f))));
    EXPECT_TRUE(red(AtWorld(along(0.8f)))) << "healed: the fill grew past 80 %";
}

TEST_F(BattleRenderTest, UnitViewerDrawsEachNameWhereItsLabelStands) {
    // This scene stands without a battle, so the World is emptied first and its frames are run
    // directly instead of through Run.
    engine::World::Reset();
    pinfolk::RegisterUnitViewerScene();
    engine::World::Get().LoadSceneNow(pinfolk::kUnitViewerScene);
    engine::World::Get().Frame(1.0f / 60.0f);
    // The scene brings its own camera, which takes the place of the one BuildBattle would have
    // set.
    camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::vector<pinfolk::UnitViewer*> viewers = engine::FindObjectsOfType<pinfolk::UnitViewer>();
    ASSERT_EQ(viewers.size(), 1u);
    const pinfolk::UnitViewer* viewer = viewers.front();
    // The test uses the unit at index 2, so at least three are needed.
    ASSERT_GE(viewer->units.size(), 3u);
    // The middle unit of the front row and its label, the nearest one under it.
    engine::GameObject* unit = viewer->units[2].unit.Get();
    ASSERT_NE(unit, nullptr);
    engine::Text* label = nullptr;
    float best = 1e9f;
    // Labels carry no link to their unit here, so the closest text is taken, and the comparison of
    // names afterwards confirms it is the right one.
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
        const float d = glm::length(text->transform().position() - unit->transform().position());
        if (d < best) best = d, label = text;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), unit->name());
    // Kept before the text is cleared, so both counts cover the same area.
    const Vector3 centre = label->transform().position();

    // Draws a frame and counts near-white pixels in a box 2.8 by 0.5 units around the label. It
    // uses EXPECT because ASSERT cannot be used where a value is returned.
    auto brightPixels = [&] {
        engine::World::Get().Frame(1.0f / 60.0f);
        EXPECT_TRUE(engine::RenderSystem::Get()->renderer().ReadPixels(pixels, width, height));
        const Vector3 a = camera->WorldToScreenPoint(centre - Vector3(1.4f, 0.25f, 0));
        const Vector3 b = camera->WorldToScreenPoint(centre + Vector3(1.4f, 0.25f, 0));
        int count = 0;
        // The smaller and larger values are sorted out here because the projection may swap the
        // corners. Parts of the box off the screen fall on edge pixels through At.
        for (int y = static_cast<int>(std::min(a.y, b.y)); y <= static_cast<int>(std::max(a.y, b.y)); ++y)
            for (int x = static_cast<int>(std::min(a.x, b.x)); x <= static_cast<int>(std::max(a.x, b.x));
                 ++x) {
                const Rgb c = At(x, y);
                count += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return count;
    };
    const int withText = brightPixels();
    // Clearing only the text leaves the rest of the scene as it was, so the drop in bright pixels
    // must come from the letters.
    label->set_text("");
    const int without = brightPixels();
    EXPECT_GT(withText, 20) << "white letters over the grass";
    // A few bright pixels of grass are tolerated: with 100 counted before, fewer than 25 may
    // remain.
    EXPECT_LT(without, withText / 4);
}

} // namespace
