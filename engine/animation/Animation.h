#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationPose.h"
#include "engine/core/Component.h"

namespace engine {

// One clip of a legacy Animation and its playhead.
class AnimationState {
  public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }

    // Seconds since the clip started, unwrapped: grows past the length unless the clip plays Once.
    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds) { time_ = seconds > 0.0f ? seconds : 0.0f; }
    float normalizedTime() const { return static_cast<float>(time_ / clip_->length()); }
    void set_normalizedTime(float t) { set_time(t * clip_->length()); }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    // Default here means the clip's own mode, or else the component's.
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode mode) { wrapMode_ = mode; }

    bool enabled() const { return enabled_; } // playing, also while fading out
    float weight() const { return weight_; }  // in [0, 1]

  private:
    friend class Animation;
    std::string name_;
    AnimationClipPtr clip_;
    double time_ = 0.0;
    float speed_ = 1.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    bool enabled_ = false;
    float weight_ = 0.0f, targetWeight_ = 0.0f, fadeRate_ = 0.0f; // fade rate in weight per second
};

// The legacy clip player: clips by name, each with its own playhead; Play starts one and stops the others,
// CrossFade fades one in and the others out. Steps in the animation phase of the frame while enabled:
// every playing clip advances by frame time × its speed and fires its events as they are passed (not
// while fading out). A clip that plays Once stops and rewinds when it reaches its end; ClampForever holds
// the end and keeps playing. Clips given to the constructor exist before OnEnable, where
// `playAutomatically` plays the default clip (the first one) unless a clip already plays.
class Animation : public Behaviour {
  public:
    Animation() = default;
    explicit Animation(std::vector<AnimationClipPtr> clips);

    void AddClip(AnimationClipPtr clip);                   // under the clip's own name
    void AddClip(AnimationClipPtr clip, std::string name); // a name already taken is replaced
    size_t GetClipCount() const { return states_.size(); }
    AnimationState& GetState(size_t index) { return *states_[index]; } // in the order added
    const AnimationState& GetState(size_t index) const { return *states_[index]; }
    // The state of that name; none when the component has no such clip.
    AnimationState* operator[](std::string_view name);
    const AnimationState* operator[](std::string_view name) const;

    // The default clip, played by Play() and automatically; it is added when not yet there.
    const AnimationClipPtr& clip() const { return defaultClip_; }
    void set_clip(AnimationClipPtr clip);

    // Plays the clip at once and stops every other; a clip already playing goes on from where it is, a
    // stopped one starts from its beginning. False, with one logged line, for a name the component lacks.
    bool Play();
    bool Play(std::string_view name);
    // Fades `name` in over `fadeLength` seconds and every other playing clip out (they stop once faded).
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop(); // every clip, rewound
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Setting it also sets the mode of every clip already added.
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode mode);
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool value) { playAutomatically_ = value; }

    AnimationPose pose() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;
    // As Animator::Step: with `mayFire` false a step that would pass a clip event changes nothing.
    bool Step(float dt, bool mayFire = true);
    int Find(std::string_view name) const;
    WrapMode Resolve(const AnimationState& s) const;
    void StopState(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationClipPtr defaultClip_;
    WrapMode wrapMode_ = WrapMode::Default;
    bool playAutomatically_ = true;
    int current_ = -1; // the clip last played or faded in
    unsigned serial_ = 0;
    int slot_ = -1;
    std::vector<std::string> warned_;
};

} // namespace engine
