/*
 * Moves the rocket each frame and then tests, in this order, for low height, an obstacle ahead and
 * its age. The first two end in Explode; old age removes the rocket without a blast or damage. The
 * exploded flag is shared by both endings and keeps a finished rocket from acting again.
 */
#include "battle/FPSRocket.h"

#include "battle/BlastDamage.h"
#include "battle/GameSounds.h"
#include "battle/ProjectileStats.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace pinfolk {

void FPSRocket::Start() {
    ++ProjectileStats::rockets;
}

void FPSRocket::Update() {
    if (exploded) return;
    const float dt = engine::Time::deltaTime();
    age += dt;
    engine::Transform& self = transform();
    self.set_position(self.position() + self.forward() * (kSpeed * dt));
    if (self.position().y < kBlastHeight) {
        Explode();
        return;
    }
    engine::RaycastHit hit;
    // The ray starts at the position just reached. At 60 frames per second a step is about 0.28
    // units, well within the 1-unit ray.
    if (engine::Physics::Raycast(self.position(), self.forward(), hit, kLookAhead,
                                 engine::Physics::kDefaultRaycastLayers,
                                 engine::QueryTriggerInteraction::Ignore) &&
        hit.collider && &hit.collider->gameObject() != &gameObject()) {
        Explode();
        return;
    }
    if (age > kLifetime) {
        exploded = true;
        engine::Destroy(&gameObject());
    }
}

void FPSRocket::Explode() {
    if (exploded) return;
    exploded = true;
    const engine::Vector3 at = transform().position();
    TemplateSpawner::Spawn("Game/Explosion 2", at);
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlayExplosion();
    HurtEnemiesAround(at, kBlastRadius);
    engine::Destroy(&gameObject());
}

} // namespace pinfolk
