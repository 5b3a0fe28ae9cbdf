#include "battle/UnitColors.h"

#include <string>

#include "battle/MaterialsSettings.h"
#include "engine/core/Log.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "model/GameModel.h"

namespace pinfolk {

void UnitColors::Start() {
    Invoke("ApplyColors", 0.01f);
}

const engine::MethodTable& UnitColors::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<UnitColors>({{"ApplyColors", &UnitColors::ApplyColors}});
    return table;
}

void UnitColors::ApplyColors() {
    const MaterialsSettings* settings = MaterialsSettings::Instance;
    if (!settings) return;
    const int index = IsEnemy ? GameModel::EnemyColor : GameModel::GetPlayerColor();
    if (index < 0 || index >= static_cast<int>(settings->Materials.size()) ||
        index >= static_cast<int>(settings->LightSaberSprites.size())) {
        engine::Log::Warning("UnitColors: colour index " + std::to_string(index) +
                             " is outside the colour tables");
        return;
    }
    const auto i = static_cast<size_t>(index);
    for (const auto& ref : _renderers)
        if (engine::RendererComponent* renderer = ref.Get())
            renderer->set_sharedMaterial(settings->Materials[i]);
    for (const auto& ref : _lazerSwordSpriteRenderers)
        if (engine::SpriteRenderer* sprite = ref.Get()) sprite->sprite = settings->LightSaberSprites[i];
}

} // namespace pinfolk
