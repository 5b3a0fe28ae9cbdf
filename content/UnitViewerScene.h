#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

namespace pinfolk {

// The "units" scene: every unit type standing in rows under its name, each playing its clips in turn
// (idle, run, each attack, summoning, death), so that the looks can be judged by eye. Arrow keys move the
// camera; E dresses every unit in its enemy material and back.
void RegisterUnitViewerScene();
inline constexpr const char* kUnitViewerScene = "units";

// Plays the next clip of every shown unit every `clipSeconds`, each unit one clip on from its neighbour.
class UnitViewer : public engine::Behaviour {
  public:
    struct Shown {
        engine::Ref<engine::GameObject> unit;
        std::vector<std::string> clips; // states of its Animator, or clips of its legacy Animation
    };
    std::vector<Shown> units;
    engine::Ref<engine::Camera> camera;
    float clipSeconds = 2.4f;
    bool enemyDress = false;

    void Start() override;
    void Update() override;

  private:
    void PlayAll();
    void ApplyDress();
    int clip_ = 0;
    float timer_ = 0.0f;
};

} // namespace pinfolk
