#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

class Graphic;

// The colours a control's target graphic takes in each state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f; // 1..5
};

// The base of controls: whether it can be used, and the tint of its target graphic by state (normal,
// pointer over it, pressed, not usable). A control is usable when it is interactable, enabled and no
// canvas group above it turns interaction off.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void set_interactable(bool v);
    Transition transition() const { return transition_; }
    void set_transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& c);
    // The graphic tinted by the transition; the Graphic on the same object unless set.
    Graphic* targetGraphic() const;
    void set_targetGraphic(Graphic* g);

    bool IsInteractable() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // ---- used by the widgets module ----
    // Whether the canvas groups above allow interaction; told every frame by the event system.
    void SetGroupsAllowInteraction(bool allowed);

  protected:
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void ApplyTint();

  private:
    bool interactable_ = true;
    bool groupsAllow_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Graphic* target_ = nullptr;
    HandleId targetId_;
};

} // namespace engine
