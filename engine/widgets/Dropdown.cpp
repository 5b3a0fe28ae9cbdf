/*
 * Keeps a list of options with one selected index, mirrors the selected text in a caption, and
 * builds the open list anew at each Show. The list and the blocker beneath it are children of the
 * root canvas, not of the control, and are held by handle; the dropdown counts as open while the
 * list's handle resolves. Picking a row sets the value and then hides the list, while a click on
 * the blocker only hides it.
 */
#include "engine/widgets/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

namespace engine {

namespace {

GameObject* Resolve(HandleId id) {
    return static_cast<GameObject*>(static_cast<Object*>(HandleTable::Resolve(id)));
}

RectTransform& MakeElement(const std::string& name, Transform& parent) {
    GameObject* go = GameObject::Create(name, &parent);
    return EnsureRectTransform(*go);
}

} // namespace

void Dropdown::set_options(std::vector<OptionData> options) {
    options_ = std::move(options);
    // An index past the new end moves to the last option without onValueChanged: value 4 with
    // three options becomes 2.
    value_ = ClampIndex(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

int Dropdown::ClampIndex(int index) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. The 0 returned is then no valid index, so readers check for emptiness first.
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::set_value(int index) {
    Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    index = ClampIndex(index);
    // Choosing the current option again raises no event.
    if (index == value_) return;
    value_ = index;
    RefreshShownValue();
    // Comes last, so listeners already see the new value and caption.
    if (notify) onValueChanged.Invoke(index);
}

Text* Dropdown::captionText() const {
    return Alive(captionId_) ? caption_ : nullptr;
}

void Dropdown::set_captionText(Text* t) {
    caption_ = t;
    captionId_ = t ? t->Handle() : HandleId{};
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText())
        t->set_text(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)].text);
}

bool Dropdown::IsExpanded() const {
    return Resolve(list_) != nullptr;
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> out;
    for (HandleId id : items_)
        if (GameObject* go = Resolve(id); go && !go->IsBeingDestroyed()) out.push_back(go);
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform& self = EnsureRectTransform(gameObject());
    Canvas* canvas = self.rootCanvas();
    if (!canvas) return;
    Transform& canvasT = canvas->transform();
    RectTransform& canvasRt = EnsureRectTransform(canvas->gameObject());
    Rect canvasRect = canvasRt.rect();

    // The control's corners in the canvas's own units.
    Vector3 world[4];
    self.GetWorldCorners(world);
    Vector3 lowLeft = canvasT.InverseTransformPoint(world[0]);
    Vector3 upRight = canvasT.InverseTransformPoint(world[2]);
    float width = upRight.x - lowLeft.x;
    // An itemHeight of zero or less gives rows as tall as the control.
    float rowHeight = itemHeight > 0 ? itemHeight : upRight.y - lowLeft.y;
    float listHeight = rowHeight * static_cast<float>(options_.size());

    // A full-canvas catcher under the list closes it on a click anywhere else.
    RectTransform& blocker = MakeElement("Blocker", canvasT);
    blocker.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Invisible, but it gives the pointer something to hit across the whole canvas.
    blocker.gameObject().AddComponent<Image>()->set_color(Color::Clear());
    Button* closer = blocker.gameObject().AddComponent<Button>();
    closer->set_transition(Selectable::Transition::None);
    // The blocker and rows live under the canvas and may outlast the dropdown, so their listeners
    // hold a Ref and do nothing once it gives null.
    Ref<Dropdown> self_ref(this);
    closer->onClick.AddListener([self_ref] {
        if (Dropdown* d = self_ref.Get()) d->Hide();
    });
    blocker_ = blocker.gameObject().Handle();

    // Below the control, or above it when the canvas ends first.
    bool below = lowLeft.y - listHeight >= canvasRect.yMin() || upRight.y + listHeight > canvasRect.yMax();
    Vector2 centre = canvasRect.center();
    RectTransform& list = MakeElement("Dropdown List", canvasT);
    // The list hangs from the control's lower edge or stands on its upper one. On a canvas from
    // -300 to 300, a control from -280 to -250 with a 90 unit list has no room below (-370) but
    // has above (-160), so the list starts at -250. When neither side fits, it goes below.
    Vector2 pivot = below ? Vector2(0, 1) : Vector2(0, 0);
    Vector2 at = below ? Vector2(lowLeft.x, lowLeft.y) : Vector2(lowLeft.x, upRight.y);
    // The anchors sit at the canvas centre, so the position is given relative to it.
    list.Set({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, at - centre, {width, listHeight});
    list.gameObject().AddComponent<Image>()->set_color(listColor);
    list_ = list.gameObject().Handle();

    items_.clear();
    for (size_t i = 0; i < options_.size(); ++i) {
        RectTransform& item =
            MakeElement("Item " + std::to_string(i) + ": " + options_[i].text, list.transform());
        // Rows span the list's width and are placed down from its top edge: at height 30, row 2
        // sits at -60.
        item.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -rowHeight * static_cast<float>(i)}, {0, rowHeight});
        Image* bg = item.gameObject().AddComponent<Image>();
        bg->set_color(static_cast<int>(i) == value_ ? Color(0.82f, 0.82f, 0.82f, 1) : listColor);
        Button* pick = item.gameObject().AddComponent<Button>();
        int index = static_cast<int>(i);
        pick->onClick.AddListener([self_ref, index] {
            if (Dropdown* d = self_ref.Get()) {
                d->set_value(index);
                d->Hide();
            }
        });
        RectTransform& label = MakeElement("Item Label", item.transform());
        // Being 20 narrower than the row and shifted right by 5 leaves margins of 15 on the left
        // and 5 on the right.
        label.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, 0});
        Text* text = label.gameObject().AddComponent<Text>();
        text->set_text(options_[i].text);
        text->set_fontSize(itemFontSize);
        text->set_alignment(TextAnchor::MiddleLeft);
        text->set_color(itemTextColor);
        // Leaves the pointer to the row behind the text, which carries the button.
        text->set_raycastTarget(false);
        items_.push_back(item.gameObject().Handle());
    }
}

void Dropdown::Hide() {
    if (GameObject* l = Resolve(list_)) Destroy(l);
    if (GameObject* b = Resolve(blocker_)) Destroy(b);
    // Clearing the handles makes IsExpanded false at once, and a second Hide finds nothing to
    // destroy.
    list_ = blocker_ = HandleId{};
    items_.clear();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list is not below this object, so disabling the control would otherwise leave it on
    // screen.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

} // namespace engine
