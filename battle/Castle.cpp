/*
 * Keeps a castle piece in its side's list while enabled, queues blows against it and brings it
 * down once its lives run out. Update does the checking, so a blow never fells the piece inside
 * TakeDamage.
 */
#include "battle/Castle.h"

#include "battle/Damage.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"

namespace pinfolk {

void Castle::OnEnable() {
    // The flow sums the pieces of each side every frame: they list themselves instead of being searched.
    listedIn_ = tag() == "Player Castle"  ? &GameModel::PlayerCastlePieces
                : tag() == "Enemy Castle" ? &GameModel::EnemyCastlePieces
                                          : nullptr;
    if (listedIn_) listedIn_->push_back(this);
}

void Castle::OnDisable() {
    if (!listedIn_) return;
    // Dead handles are swept out along with this piece. The remembered list is used, so a later
    // change of tag cannot leave the piece listed.
    std::erase_if(*listedIn_,
                  [this](const engine::Ref<Castle>& piece) { return !piece || piece.Get() == this; });
    listedIn_ = nullptr;
}

void Castle::TakeDamage(const Character* /*attacker*/, float amount) {
    Damage::Queue(*this, amount);
}

void Castle::Update() {
    if (lives > 0.0f) return;
    lives = 0.0f;
    Fall();
}

void Castle::Fall() {
    engine::Transform& t = transform();
    const engine::Vector3 at = t.position();
    if (fracture) {
        // The gate's broken parts are modelled upright in the world.
        const bool unrotated = name() == "Castle gate" || name() == "1";
        // Other pieces keep only their turn about the vertical axis; any tilt is dropped.
        const engine::Quaternion rotation =
            unrotated ? engine::Quaternion(1, 0, 0, 0) : engine::math::Euler(0.0f, t.eulerAngles().y, 0.0f);
        engine::Instantiate(fracture, at, rotation);
    }
    TemplateSpawner::Spawn("Game/Explosion", at + engine::Vector3(0.0f, 3.0f, 0.0f));
    // Both the flag and the tag are needed.
    if (_victoryOnDestroy && CompareTag("Enemy Castle")) BattleOutcome::victory = true;
    engine::Destroy(&gameObject());
}

} // namespace pinfolk
