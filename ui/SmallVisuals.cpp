/*
 * Runs small per-object effects: flip-books, random sprites, turning, moving, timed showing and
 * hiding, and a frame-rate label. The components share no state; each works from its own fields
 * when the engine calls its Start or Update. Two of them schedule a later call by method name, and
 * that string has to match an entry in the table their Methods returns. Renderers, labels and
 * target objects are tested before use, so an unset reference just skips the write to it.
 */
#include "ui/SmallVisuals.h"

#include <string>

#include "battle/Cosmetics.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Text.h"

namespace pinfolk {

// ---- AnimatedSprite ----

void AnimatedSprite::Update() {
    if (stepAction) (this->*stepAction)();
}

void AnimatedSprite::Show(int32_t index) {
    // Also covers an empty sprite list, where no index is in range.
    if (index < 0 || index >= static_cast<int32_t>(_sprites.size())) return;
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get())
        renderer->sprite = _sprites[static_cast<size_t>(index)];
}

// The timer restarts from zero instead of keeping the surplus, so a long frame still advances one
// step at most: with 0.1 s per step, a 0.35 s frame moves on by one, not three.
void AnimatedSprite::StepForward() {
    frameTimer += engine::Time::deltaTime();
    if (!(frameTimer > _timePerFrame)) return;
    frameTimer = 0.0f;
    ++frameIndex;
    const auto n = static_cast<int32_t>(_sprites.size());
    if (frameIndex <= n - 1) {
        Show(frameIndex);
    } else if (_pingPong) {
        // frameIndex is left one past the end: with three sprites it stands at 3 here, and the
        // next StepBackward takes it to 2 before showing.
        stepAction = &AnimatedSprite::StepBackward;
    } else {
        frameIndex = 0;
    }
}

void AnimatedSprite::StepBackward() {
    frameTimer += engine::Time::deltaTime();
    if (!(frameTimer > _timePerFrame)) return;
    frameTimer = 0.0f;
    --frameIndex;
    if (frameIndex >= 0) {
        Show(frameIndex);
    } else {
        stepAction = &AnimatedSprite::StepForward;
        frameIndex = 0;
    }
}

// ---- AnimatedTexture ----

void AnimatedTexture::Start() {
    renderer_ = GetComponent<engine::MeshRenderer>();
    // Shows frame 0 at once and leaves currentFrame at 1. The repeat first fires after a full
    // interval, so at 30 frames a second frame 0 holds for about 0.033 s.
    AdvanceFrame();
    // A zero interval would repeat without end; such a flip-book holds its first frame.
    if (!(fps > 0.0f)) {
        engine::Log::Warning(gameObject().name() + ": AnimatedTexture at " + std::to_string(fps) +
                             " frames per second holds its first frame");
        return;
    }
    InvokeRepeating("AdvanceFrame", 1.0f / fps, 1.0f / fps);
}

const engine::MethodTable& AnimatedTexture::Methods() const {
    // The key must equal the string given to InvokeRepeating in Start; rename both together.
    static const engine::MethodTable table =
        engine::MakeMethods<AnimatedTexture>({{"AdvanceFrame", &AnimatedTexture::AdvanceFrame}});
    return table;
}

void AnimatedTexture::AdvanceFrame() {
    if (frames.empty()) return;
    // currentFrame is a public field, so it is brought into range before it is used as an index.
    if (currentFrame < 0 || currentFrame >= static_cast<int32_t>(frames.size())) currentFrame = 0;
    if (engine::MeshRenderer* renderer = renderer_.Get())
        if (const auto& material = renderer->sharedMaterial())
            material->SetTexture("_MainTex", frames[static_cast<size_t>(currentFrame)]);
    // The early return for an empty list also keeps this modulo from dividing by zero.
    currentFrame = (currentFrame + 1) % static_cast<int32_t>(frames.size());
}

// ---- RandomSprite ----

void RandomSprite::Start() {
    if (_sprites.empty()) return;
    // The index is used unchecked below, so it relies on Range leaving out its upper bound: three
    // sprites give 0, 1 or 2.
    selectedIndex = CosmeticRandom().Range(0, static_cast<int>(_sprites.size()));
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get())
        renderer->sprite = _sprites[static_cast<size_t>(selectedIndex)];
}

const engine::MethodTable& RandomSprite::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<RandomSprite>({{"SetBloody", &RandomSprite::SetBloody}});
    return table;
}

void RandomSprite::SetBloody() {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(_spritesBloody.size())) return;
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get())
        renderer->sprite = _spritesBloody[static_cast<size_t>(selectedIndex)];
}

// ---- turning and moving ----

void Billboard::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 towards = eye - transform().position();
    // A squared length under 1e-8 means closer than 0.0001 units, where no usable direction is
    // left to look in.
    if (glm::dot(towards, towards) < 1e-8f) return;
    transform().LookAt(eye, UpHint());
}

void RotateOnStart::Start() {
    transform().Rotate({0.0f, static_cast<float>(CosmeticRandom().Range(0, 360)), 0.0f});
}

void RotateObjectLocal::Update() {
    transform().Rotate(_rotation * engine::Time::deltaTime());
}

void SimpleRotation::Update() {
    transform().Rotate({0.0f, 1.0f, 0.0f}, -speed * engine::Time::deltaTime());
}

void MoveObject::Update() {
    transform().Translate(_direction * engine::Time::deltaTime(), _space);
}

// ---- timed ----

void DeactivateAfterTime::Update() {
    _timer += engine::Time::deltaTime();
    // Hides on the first frame whose total exceeds the limit: at 0.1 s with 0.03 s frames, that is
    // the fourth, at 0.12 s.
    if (!(_timer > _deactivateTime)) return;
    _timer = 0.0f;
    gameObject().SetActive(false);
}

void ActivateAfterTime::Start() {
    if (engine::GameObject* target = _objectToActivate.Get()) target->SetActive(false);
    Invoke("ActivateObject", _time);
}

const engine::MethodTable& ActivateAfterTime::Methods() const {
    static const engine::MethodTable table =
        engine::MakeMethods<ActivateAfterTime>({{"ActivateObject", &ActivateAfterTime::ActivateObject}});
    return table;
}

void ActivateAfterTime::ActivateObject() {
    if (engine::GameObject* target = _objectToActivate.Get()) target->SetActive(true);
}

void FPSCounter::Update() {
    // Each frame closes a tenth of the gap to the newest frame time. Starting from 0, the label
    // reads high at first: a first frame of 0.02 s gives 0.002, shown as about 500, before it
    // settles toward 50.
    smoothedFrameTime += (engine::Time::deltaTime() - smoothedFrameTime) * 0.1f;
    // A paused game has no frame time to divide by; the label keeps its last rate.
    if (!(smoothedFrameTime > 0.0f)) return;
    if (engine::Text* text = _textFps.Get())
        text->set_text(std::to_string(static_cast<int>(1.0f / smoothedFrameTime)));
}

} // namespace pinfolk
