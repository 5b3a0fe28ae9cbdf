#pragma once
#include "engine/core/Component.h"

namespace pinfolk {

// Makes sure the scene has its music: takes the object named "Music" as its child, or spawns the
// template "Music/Music" there when there is none.
class CreateMusic : public engine::Behaviour {
  public:
    void Start() override;
};

} // namespace pinfolk
