/*
 * Dresses units for show: some components draw a weapon, mesh, scale, mirroring or removal once in
 * Start, while others keep a sprite, object or part turned towards the unit's way, and tail
 * segments trail behind their head. The random ones share CosmeticRandom, so a draw added to one
 * component shifts the results of those that start after it. The segments of a tail share the
 * clock of an EnemyTailMain, which winds it up in Update; a segment that jumps sets it back to
 * zero.
 */
#include "battle/Cosmetics.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "model/BattleOutcome.h"

namespace pinfolk {

namespace {

// Below this a move is no direction to face.
constexpr float kMinMoveSquared = 1e-8f;

// Only a unit whose agent is out on the field has a destination to look at.
const engine::NavMeshAgent* WalkingAgent(const engine::Ref<engine::NavMeshAgent>& ref) {
    const engine::NavMeshAgent* agent = ref.Get();
    return agent && agent->enabled() && agent->isOnNavMesh() ? agent : nullptr;
}

} // namespace

engine::RandomStream& CosmeticRandom() {
    static engine::RandomStream stream(0x6c6f6f6bu);
    return stream;
}

void AddRandomMeleeWeaponTemplates::Start() {
    if (_templates.empty()) {
        engine::Log::Warning(gameObject().name() + ": no weapon templates to choose from");
        return;
    }
    // The size is passed as the upper bound, which Range must leave out: three templates give 0, 1
    // or 2.
    const int pick = CosmeticRandom().Range(0, static_cast<int>(_templates.size()));
    const engine::Prefab* weapon = _templates[static_cast<size_t>(pick)];
    if (!weapon) return;
    engine::GameObject* made =
        engine::Instantiate(weapon, transform().position(), engine::Quaternion(1, 0, 0, 0));
    if (!made) return;
    // Local scale and rotation are set after the parenting because they are relative to the
    // parent; the identity rotation then turns the weapon exactly as its parent.
    made->transform().SetParent(&transform(), true);
    made->transform().set_localScale(made->transform().localScale() * _scaleMultiplier);
    made->transform().set_localRotation(engine::Quaternion(1, 0, 0, 0));
}

void EnemyTailMain::Update() {
    LastTailTime += engine::Time::deltaTime();
}

void EnemyTail::Start() {
    // As a child the segment would be carried along by its parent; on its own it stays put until
    // it jumps.
    transform().SetParent(nullptr, true);
}

void EnemyTail::Update() {
    const engine::Transform* head = _head.Get();
    if (!head) {
        engine::Destroy(&gameObject());
        return;
    }
    EnemyTailMain* main = _tailMain.Get();
    if (!main) return;
    // At a spacing of 4.3 and a gap of 5, a clock at 0.10 makes the segment wait and one at 0.14
    // lets it jump; the reset then holds back the tail's other segments.
    if (engine::math::Distance(head->position(), transform().position()) > segmentSpacing &&
        main->LastTailTime > kJumpInterval) {
        transform().set_position(head->position());
        main->LastTailTime = 0.0f;
    }
}

void HeadLook::Update() {
    if (!BattleOutcome::game1SecPassed) return;
    const engine::NavMeshAgent* agent = WalkingAgent(_agent);
    engine::SpriteRenderer* sprite = _spriteRenderer.Get();
    if (!agent || !sprite) return;
    sprite->flipX = MirrorFor(agent->destination().x, transform().position().x);
}

void ObjectLookLR::Update() {
    if (!BattleOutcome::game1SecPassed) return;
    const engine::NavMeshAgent* agent = WalkingAgent(_agent);
    if (!agent) return;
    const bool left = agent->destination().x < transform().position().x;
    // Replaces the whole scale, so a size set on this object before gives way to 1.
    transform().set_localScale({left ? 1.0f : -1.0f, 1.0f, 1.0f});
}

void OrientOnDirection::Start() {
    lastPosition = transform().position();
    InvokeRepeating("FaceMotion", 0.0f, kInterval);
}

const engine::MethodTable& OrientOnDirection::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<OrientOnDirection>({{"FaceMotion", &OrientOnDirection::FaceMotion}});
    return table;
}

void OrientOnDirection::FaceMotion() {
    if (engine::Transform* part = _objectToOrient.Get()) {
        const engine::Vector3 towards = lastPosition - part->position();
        if (glm::dot(towards, towards) > kMinMoveSquared) part->LookAt(lastPosition);
    }
    // Stored last, even when the part is gone or kept its turn, so that the next call measures
    // from the place of one interval ago.
    lastPosition = transform().position();
}

void DestroyRandom::Start() {
    if (!Removes(CosmeticRandom().value())) return;
    for (const auto& ref : _additional)
        if (engine::GameObject* other = ref.Get()) engine::Destroy(other);
    engine::Destroy(&gameObject());
}

void SetRandomMesh::Start() {
    engine::MeshFilter* filter = _meshFilter.Get();
    if (!filter || _meshes.empty()) return;
    filter->set_sharedMesh(
        _meshes[static_cast<size_t>(CosmeticRandom().Range(0, static_cast<int>(_meshes.size())))]);
}

void SetRandomScale::Start() {
    // One draw serves all three axes, which keeps the proportions.
    const float s = CosmeticRandom().Range(_minScale, _maxScale);
    transform().set_localScale({s, s, s});
}

void RandomFlipX::Start() {
    if (!(CosmeticRandom().value() > 0.5f)) return;
    engine::Vector3 scale = transform().localScale();
    // Only the sign of x changes, so the size stays.
    scale.x = -scale.x;
    transform().set_localScale(scale);
}

void SetAnimatorAnimationSpeed::Start() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    animator->Play(_animationName, 0, 0.0f);
    animator->set_speed(_speed);
}

} // namespace pinfolk
