#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/widgets/GUI.h"

namespace pinfolk {

// A developer panel previewing a model's animations: one screen button per clip of `go`'s legacy
// animation, ten in the first row and the rest in the second, up to eighteen; a pressed button loops its
// clip.
class buttons : public engine::Behaviour, public engine::IOnGUI {
  public:
    // Pixels.
    static constexpr float kWidth = 100.0f;
    static constexpr float kHeight = 60.0f;
    static constexpr float kStep = 110.0f;
    static constexpr float kLeft = 20.0f;
    static constexpr float kFirstRowY = 20.0f;
    static constexpr float kSecondRowY = 120.0f;
    static constexpr int32_t kFirstRow = 10;
    static constexpr int32_t kMaxButtons = 18;

    engine::Ref<engine::GameObject> go;
    std::vector<std::string> clipNames;
    int32_t buttonCount = 0;

    void Start() override;
    void OnGUI() override;

    // Where the button of clip `index` is drawn.
    static engine::Rect ButtonRect(int32_t index);
    // What a press of the button of clip `index` does.
    void Press(int32_t index);
};

} // namespace pinfolk
