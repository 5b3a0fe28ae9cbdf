#pragma once
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Signal.h"

namespace engine {

// A push button: onClick runs when it is clicked while usable.
class Button final : public Selectable, public IPointerClickHandler {
  public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

} // namespace engine
