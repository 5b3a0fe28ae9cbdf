/*
 * Chooses a colour index for the unit's side and puts that entry of the scene's tables on its
 * renderers and sword sprites. ApplyColors does the work and is reached in two ways: by a delayed
 * call after Start, and by the ColorSelected event while the component is enabled. The index
 * functions depend on the table size alone and on GameModel, so units of one side agree on their
 * colour.
 */
#include "battle/UnitColors.h"

#include <string>

#include "battle/MaterialsSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "model/GameEvents.h"
#include "model/GameModel.h"

namespace pinfolk {

void UnitColors::OnEnable() {
    GameEvents::ColorSelected.Subscribe(this, &UnitColors::ApplyColors);
}

void UnitColors::OnDisable() {
    // Mirrors OnEnable with the same object and method, so a disabled unit is no longer repainted
    // by the event.
    GameEvents::ColorSelected.Unsubscribe(this, &UnitColors::ApplyColors);
}

void UnitColors::Start() {
    Invoke("ApplyColors", 0.01f);
}

const engine::MethodTable& UnitColors::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<UnitColors>({{"ApplyColors", &UnitColors::ApplyColors}});
    return table;
}

int UnitColors::PlayerColorIndex(int count) {
    const int stored = GameModel::GetPlayerColor();
    if (stored >= 0 && stored < count) return stored;
    // Shared by all units, so an army reading the same bad value logs it once; a different bad
    // value is logged again.
    static int warnedFor = -1;
    if (warnedFor != stored) {
        engine::Log::Warning("UnitColors: stored " + std::string(GameModel::Keys::PlayerColor) + " " +
                             std::to_string(stored) + " is outside the " + std::to_string(count) +
                             " army colours; colour 0 is worn");
        warnedFor = stored;
    }
    return 0;
}

int UnitColors::EnemyColorIndex(int count) {
    if (count <= 0) return 0;
    int enemy = GameModel::EnemyColor;
    // The repair comes before the comparison, so a repaired 0 can still give way: with 3 colours,
    // enemy 9 and player 0, the enemy wears 1.
    if (enemy < 0 || enemy >= count) enemy = 0;
    // The remainder wraps the last colour to the first: with 5 colours and both sides on 4, the
    // enemy wears 0. With a single colour both sides share it.
    if (count > 1 && enemy == PlayerColorIndex(count)) enemy = (enemy + 1) % count;
    return enemy;
}

void UnitColors::ApplyColors() {
    const MaterialsSettings* settings = MaterialsSettings::Instance;
    if (!settings) return;
    const int count = static_cast<int>(settings->Materials.size());
    // One index reads both tables below, so they must have equal lengths.
    if (count == 0 || settings->LightSaberSprites.size() != settings->Materials.size()) {
        engine::Log::Warning("UnitColors: the colour tables are empty or of different lengths");
        return;
    }
    const auto i = static_cast<size_t>(IsEnemy ? EnemyColorIndex(count) : PlayerColorIndex(count));
    engine::Log::Info(gameObject().name() + " wears colour " + std::to_string(i));
    for (const auto& ref : _renderers)
        if (engine::RendererComponent* renderer = ref.Get())
            renderer->set_sharedMaterial(settings->Materials[i]);
    for (const auto& ref : _lazerSwordSpriteRenderers)
        if (engine::SpriteRenderer* sprite = ref.Get()) sprite->sprite = settings->LightSaberSprites[i];
}

} // namespace pinfolk
