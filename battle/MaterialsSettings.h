#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace pinfolk {

// The army colour tables of the scene, by colour index; Materials and LightSaberSprites have the same
// length.
class MaterialsSettings : public engine::Behaviour {
  public:
    static inline MaterialsSettings* Instance = nullptr;

    std::vector<std::shared_ptr<engine::Material>> Materials;
    std::vector<std::shared_ptr<engine::Sprite>> LightSaberSprites;
    // For the unit buttons; nothing reads them yet.
    std::vector<engine::Color> ButtonCharacterMainColors;
    std::vector<engine::Color> ButtonCharacterSwordColors;

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace pinfolk
