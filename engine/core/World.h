#pragma once
#include "engine/core/Profiler.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

// An engine module that takes part in the frame; each hook is one phase of World::Frame.
class System {
  public:
    virtual ~System() = default;
    virtual void PollInput() {}
    virtual void FixedStep(float fixedDelta) {}
    // Before Update: work that only reads the world and writes its own slots, which Update then applies.
    virtual void ThinkStep(float delta) {}
    // After Update and the due delayed calls and routines: what the scripts gathered is applied at once.
    virtual void AfterUpdate() {}
    virtual void NavigationStep(float delta) {}
    virtual void AnimationStep(float delta) {}
    virtual void EffectsStep(float delta) {}
    virtual void Render() {}
    // The profiler's phase of this system's Render.
    virtual FramePhase RenderPhase() const { return FramePhase::Render; }
    // After a scene load has built the new scene, before its first frame.
    virtual void SceneLoaded() {}
};

// Owns every game object and runs the frame. There is one world; World::Reset starts it afresh (tests).
class World {
  public:
    static World& Get();
    // Destroys every object, pending call and routine, keeps the systems, restarts the clocks.
    static void Reset();

    // One frame of `unscaledDelta` seconds, in this order:
    //  1. input and network poll          (System::PollInput)
    //  2. Start of behaviours enabled since the last frame
    //  3. fixed steps of 0.02 s of scaled time: FixedUpdate, then System::FixedStep (physics, triggers)
    //  4. think step, then Update        (System::ThinkStep)
    //  5. delayed calls and routines that are due, then System::AfterUpdate
    //  6. navigation step                 (System::NavigationStep)
    //  7. animation step, clip events     (System::AnimationStep)
    //  8. LateUpdate
    //  9. particles and audio             (System::EffectsStep)
    // 10. render and the user interface   (System::Render)
    // 11. end of frame: destructions, then a requested scene load
    void Frame(float unscaledDelta);

    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // Scene building: components added while a build is open get Awake and OnEnable when it closes.
    void BeginBuild();
    void EndBuild();

    const std::vector<GameObject*>& Objects() const { return objectList_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Longest scaled step one frame may advance; longer frames are clipped (a stall is not a leap).
    static constexpr float kMaxDelta = 0.3333f;

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- used by the core's own classes ----
    GameObject* AddObject(std::unique_ptr<GameObject> object);
    void ActivateComponent(Behaviour& b);
    void QueueStart(Behaviour& b);
    void ScheduleDestroy(Object& target, float delay);
    void DestroyNow(GameObject& object);
    void RemoveComponentNow(Component& component);
    void ScheduleInvoke(Behaviour& owner, std::string_view method, float delay, float repeat);
    void CancelInvokes(const Behaviour& owner, std::string_view method, bool all);
    bool HasInvoke(const Behaviour& owner, std::string_view method, bool any) const;
    HandleId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(HandleId routine);
    void StopRoutines(const Behaviour& owner);
    void StopRoutinesOf(const GameObject& object);
    void RequestSceneLoad(std::string name);
    // Recomputes active-in-hierarchy below the object and runs OnEnable/OnDisable where it changed.
    void HierarchyChanged(GameObject& object);
    bool building() const;
    // Inside Frame: false for work done between frames (start-up, a test's direct call).
    bool inFrame() const { return inFrame_; }
    // Loads a scene outside the frame loop (app start-up, tests): the same steps as the end of a frame.
    void LoadSceneNow(std::string_view name);

  private:
    World();
    void RunDue();
    void EndOfFrame();
    void CompactLists();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> objectList_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    friend class GameObject;
    friend class Behaviour;
};

// Quitting asks the frame driver to stop after the current frame.
class Application {
  public:
    static void Quit() { World::Get().RequestQuit(); }
    static bool isQuitting() { return World::Get().quitRequested(); }
};

template <class T> T* FindObjectOfType(bool includeInactive) {
    for (GameObject* go : World::Get().Objects()) {
        if (go->IsBeingDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : World::Get().Objects()) {
        if (go->IsBeingDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* c : go->GetComponents<T>())
            out.push_back(c);
    }
    return out;
}

} // namespace engine
