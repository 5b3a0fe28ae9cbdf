#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace pinfolk {

class Inertia;

// When the player taps any collider, hands the battle camera over to `_root`: the pan moves the root from
// then on, and the main camera becomes its child where it stands.
class MoveCamera : public engine::Behaviour {
  public:
    engine::Ref<Inertia> inertia;
    engine::Ref<engine::Transform> _root;
    // The last ray through the pointer and what it met.
    engine::Ray ray;
    engine::RaycastHit hit;

    void Update() override;
};

} // namespace pinfolk
