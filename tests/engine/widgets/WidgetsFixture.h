/*
 * Gives the widget tests a headless world of 1280x720 with simulated pointer input. A test queues
 * a callback through Frame; during that frame's input phase the feeder hands the input system to
 * it, and the event system then reads the result. This depends on the order in which the systems
 * are registered, which SetUp arranges. The remaining helpers build canvases, images and buttons
 * at positions counted from the lower left.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"

namespace engine::widgets_test {

// Feeds the input system during the input phase, after it has started the frame and before the event
// system reads it.
class Feeder final : public System {
  public:
    std::function<void(InputSystem&)> next;
    void PollInput() override {
        if (next) {
            // The callback is moved out and cleared before it runs, so it fires for one frame
            // only. The explicit reset is needed because a moved-from std::function is not
            // guaranteed to be empty.
            auto f = std::move(next);
            next = nullptr;
            f(InputSystem::Get());
        }
    }
};

class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderOptions options;
        options.headless = true;
        InstallRender(options);
        Screen::SetResolution(1280, 720, false);
        World::Reset();
        InputSystem::Get().ResetState();
        // The size is looked up through Screen at each call, so tests may change the resolution
        // midway.
        InputSystem::Get().SetScreenSizeSource([] { return std::pair{Screen::width(), Screen::height()}; });
        InstallWidgets();
        // The feeder goes between the input system and the event system.
        World::Get().RemoveSystem(EventSystem::current());
        World::Get().AddSystem(&feeder_);
        World::Get().AddSystem(EventSystem::current());
    }
    void TearDown() override {
        // The world holds a plain pointer to this member, so it has to be withdrawn before the
        // fixture is destroyed.
        World::Get().RemoveSystem(&feeder_);
        World::Reset();
        InputSystem::Get().ResetState();
        DrawList2D::Get().Clear();
    }

    void Frame(std::function<void(InputSystem&)> input = nullptr) {
        // Without an argument this stores an empty function, and the frame runs with no new input.
        feeder_.next = std::move(input);
        World::Get().Frame(1.0f / 60.0f);
    }
    // Positions in window pixels, origin bottom-left (as Input reports them).
    static Vector2 Window(Vector2 bottomLeft) {
        // Flips y, because the injected pointer events count it from the top: (50, 650) becomes
        // (50, 70) at a height of 720.
        return {bottomLeft.x, static_cast<float>(Screen::height()) - bottomLeft.y};
    }
    void Move(Vector2 p) {
        Frame([p](InputSystem& in) { in.PointerMove(Window(p)); });
    }
    void Press(Vector2 p) {
        Frame([p](InputSystem& in) { in.PointerDown(0, Window(p)); });
    }
    void Release(Vector2 p) {
        Frame([p](InputSystem& in) { in.PointerUp(0, Window(p)); });
    }
    void Click(Vector2 p) {
        // Press and release go into separate frames, so the event system sees the button held
        // before it is let go.
        Press(p);
        Release(p);
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->set_sortingOrder(sortingOrder);
        return c;
    }
    // An element pinned to the lower-left corner of its parent, at `pos` (its lower-left) with `size`.
    static RectTransform& Place(GameObject* go, Vector2 pos, Vector2 size) {
        RectTransform& rt = EnsureRectTransform(*go);
        // With both anchors and the pivot at zero, the anchored position is the lower-left corner
        // itself.
        rt.Set({0, 0}, {0, 0}, {0, 0}, pos, size);
        return rt;
    }
    static Image* MakeImage(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, &parent);
        Image* img = go->AddComponent<Image>();
        Place(go, pos, size);
        return img;
    }
    static Button* MakeButton(const std::string& name, Transform& parent, Vector2 pos, Vector2 size,
                              int* clicks) {
        Image* img = MakeImage(name, parent, pos, size);
        Button* b = img->gameObject().AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must outlive any click on the button.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    Feeder feeder_;
};

} // namespace engine::widgets_test
