#pragma once
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Signal.h"

namespace engine {

// An on/off switch: a click flips isOn; `graphic` (the check mark) is shown only while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const;
    void set_graphic(Graphic* g);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& e) override;

  private:
    void ShowGraphic();
    bool isOn_ = true;
    Graphic* graphic_ = nullptr;
    HandleId graphicId_;
};

} // namespace engine
