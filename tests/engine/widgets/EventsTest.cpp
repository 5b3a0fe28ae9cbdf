/*
 * Drives the widgets with simulated mouse and finger input and checks who receives it and what
 * changes as a result. A test builds a small canvas from the fixture's helpers, feeds in positions
 * through Click, Press, Move, Release or Frame, and then reads callbacks, tints and values.
 * Positions count from the bottom left of a 1280 by 720 canvas, except UiScreenCentre, which
 * answers from the top left. Canvases and widgets live in a shared World, so tests that loop over
 * cases reset it before building the next scene.
 */
#include "WidgetsFixture.h"

#include <string>
#include <vector>

#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Joystick.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"

namespace engine::widgets_test {
namespace {

class EventsTest : public WidgetsTest {};

// Writes every pointer event it receives, by object name.
class Recorder final : public Behaviour,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
  public:
    // The list is borrowed, so it must outlive the events. Several recorders share one list, which
    // is how the order of events across objects can be checked.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { log_->push_back("enter " + name()); }
    void OnPointerExit(PointerEventData&) override { log_->push_back("exit " + name()); }
    void OnPointerDown(PointerEventData&) override { log_->push_back("down " + name()); }
    void OnPointerUp(PointerEventData&) override { log_->push_back("up " + name()); }
    void OnPointerClick(PointerEventData&) override { log_->push_back("click " + name()); }

  private:
    std::vector<std::string>* log_;
};

TEST_F(EventsTest, AClickOnOverlappingButtonsReachesOnlyTheTopOne) {
    struct Case {
        const char* what;
        int lowerOrder, upperOrder; // sorting orders of the canvases holding the first and second button
        bool sameCanvas;
        int expectFirst, expectSecond;
    };
    const Case cases[] = {
        {"later sibling on top", 0, 0, true, 0, 1},
        {"higher sorting order on top", 5, 0, false, 1, 0},
        {"equal orders: later canvas on top", 0, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the widgets of the previous case, which would otherwise still lie under the
        // click.
        World::Reset();
        int first = 0, second = 0;
        Canvas* a = MakeCanvas("A", c.lowerOrder);
        // With a shared canvas upperOrder plays no part, and the order of the siblings decides.
        Canvas* b = c.sameCanvas ? a : MakeCanvas("B", c.upperOrder);
        MakeButton("First", a->transform(), {100, 100}, {200, 100}, &first);
        MakeButton("Second", b->transform(), {150, 120}, {200, 100}, &second);
        // First covers x 100 to 300 and y 100 to 200, Second x 150 to 350 and y 120 to 220, so
        // this point lies in both.
        Click({200, 150});
        EXPECT_EQ(first, c.expectFirst);
        EXPECT_EQ(second, c.expectSecond);
    }
}

TEST_F(EventsTest, CanvasesThatComeAndGoKeepTheirOrder) {
    // Every order occurs twice, so both rules are tested: order 0 holds canvases 1 and 3, order 1
    // holds 2 and 5, order 2 holds 0 and 4.
    const int orders[] = {2, 0, 1, 0, 2, 1};
    std::vector<GameObject*> canvases;
    for (int k = 0; k < 6; ++k) {
        Canvas* c = MakeCanvas("C" + std::to_string(k), orders[k]);
        MakeImage("I" + std::to_string(k), c->transform(), {0, 0}, {10, 10});
        canvases.push_back(&c->gameObject());
    }
    auto drawn = [] {
        // No frame passes in this test, so the elements are collected by hand before they are
        // listed.
        EventSystem::current()->Collect();
        std::string out;
        for (const auto& e : EventSystem::current()->elements())
            out += e.graphic->name() + " ";
        return out;
    };
    // By sorting order, then the order they were enabled in.
    EXPECT_EQ(drawn(), "I1 I3 I2 I5 I0 I4 ");
    canvases[3]->SetActive(false);
    EXPECT_EQ(drawn(), "I1 I2 I5 I0 I4 ");
    canvases[0]->SetActive(false);
    canvases[3]->SetActive(true); // enabled last: above the other of its order
    EXPECT_EQ(drawn(), "I1 I3 I2 I5 I4 ");
    canvases[5]->SetActive(false); // after a re-sort: exactly this one leaves
    canvases[1]->SetActive(false);
    EXPECT_EQ(drawn(), "I3 I2 I4 ");
}

TEST_F(EventsTest, ButtonsThatCannotBeUsedTakeTheClickAndDoNothing) {
    enum class Block { NotInteractable, GroupNotInteractable, Disabled };
    for (Block block : {Block::NotInteractable, Block::GroupNotInteractable, Block::Disabled}) {
        SCOPED_TRACE(static_cast<int>(block));
        World::Reset();
        int below = 0, top = 0;
        Canvas* canvas = MakeCanvas();
        MakeButton("Below", canvas->transform(), {100, 100}, {200, 100}, &below);
        GameObject* group = GameObject::Create("Group", &canvas->transform());
        // The group starts at the canvas corner and fills it, so Top, placed with the same numbers
        // as Below, covers it exactly.
        Place(group, {0, 0}, {1280, 720});
        Button* b = MakeButton("Top", group->transform(), {100, 100}, {200, 100}, &top);
        if (block == Block::NotInteractable) b->set_interactable(false);
        // Set on the parent, not on the button: the button has to take the state over from its
        // group.
        if (block == Block::GroupNotInteractable) group->AddComponent<CanvasGroup>()->interactable = false;
        // Switches off the button component alone. Its image stays, and goes on stopping the
        // click.
        if (block == Block::Disabled) b->set_enabled(false);
        Click({150, 150});
        EXPECT_EQ(top, 0);
        EXPECT_EQ(below, 0) << "the top graphic still stops the click";
        // The disabled tint is expected where the button still runs but may not be used, not where
        // the component itself is switched off.
        if (block != Block::Disabled) {
            EXPECT_EQ(b->targetGraphic()->tint(), b->colors().disabledColor);
        }
    }
}

TEST_F(EventsTest, ButtonTintFollowsThePointer) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Play", &canvas->transform());
    Button* button = go->AddComponent<Button>(); // before its image: the image still becomes its target
    Image* face = go->AddComponent<Image>();
    Place(go, {100, 100}, {100, 50});
    ASSERT_EQ(button->targetGraphic(), face);
    const ColorBlock& c = button->colors();
    EXPECT_EQ(face->tint(), c.normalColor);
    Move({120, 120});
    EXPECT_EQ(face->tint(), c.highlightedColor);
    Press({120, 120});
    EXPECT_EQ(face->tint(), c.pressedColor);
    Move({400, 400}); // held and dragged off: no longer shown pressed
    EXPECT_EQ(face->tint(), c.normalColor);
    Release({400, 400});
    // The pointer was released away from the button, so the colour checked next comes from the
    // change of state and not from hovering.
    button->set_interactable(false);
    EXPECT_EQ(face->tint(), c.disabledColor);
    EXPECT_EQ(face->color(), Color::White()) << "the tint leaves the image's own colour alone";
}

TEST_F(EventsTest, RaysPassThroughWhatDoesNotTakeThem) {
    enum class Pass { NoRaycastTarget, GroupDoesNotBlock, Inactive };
    for (Pass pass : {Pass::NoRaycastTarget, Pass::GroupDoesNotBlock, Pass::Inactive}) {
        SCOPED_TRACE(static_cast<int>(pass));
        World::Reset();
        int below = 0;
        Canvas* canvas = MakeCanvas();
        MakeButton("Below", canvas->transform(), {100, 100}, {200, 100}, &below);
        // Created last and as large as the canvas, so it lies above the button and would take the
        // click if rays did not pass through it.
        Image* cover = MakeImage("Cover", canvas->transform(), {0, 0}, {1280, 720});
        if (pass == Pass::NoRaycastTarget) cover->set_raycastTarget(false);
        // The group sits on the cover itself, so its setting concerns the cover and not the button
        // below.
        if (pass == Pass::GroupDoesNotBlock)
            cover->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
        if (pass == Pass::Inactive) cover->gameObject().SetActive(false);
        Click({150, 150});
        EXPECT_EQ(below, 1);
    }
}

TEST_F(EventsTest, PointerOverUserInterface) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Panel", canvas->transform(), {100, 100}, {200, 100});
    Image* hint = MakeImage("Hint", canvas->transform(), {500, 100}, {200, 100});
    // Still visible, but the pointer at 600,150 inside it must count as being over nothing.
    hint->set_raycastTarget(false);
    struct Case {
        Vector2 at;
        bool over;
    };
    // The panel spans x 100 to 300. 299 is inside and 300 is not, so the far edge does not belong
    // to it.
    for (const Case& c : {Case{{150, 150}, true}, Case{{299, 199}, true}, Case{{300, 150}, false},
                          Case{{600, 150}, false}, Case{{900, 500}, false}}) {
        Move(c.at);
        EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(), c.over) << c.at.x << "," << c.at.y;
    }
    // A Update reading it in the frame of the press sees this frame's position.
    Press({150, 150});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(PointerEventData::kMouse));
}

TEST_F(EventsTest, PointerEventsInOrderAndOnlyOverTheSameHandlerAClick) {
    std::vector<std::string> log;
    Canvas* canvas = MakeCanvas();
    Image* a = MakeImage("A", canvas->transform(), {100, 100}, {100, 100});
    a->gameObject().AddComponent<Recorder>(&log);
    Image* b = MakeImage("B", canvas->transform(), {300, 100}, {100, 100});
    b->gameObject().AddComponent<Recorder>(&log);
    // Events bubble up to the nearest handler: the label has none of its own.
    Image* label = MakeImage("Label", a->transform(), {0, 0}, {50, 50});
    (void)label;

    // This point is on the label, which fills A's lower left 50 by 50, yet the events are recorded
    // under A's name.
    Move({120, 120});
    Press({120, 120});
    // The release is past the label's edge but still on A. Press and release lead to the same
    // handler, so it is a click.
    Release({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "up A", "click A"}));
    log.clear();
    Press({150, 150});
    Release({350, 150}); // released over another handler: up, no click
    // Exit and enter come before the up, since the pointer's new position is handled first. The up
    // goes to A, which took the press, and not to B under the pointer.
    EXPECT_EQ(log, (std::vector<std::string>{"down A", "exit A", "enter B", "up A"}));
}

TEST_F(EventsTest, TouchesAreTheirOwnPointers) {
    int left = 0, right = 0;
    Canvas* canvas = MakeCanvas();
    MakeButton("Left", canvas->transform(), {0, 0}, {200, 200}, &left);
    MakeButton("Right", canvas->transform(), {1000, 0}, {200, 200}, &right);
    // Both fingers go down within one frame, so neither press may take the place of the other.
    Frame([](InputSystem& in) {
        in.FingerDown(1, Window({100, 100}));
        in.FingerDown(2, Window({1100, 100}));
    });
    // Fingers 1 and 2 of the input are asked for here as pointers 0 and 1.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    Frame([](InputSystem& in) {
        in.FingerUp(1, Window({100, 100}));
        in.FingerUp(2, Window({1100, 100}));
    });
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    // One more frame after the lift, the pointers no longer count as being over anything.
    Frame();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(1));
}

TEST_F(EventsTest, SliderFollowsTheDrag) {
    Canvas* canvas = MakeCanvas();
    Image* bg = MakeImage("Slider", canvas->transform(), {100, 100}, {400, 40});
    Slider* slider = bg->gameObject().AddComponent<Slider>();
    GameObject* fill = GameObject::Create("Fill", &bg->transform());
    RectTransform& fillRt = EnsureRectTransform(*fill);
    // Starts with no width: both anchors are at x 0. The slider widens it by moving anchorMax,
    // which is (1, 1) at the full value.
    fillRt.Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->set_fillRect(&fillRt);
    slider->set_minValue(10);
    slider->set_maxValue(20);
    std::vector<float> seen;
    // Added after the range is set, so the list holds changes made by the pointer and none from
    // the setup.
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The slider spans x 100 to 500, so 200 is (200 - 100) / 400 = 0.25 of the way, and 10 + 0.25
    // * 10 gives 12.5.
    Press({200, 120}); // a quarter of the way
    EXPECT_NEAR(slider->value(), 12.5f, 1e-3f);
    Frame([](InputSystem& in) { in.PointerMove(Window({400, 120})); });
    EXPECT_NEAR(slider->value(), 17.5f, 1e-3f);
    Frame([](InputSystem& in) { in.PointerMove(Window({900, 300})); }); // past the end, off the slider
    EXPECT_NEAR(slider->value(), 20.0f, 1e-3f);
    Release({900, 300});
    Move({150, 120}); // no longer held
    EXPECT_NEAR(slider->value(), 20.0f, 1e-3f);
    // Three changes, three calls: neither the release at the end of the range nor the later move
    // without a press reports anything.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 17.5f, 20.0f}));
    EXPECT_EQ(fillRt.anchorMax(), Vector2(1, 1));

    slider->set_wholeNumbers(true);
    Press({217, 120}); // 12.925 rounds to 13
    EXPECT_EQ(slider->value(), 13.0f);
    // 99 is brought down to the maximum 20. The listener is not told, so its last value remains
    // 13.
    slider->SetValueWithoutNotify(99);
    EXPECT_EQ(slider->value(), 20.0f);
    EXPECT_EQ(seen.back(), 13.0f);
}

TEST_F(EventsTest, ToggleFlipsAndShowsItsMark) {
    Canvas* canvas = MakeCanvas();
    Image* box = MakeImage("Toggle", canvas->transform(), {100, 100}, {40, 40});
    Toggle* toggle = box->gameObject().AddComponent<Toggle>();
    Image* mark = MakeImage("Checkmark", box->transform(), {5, 5}, {30, 30});
    toggle->set_graphic(mark);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(toggle->isOn());
    Click({120, 120});
    EXPECT_FALSE(toggle->isOn());
    // The mark is hidden by fading it out, so its alpha is checked and not whether its object is
    // active.
    EXPECT_EQ(mark->fadeAlpha(), 0.0f);
    Click({120, 120});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(mark->fadeAlpha(), 1.0f);
    // Neither this silent change nor the click on the blocked toggle may reach the listener, so
    // the list ends with the two earlier clicks.
    toggle->SetIsOnWithoutNotify(false);
    toggle->set_interactable(false);
    Click({120, 120});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(EventsTest, DropdownOpensPicksAndCloses) {
    Canvas* canvas = MakeCanvas();
    Image* face = MakeImage("Dropdown", canvas->transform(), {100, 500}, {200, 30});
    Dropdown* dd = face->gameObject().AddComponent<Dropdown>();
    GameObject* caption = GameObject::Create("Label", &face->transform());
    Text* captionText = caption->AddComponent<Text>();
    EnsureRectTransform(*caption).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Keeps the label, which is stretched over the whole control, from being the target of the
    // clicks meant for the dropdown.
    captionText->set_raycastTarget(false);
    dd->set_captionText(captionText);
    dd->AddOptions({"Low", "Medium", "High"});
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_EQ(captionText->text(), "Low");

    Click({150, 515});
    ASSERT_TRUE(dd->IsExpanded());
    std::vector<GameObject*> items = dd->ListItems();
    ASSERT_EQ(items.size(), 3u);
    Frame(); // the list's elements take part from the next frame
    std::optional<Vector2> at = UiScreenCentre(items[2]->name());
    ASSERT_TRUE(at);
    // Items hang below the control, one control height each.
    EXPECT_NEAR(at->y, 720.0f - (500 - 2.5f * 30), 0.01f);
    // Turns the top-left answer back into the bottom-left position that Click takes. The third
    // item's centre is 500 - 2.5 * 30 = 425 from the bottom, reported as 295 from the top, and 720
    // - 295 gives 425 again.
    Vector2 bottomLeft(at->x, 720.0f - at->y);
    Click(bottomLeft);
    Frame();
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(captionText->text(), "High");
    EXPECT_FALSE(dd->IsExpanded());

    // A click outside the open list closes it without a change.
    Click({150, 515});
    ASSERT_TRUE(dd->IsExpanded());
    Click({900, 100});
    Frame();
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    // One call for the pick of index 2, and none for opening the list or for closing it by a click
    // elsewhere.
    EXPECT_EQ(seen, (std::vector<int>{2}));

    // Three options end at index 2, so 7 becomes 2.
    dd->set_value(7); // kept within the options
    EXPECT_EQ(dd->value(), 2);
}

TEST_F(EventsTest, UiScreenCentreIsTopLeftAndSkipsInactive) {
    Canvas* canvas = MakeCanvas();
    Image* a = MakeImage("Play", canvas->transform(), {100, 600}, {200, 100});
    // The image spans x 100 to 300 and y 600 to 700 from the bottom. Its centre is (200, 650),
    // which is 70 from the top.
    std::optional<Vector2> c = UiScreenCentre("Play");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, 200, 0.01f);
    EXPECT_NEAR(c->y, 720 - 650, 0.01f);
    a->gameObject().SetActive(false);
    // An inactive object gives the same empty answer as a name that does not exist, so callers
    // cannot tell the two apart.
    EXPECT_FALSE(UiScreenCentre("Play"));
    EXPECT_FALSE(UiScreenCentre("Nothing"));
}

} // namespace
} // namespace engine::widgets_test

namespace engine::widgets_test {
namespace {

class JoystickTest : public WidgetsTest {};

TEST_F(JoystickTest, TheStickFollowsTheDragWithinItsRangeAndSpringsBackOnRelease) {
    Canvas* canvas = MakeCanvas();
    // The base spans 100 to 300 both ways, so its centre is (200, 200) and a full deflection is
    // 100 units.
    Image* base = MakeImage("Joystick", canvas->transform(), {100, 100}, {200, 200});
    auto* stick = base->gameObject().AddComponent<Joystick>();
    GameObject* knob = GameObject::Create("Handle", &base->transform());
    RectTransform& knobRt = EnsureRectTransform(*knob);
    // Anchored to the middle of the base, so the knob's anchoredPosition is its offset from the
    // centre and (0, 0) means at rest.
    knobRt.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    stick->set_handleRect(&knobRt);
    stick->set_deadZone(0.1f);

    // 5 of 100 units is 0.05, below the dead zone of 0.1, so the value stays zero although the
    // stick counts as pressed.
    Press({205, 200}); // inside the dead zone
    EXPECT_TRUE(stick->pressed());
    EXPECT_EQ(stick->value(), Vector2(0, 0));
    // 50 of 100 units gives 0.5. Outside the dead zone the value is the plain share of the range,
    // with nothing taken off for the zone.
    Frame([](InputSystem& in) { in.PointerMove(Window({250, 200})); });
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-3f);
    EXPECT_NEAR(stick->value().y, 0.0f, 1e-3f);
    // 400 units above the centre would be 4, but the value stops at 1 and the knob at 100 units,
    // while the drag goes on outside the base.
    Frame([](InputSystem& in) { in.PointerMove(Window({200, 600})); }); // far past the top: full up
    EXPECT_NEAR(stick->value().y, 1.0f, 1e-3f);
    EXPECT_NEAR(knobRt.anchoredPosition().y, 100.0f, 1e-2f);
    Release({200, 600});
    EXPECT_FALSE(stick->pressed());
    EXPECT_EQ(stick->value(), Vector2(0, 0));
    EXPECT_EQ(knobRt.anchoredPosition(), Vector2(0, 0));

    // A finger works the same.
    Frame([](InputSystem& in) { in.FingerDown(3, Window({200, 150})); });
    // 50 units below the centre gives -0.5, so down is negative.
    EXPECT_NEAR(stick->value().y, -0.5f, 1e-3f);
    Frame([](InputSystem& in) { in.FingerUp(3, Window({200, 150})); });
    EXPECT_EQ(stick->value(), Vector2(0, 0));
}

} // namespace
} // namespace engine::widgets_test
