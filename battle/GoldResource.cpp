/*
 * Manages the battlefield's gold from scattering to exhaustion, plus the fill of a miner's bucket.
 * GoldField spawns piles, each of which lists itself in GameModel::GoldResources when it starts.
 * Digging through CollectResource and clearing through RemoveCloseGold both end in DestroyGold,
 * which takes the pile off that shared list.
 */
#include "battle/GoldResource.h"

#include <algorithm>
#include <vector>

#include "battle/TemplateSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "model/GameModel.h"

namespace pinfolk {

void GoldResource::Start() {
    GameModel::GoldResources.emplace_back(this);
    _resourceRemaining = engine::Random::Range(0.0f, 1.0f) + 0.3f;
    UpdateScale();
}

void GoldResource::OnDestroy() {
    // A pile destroyed by other means (a scene change, a test) must not stay listed.
    auto& list = GameModel::GoldResources;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Ref<GoldResource>& r) { return r.Id() == Handle(); }),
               list.end());
}

void GoldResource::UpdateScale() {
    engine::Transform* container = _container.Get();
    if (!container) return;
    // Clamped because a pile may start with up to 1.3: it keeps its full size until the excess is
    // dug away. With the default scales, 0.5 left gives 0.3 + 0.7 * 0.5 = 0.65.
    const float t = std::clamp(_resourceRemaining, 0.0f, 1.0f);
    const float s = _minScale + (_maxScale - _minScale) * t;
    container->set_localScale({s, s, s});
}

void GoldResource::CollectResource() {
    if (usedUp_) return;
    // One miner takes about 130 s to empty a pile of 1.3; several miners in the same frame each
    // take their share.
    _resourceRemaining -= engine::Time::deltaTime() * kDigRate;
    UpdateScale();
    if (_resourceRemaining < 0.0f) DestroyGold();
}

void GoldResource::DestroyGold() {
    if (usedUp_) return;
    usedUp_ = true;
    // Called directly so that the pile leaves the list at once; a later call by the engine finds
    // nothing left to erase.
    OnDestroy();
    if (!gameObject().IsBeingDestroyed()) engine::Destroy(&gameObject());
}

void GoldField::Start() {
    const engine::Vector3 centre = transform().position();
    for (int i = 0; i < kPiles; ++i) {
        const float dx = engine::Random::Range(-spawnRadius, spawnRadius);
        const float dz = engine::Random::Range(-spawnRadius, spawnRadius);
        engine::GameObject* pile =
            TemplateSpawner::Spawn(GoldResource::kTemplatePath, centre + engine::Vector3(dx, 0.0f, dz));
        const int degrees = engine::Random::Range(0, 360);
        if (pile) pile->transform().Rotate({0.0f, static_cast<float>(degrees), 0.0f});
    }
}

void RemoveCloseGold::Start() {
    const engine::Vector3 own = transform().position();
    // Each destruction unlists its pile, so the walk runs over a copy.
    const std::vector<engine::Ref<GoldResource>> piles = GameModel::GoldResources;
    // Sees only piles that are already listed, that is, those whose own Start has run.
    for (const auto& ref : piles)
        if (GoldResource* pile = ref.Get())
            if (engine::math::Distance(pile->transform().position(), own) < _goldDist) pile->DestroyGold();
}

void ResourceBucketVisuals::SetFillPercent(float p) {
    engine::Transform* fill = _fill.Get();
    if (!fill) return;
    p = std::clamp(p, 0.0f, 1.0f);
    // Position and scale move together: p = 0.5 puts both halfway between the empty and full
    // values.
    fill->set_localPosition(_posEmpty + (_posFull - _posEmpty) * p);
    fill->set_localScale(_scaleEmpty + (_scaleFull - _scaleEmpty) * p);
}

} // namespace pinfolk
