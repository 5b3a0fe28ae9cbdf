#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// A template: a builder that makes a fresh object tree each time it is instantiated.
struct Prefab {
    std::string path;
    std::function<GameObject*()> build;
};

class Resources {
  public:
    // Registers (or replaces) the template under a resource path such as "Units/Giant".
    static void Register(std::string path, std::function<GameObject*()> build);
    // The template under the path, or none with a logged error.
    static const Prefab* Load(std::string_view path);
    static bool Has(std::string_view path);
    static void Clear();
};

// Builds the template and places the result; Awake and OnEnable of the new components run once the
// whole tree is built. None for a null template.
GameObject* Instantiate(const Prefab* prefab);
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Transform* parent);

} // namespace engine
