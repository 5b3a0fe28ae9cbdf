#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Resources.h"

namespace engine {
class Animator;
class Mesh;
class MeshFilter;
class NavMeshAgent;
class SpriteRenderer;
} // namespace engine

namespace pinfolk {

// The stream every look drawn at random takes from, so that dressing a unit never moves the battle's own
// seeded stream. Reseeded with the battle's seed when a battle scene is built.
engine::RandomStream& CosmeticRandom();

// Gives the unit one weapon of `_templates`, chosen at random, as a child at the component's place.
class AddRandomMeleeWeaponTemplates : public engine::Behaviour {
  public:
    std::vector<const engine::Prefab*> _templates;
    float _scaleMultiplier = 1.0f;

    void Start() override;
};

// One clock for the segments of one tail: seconds since a segment last moved.
class EnemyTailMain : public engine::Behaviour {
  public:
    float LastTailTime = 0.0f;

    void Update() override;
};

// A tail segment that jumps to the segment (or head) in front once it lags more than `segmentSpacing`
// behind, at most one segment of a tail each 0.13 s; it goes when the one in front is gone.
class EnemyTail : public engine::Behaviour {
  public:
    static constexpr float kJumpInterval = 0.13f;

    engine::Ref<engine::Transform> _head;
    engine::Ref<EnemyTailMain> _tailMain;
    float segmentSpacing = 4.3f; // world units

    void Start() override;
    void Update() override;
};

// A head sprite mirrored to face where the unit walks, from the battle's first second on. HeadLook
// mirrors it when the destination lies at or right of the unit, HeadLookA when it lies left.
class HeadLook : public engine::Behaviour {
  public:
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

    void Update() override;

  protected:
    virtual bool MirrorFor(float destinationX, float unitX) const { return destinationX >= unitX; }
};

class HeadLookA : public HeadLook {
  protected:
    bool MirrorFor(float destinationX, float unitX) const override { return destinationX < unitX; }
};

// Turns its object left or right (scale x of 1 or -1) to face where the unit walks.
class ObjectLookLR : public engine::Behaviour {
  public:
    engine::Ref<engine::NavMeshAgent> _agent;

    void Update() override;
};

// Every 0.13 s turns `_objectToOrient` so that its forward axis points at where the component was
// 0.13 s before; a part that did not move keeps its turn.
class OrientOnDirection : public engine::Behaviour {
  public:
    static constexpr float kInterval = 0.13f;

    engine::Ref<engine::Transform> _objectToOrient;
    engine::Vector3 lastPosition{0, 0, 0};

    void Start() override;
    void FaceMotion();
    const engine::MethodTable& Methods() const override;
};

// Removes its object (with `_additional`) when it starts, one time in two.
class DestroyRandom : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> _additional;

    void Start() override;
    // Whether a draw of `r` in [0, 1] removes the object: above 0.5 only.
    static bool Removes(float r) { return r > 0.5f; }
};

// Shows one mesh of `_meshes` at random.
class SetRandomMesh : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshFilter> _meshFilter;
    std::vector<std::shared_ptr<engine::Mesh>> _meshes;

    void Start() override;
};

// A uniform scale drawn from [`_minScale`, `_maxScale`].
class SetRandomScale : public engine::Behaviour {
  public:
    float _minScale = 1.0f;
    float _maxScale = 1.0f;

    void Start() override;
};

// Mirrors its object left-right one time in two.
class RandomFlipX : public engine::Behaviour {
  public:
    void Start() override;
};

// Plays one state of an animator from its start at a speed of its own.
class SetAnimatorAnimationSpeed : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> _animator;
    std::string _animationName;
    float _speed = 1.0f;

    void Start() override;
};

} // namespace pinfolk
