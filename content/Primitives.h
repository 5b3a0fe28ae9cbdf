#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
} // namespace engine

namespace pinfolk::primitives {

// One material per colour and lighting for the whole run, shared by everything drawn in it.
std::shared_ptr<engine::Material> Paint(const engine::Color& color, bool lit = true);

// A child drawing one primitive in the shared paint of `color`, placed, turned and sized in its parent's
// space.
engine::GameObject* Part(engine::Transform& parent, const char* name,
                         const std::shared_ptr<engine::Mesh>& mesh, const engine::Color& color,
                         const engine::Vector3& position, const engine::Vector3& scale,
                         const engine::Vector3& euler = {0, 0, 0}, bool lit = true);

} // namespace pinfolk::primitives
