#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Text;
class Texture2D;
struct Sprite;
} // namespace engine

namespace pinfolk {

// A flip-book on a sprite renderer: one step per frame that takes its timer past `_timePerFrame`,
// looping, or forth and back with `_pingPong`.
class AnimatedSprite : public engine::Behaviour {
  public:
    using Step = void (AnimatedSprite::*)();

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
    float _timePerFrame = 0.1f; // seconds
    bool _pingPong = false;
    int32_t frameIndex = 0;
    float frameTimer = 0.0f;
    Step stepAction = &AnimatedSprite::StepForward;

    void Update() override;
    void StepForward();
    void StepBackward();

  private:
    void Show(int32_t index);
};

// A flip-book on a mesh's material: `fps` frames a second. At 0 (or less) frames a second it shows the
// first frame and stays there.
class AnimatedTexture : public engine::Behaviour {
  public:
    float fps = 30.0f;
    std::vector<std::shared_ptr<engine::Texture2D>> frames;
    int32_t currentFrame = 0;

    void Start() override;
    void AdvanceFrame();
    const engine::MethodTable& Methods() const override;

  private:
    engine::Ref<engine::MeshRenderer> renderer_;
};

// A sprite chosen at random when it starts; SetBloody shows the bloody version of the same one.
class RandomSprite : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
    // Parallel to _sprites; a sprite without a bloody version stays clean.
    std::vector<std::shared_ptr<engine::Sprite>> _spritesBloody;
    int32_t selectedIndex = 0;

    void Start() override;
    void SetBloody();
    const engine::MethodTable& Methods() const override;
};

// Turns its object to look at the main camera, with the world's down (Billboard) or up (BillboardA) as
// the up hint; at the camera's own position it keeps its turn.
class Billboard : public engine::Behaviour {
  public:
    void Update() override;

  protected:
    virtual engine::Vector3 UpHint() const { return {0, -1, 0}; }
};

class BillboardA : public Billboard {
  protected:
    engine::Vector3 UpHint() const override { return {0, 1, 0}; }
};

// Rotates by `_rotation` degrees (own axes) every frame, after all updates.
class LateRotate : public engine::Behaviour {
  public:
    engine::Vector3 _rotation{0, 0, 0};

    void LateUpdate() override { transform().Rotate(_rotation); }
};

// Turns its object about its own y by a whole number of degrees from 0 to 359, drawn when it starts.
class RotateOnStart : public engine::Behaviour {
  public:
    void Start() override;
};

// Rotates by `_rotation` degrees a second (own axes).
class RotateObjectLocal : public engine::Behaviour {
  public:
    engine::Vector3 _rotation{0, 0, 0};

    void Update() override;
};

// Spins about its own up axis, `speed` degrees a second the other way round.
class SimpleRotation : public engine::Behaviour {
  public:
    float speed = 0.0f;

    void Update() override;
};

// Moves by `_direction` world units a second, along its own axes or the world's.
class MoveObject : public engine::Behaviour {
  public:
    engine::Vector3 _direction{0, 0, 0};
    engine::Space _space = engine::Space::Self;

    void Update() override;
    void SetSpeed(const engine::Vector3& direction) { _direction = direction; }
};

// Holds a direction for SetSpeed; moves nothing.
class MoveObjectForward : public engine::Behaviour {
  public:
    engine::Vector3 _direction{0, 0, 0};

    void SetSpeed(const engine::Vector3& direction) { _direction = direction; }
};

// Hides its object `_deactivateTime` seconds after each time it is shown.
class DeactivateAfterTime : public engine::Behaviour {
  public:
    float _deactivateTime = 0.1f;
    float _timer = 0.0f;

    void OnEnable() override { _timer = 0.0f; }
    void Update() override;
};

// Hides `_objectToActivate` when it starts and shows it `_time` seconds later.
class ActivateAfterTime : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> _objectToActivate;
    float _time = 0.05f;

    void Start() override;
    void ActivateObject();
    const engine::MethodTable& Methods() const override;
};

// Removes its object (a spent particle effect) `lifetime` seconds after it starts.
class DeleteParticles : public engine::Behaviour {
  public:
    float lifetime = 1.0f;

    void Start() override { engine::Destroy(&gameObject(), lifetime); }
};

// Its object survives scene loads.
class KeepAcrossScenes : public engine::Behaviour {
  public:
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};

// Pauses the editor after a delay when run inside one; the game has no editor, so it does nothing.
class PauseAfterDelay : public engine::Behaviour {
  public:
    float _timeDelay = 0.2f;
};

// A smoothed frame rate on a label, as a whole number.
class FPSCounter : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> _textFps;
    float smoothedFrameTime = 0.0f;

    void Update() override;
};

} // namespace pinfolk
