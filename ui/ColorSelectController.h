#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "model/GameEvents.h"

namespace pinfolk {

// The colour screen before the first battle: the player picks the own army's colour on a swatch, and Next
// goes on to the battle. Once Next was pressed, the screen passes on to the battle at once.
class ColorSelectController : public engine::Behaviour {
  public:
    static constexpr const char* kNextScene = "Game";
    static inline ColorSelectController* Instance = nullptr;
    // Raised after every choice; units and swatches follow it.
    static inline engine::Event& OnColorSelected = GameEvents::ColorSelected;

    int32_t SelectedColor = 0;
    // Shown while the battle loads.
    engine::Ref<engine::GameObject> _loadingUI;

    void Start() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

    // Selects and stores the colour, then tells units and swatches.
    void OnSelectColor(int32_t index);
    // Stores that the colour was chosen, then loads the battle.
    void OnButtonNext();
    void OnColorSelectedInvoke();
};

// One swatch of the colour screen; its frame shows while its colour is the selected one.
class ColorSelectButton : public engine::Behaviour {
  public:
    int32_t _index = 0;
    engine::Ref<engine::GameObject> _selectGraphic;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    const engine::MethodTable& Methods() const override;

    void OnPress();
    void RefreshSelection();
};

} // namespace pinfolk
