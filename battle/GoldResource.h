#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace pinfolk {

// A pile of gold ore on the battlefield, listed in GameModel::GoldResources from its start until it is dug
// out or removed. Its container shrinks as the gold runs low.
class GoldResource : public engine::Behaviour {
  public:
    // Template of every pile a gold field scatters.
    static constexpr const char* kTemplatePath = "Game/Gold/Gold0";
    // Gold one miner takes per second of digging.
    static constexpr float kDigRate = 0.01f;

    // Gold left: 1 is a full-size pile; 0.3 to 1.3 once it has started.
    float _resourceRemaining = 1.0f;
    // Container scale of an empty pile and of one with 1 or more left.
    float _minScale = 0.3f;
    float _maxScale = 1.0f;
    // The visible ore; may be none.
    engine::Ref<engine::Transform> _container;

    void Start() override;
    void OnDestroy() override;

    // One frame of digging; a pile that runs out is removed at once, and later calls in the same frame
    // (a second miner on it) do nothing.
    void CollectResource();
    // Unlists the pile and destroys its object, once.
    void DestroyGold();
    // Dug out or removed: a miner holding it must look for another.
    bool IsUsedUp() const { return usedUp_; }
    void UpdateScale();

  private:
    bool usedUp_ = false;
};

// Scatters eight piles in a square around itself when it starts.
class GoldField : public engine::Behaviour {
  public:
    static constexpr int kPiles = 8;
    // World units: half-width of the square.
    float spawnRadius = 20.0f;
    // Whose gold it is; not read.
    bool _isPlayerGold = true;

    void Start() override;
};

// Removes every pile nearer than `_goldDist` when it starts (a castle or a gate keeps its ground clear).
class RemoveCloseGold : public engine::Behaviour {
  public:
    float _goldDist = 5.0f; // world units

    void Start() override;
};

// The bucket on a miner's back: its contents move and grow from empty to full.
class ResourceBucketVisuals : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> _fill;
    engine::Vector3 _posEmpty{0, 0, 0};
    engine::Vector3 _posFull{0, 0, 0};
    engine::Vector3 _scaleEmpty{1, 1, 1};
    engine::Vector3 _scaleFull{1, 1, 1};

    void Start() override { SetFillPercent(0.0f); }
    // p in [0, 1]; values outside are clamped.
    void SetFillPercent(float p);
};

} // namespace pinfolk
