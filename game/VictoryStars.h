#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace pinfolk {

// Shows one to all of the victory panel's stars, each count equally likely; they do not grade the battle.
class VictoryStars : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> _stars;

    void Start() override;
};

} // namespace pinfolk
