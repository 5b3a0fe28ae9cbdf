/*
 * Checks small display components one by one: flip-books, random sprites, a billboard, timed show
 * and hide, a frame rate counter and a random turn. The tests build bare game objects, connect the
 * components' public fields by hand and advance time through Frame() or Run() with chosen steps,
 * so the results do not hang on the speed of the machine. Sprites are blank and told apart by
 * identity alone.
 */
#include "tests/battle/BattleFixture.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Text.h"
#include "ui/SmallVisuals.h"

namespace pinfolk::test {
namespace {

class SmallVisualsTest : public BattleFixture {
  protected:
    static std::vector<std::shared_ptr<engine::Sprite>> Sprites(int n) {
        std::vector<std::shared_ptr<engine::Sprite>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(std::make_shared<engine::Sprite>());
        return out;
    }
    static int IndexOf(const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                       const std::shared_ptr<engine::Sprite>& shown) {
        for (size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i] == shown) return static_cast<int>(i);
        // No expected step is -1, so a sprite from outside the list, or none at all, fails the
        // comparison.
        return -1;
    }
};

struct FlipBookCase {
    bool pingPong;
    std::vector<int> shown; // the sprite after each frame that passes 0.1 s
};

TEST_F(SmallVisualsTest, FlipBookSteps) {
    // From sprite 0 the looping book shows 1 and 2, holds 2 for one more step and goes on at 1, so
    // sprite 0 does not return. The ping-pong book stays on 2 for three steps and on 0 for two
    // before it turns back.
    for (const FlipBookCase& c :
         {FlipBookCase{false, {1, 2, 2, 1, 2, 2, 1}}, FlipBookCase{true, {1, 2, 2, 2, 1, 0, 0, 1, 2}}}) {
        SCOPED_TRACE(c.pingPong);
        engine::World::Reset();
        auto* go = engine::GameObject::Create("Flip-book");
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* book = go->AddComponent<AnimatedSprite>();
        book->_spriteRenderer = renderer;
        book->_sprites = Sprites(3);
        book->_pingPong = c.pingPong;
        renderer->sprite = book->_sprites[0];
        for (int expected : c.shown) {
            // Each frame passes the 0.1 s step by 0.01 s. Over nine frames the excess adds up to
            // 0.09 s, too little for an extra step even if it were carried over.
            Frame(0.11f);
            EXPECT_EQ(IndexOf(book->_sprites, renderer->sprite), expected);
        }
    }
}

TEST_F(SmallVisualsTest, FlipBooksWithoutFramesOrSpeedHoldStill) {
    auto* go = engine::GameObject::Create("Textured");
    auto* renderer = go->AddComponent<engine::MeshRenderer>(engine::Material::Create(engine::Color::White()));
    auto* flip = go->AddComponent<AnimatedTexture>();
    // At zero frames per second there is no step length to compute, so AdvanceFrame must not be
    // scheduled at all.
    flip->fps = 0.0f;
    flip->frames = {engine::Texture2D::Create(1, 1, {255, 0, 0, 255}),
                    engine::Texture2D::Create(1, 1, {0, 0, 255, 255})};
    // This book has neither sprites nor a renderer; running it must not move the index or touch a
    // missing frame.
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<AnimatedSprite>();
    Run(0.5f);
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), flip->frames[0]);
    EXPECT_FALSE(flip->IsInvoking("AdvanceFrame"));
    EXPECT_EQ(empty->frameIndex, 0);

    auto* moving = engine::GameObject::Create("Moving");
    auto* movingRenderer =
        moving->AddComponent<engine::MeshRenderer>(engine::Material::Create(engine::Color::White()));
    auto* running = moving->AddComponent<AnimatedTexture>();
    running->fps = 10.0f;
    running->frames = flip->frames;
    Frame(0.01f);
    EXPECT_EQ(movingRenderer->sharedMaterial()->mainTexture(), flip->frames[0]);
    // At 10 frames per second a texture lasts 0.1 s. With the first 0.01 s the total is about 0.11
    // s, past the first change and well before the second.
    Run(0.1f, 0.01f);
    EXPECT_EQ(movingRenderer->sharedMaterial()->mainTexture(), flip->frames[1]);
}

TEST_F(SmallVisualsTest, RandomSpriteWithMissingListsChangesNothing) {
    auto* go = engine::GameObject::Create("Weapon");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* none = go->AddComponent<RandomSprite>();
    none->_spriteRenderer = renderer;
    auto* other = engine::GameObject::Create("Other");
    auto* otherRenderer = other->AddComponent<engine::SpriteRenderer>();
    auto* shortBloody = other->AddComponent<RandomSprite>();
    shortBloody->_spriteRenderer = otherRenderer;
    shortBloody->_sprites = Sprites(3);
    // Three clean sprites but no bloody ones: whichever index was picked has no counterpart, so
    // the clean sprite must stay.
    shortBloody->_spritesBloody = {};
    Frame();
    none->SetBloody();
    EXPECT_EQ(renderer->sprite, nullptr);
    const auto clean = otherRenderer->sprite;
    ASSERT_NE(clean, nullptr);
    shortBloody->SetBloody();
    EXPECT_EQ(otherRenderer->sprite, clean);
    shortBloody->_spritesBloody = Sprites(3);
    // Called by name this time. The bloody sprite takes the index already picked for the clean
    // one, so clean 2 turns into bloody 2.
    EXPECT_TRUE(shortBloody->CallMethod("SetBloody"));
    EXPECT_EQ(otherRenderer->sprite,
              shortBloody->_spritesBloody[static_cast<size_t>(shortBloody->selectedIndex)]);
}

TEST_F(SmallVisualsTest, BillboardFacesTheCameraAndKeepsItsTurnOnTopOfIt) {
    auto* cam = engine::GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().set_position({0, 0, -10});
    auto* sign = engine::GameObject::Create("Sign");
    sign->AddComponent<BillboardA>();
    Frame();
    // The sign is at the origin and the camera at z -10, so facing the camera means a forward z of
    // -1.
    EXPECT_NEAR(sign->transform().forward().z, -1.0f, 1e-4f);
    // Now the sign sits exactly on the camera and the direction between them has no length.
    // Normalising it would give NaN, so the sign has to keep its earlier facing.
    sign->transform().set_position({0, 0, -10});
    Frame();
    const engine::Quaternion q = sign->transform().rotation();
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    EXPECT_NEAR(sign->transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(SmallVisualsTest, TimedShowAndHide) {
    auto* flash = engine::GameObject::Create("Flash");
    flash->AddComponent<DeactivateAfterTime>();
    // Repeated rounds show that the timer starts afresh whenever the object is switched on again.
    for (int round = 0; round < 3; ++round) {
        flash->SetActive(true);
        // Still visible after 0.09 s and hidden by 0.12 s, which leaves a margin of a few steps
        // for rounding.
        Run(0.09f, 0.01f);
        EXPECT_TRUE(flash->activeSelf()) << round;
        Run(0.03f, 0.01f);
        EXPECT_FALSE(flash->activeSelf()) << round;
    }
    auto* later = engine::GameObject::Create("Later");
    auto* activate = engine::GameObject::Create("Activator")->AddComponent<ActivateAfterTime>();
    activate->_objectToActivate = later;
    Frame(0.01f);
    // Nothing in the test switched this object off; the activator hides it first and shows it when
    // its time is up.
    EXPECT_FALSE(later->activeSelf());
    Run(0.06f, 0.01f);
    EXPECT_TRUE(later->activeSelf());
}

TEST_F(SmallVisualsTest, CountersAndTurnsStayFiniteWhenPaused) {
    auto* go = engine::GameObject::Create("Counter");
    go->AddComponent<engine::RectTransform>();
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<FPSCounter>()->_textFps = text;
    Run(2.0f, 1.0f / 50.0f);
    EXPECT_EQ(text->text(), "50");
    auto* fresh = engine::GameObject::Create("Paused counter");
    fresh->AddComponent<engine::RectTransform>();
    auto* freshText = fresh->AddComponent<engine::Text>();
    freshText->set_text("-");
    fresh->AddComponent<FPSCounter>()->_textFps = freshText;
    // Frames of zero length add no time, so a rate worked out from them would divide by zero. The
    // text must stay as it was.
    for (int i = 0; i < 10; ++i)
        Frame(0.0f);
    EXPECT_EQ(freshText->text(), "-");

    // The turn is random, so a hundred objects are tried instead of one.
    for (int i = 0; i < 100; ++i) {
        auto* turned = engine::GameObject::Create("Turned");
        turned->AddComponent<RotateOnStart>();
        Frame();
        const float y = turned->transform().localEulerAngles().y;
        EXPECT_TRUE(std::isfinite(y));
        // Adding 360 first brings a negative angle into range: -90 becomes 270. The result then
        // has to be a whole number of degrees.
        const float degrees = std::fmod(y + 360.0f, 360.0f);
        EXPECT_NEAR(degrees, std::round(degrees), 0.01f);
    }
}

} // namespace
} // namespace pinfolk::test
