#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace pinfolk {

// Creates top-level scene objects from templates stored under resource paths ("Game/Explosion").
class TemplateSpawner {
  public:
    TemplateSpawner() = delete;

    // None, with the loader's logged line, when nothing is stored under the path. Without a rotation
    // the instance gets none (identity), whatever the template's own.
    static engine::GameObject* Spawn(std::string_view path, const engine::Vector3& position);
    static engine::GameObject* Spawn(std::string_view path, const engine::Vector3& position,
                                     const engine::Quaternion& rotation);
};

} // namespace pinfolk
