#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Walks its object over the navigation mesh as one member of the shared crowd: the navigation step moves
// every agent (steering around the others), then writes positions and, with updateRotation, the facing
// back to the transforms. Moving the transform from outside warps the agent there.
//
// An agent is active while it is enabled, on an active object, and placed on a baked mesh. Path
// operations on an inactive agent do nothing; the first such call logs one line, the rest stay quiet
// until the agent is placed again. Disabling the agent drops its path and clears isStopped.
//
// Between navigation steps, the operations marked "any worker" may run on a worker thread of a parallel
// phase, for an agent no other thread touches meanwhile; the rest belong to the frame's own thread.
class NavMeshAgent final : public Behaviour {
  public:
    NavMeshAgent() = default;

    // Asks for a path to the point on the mesh nearest `target`; false when the agent is inactive or no
    // mesh lies near the point. Calling it every frame with a moving target is cheap: the path is
    // re-planned only when the target has moved far compared with its distance, otherwise the end of
    // the current path follows the target. Any worker: the plan is served in slot order at the next step.
    bool SetDestination(const Vector3& target);
    void set_destination(const Vector3& target) { SetDestination(target); }
    // The point last given to SetDestination; the agent's own position while it has none.
    Vector3 destination() const;
    bool hasPath() const;     // a path exists (it stays after arrival until ResetPath)
    bool pathPending() const; // a path is being planned
    void ResetPath();         // any worker
    // Distance along the path to its end (world units); 0 without a path or when at the end. Any worker.
    float remainingDistance() const;
    Vector3 velocity() const; // world units per second; exactly zero at rest
    bool isOnNavMesh() const;
    // Moves the agent to the point on the mesh nearest `position`, keeping its destination.
    bool Warp(const Vector3& position);

    // A stopped agent brakes and keeps its path; Resume walks on. Any worker, as the getters and speed.
    bool isStopped() const;
    void set_isStopped(bool stopped);
    void Stop();
    void Resume();

    float speed() const { return speed_; } // world units per second, >= 0
    void set_speed(float value);
    float acceleration() const { return acceleration_; } // world units per second², >= 0
    void set_acceleration(float value);
    float angularSpeed() const { return angularSpeed_; } // degrees per second
    void set_angularSpeed(float value) { angularSpeed_ = value < 0 ? 0 : value; }
    // Unscaled; the crowd uses radius × |lossyScale.x| and height × |lossyScale.y|.
    float radius() const { return radius_; }
    void set_radius(float value);
    float height() const { return height_; }
    void set_height(float value);
    // The agent halts once the path's remaining distance is at most this (world units).
    float stoppingDistance() const { return stoppingDistance_; }
    void set_stoppingDistance(float value) { stoppingDistance_ = value < 0 ? 0 : value; }
    // Slow down before the stopping point instead of overrunning it.
    bool autoBraking() const { return autoBraking_; }
    void set_autoBraking(bool value) { autoBraking_ = value; }
    // Turn the transform (about the vertical axis only) towards the direction of motion.
    bool updateRotation() const { return updateRotation_; }
    void set_updateRotation(bool value) { updateRotation_ = value; }

    // "<object name> (NavMeshAgent)".
    std::string ToString() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavigationSystem;
    bool Active() const;
    void WarnInactive(const char* operation) const;
    void SetStopped(bool stopped, const char* operation);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    bool updateRotation_ = true;

    // Owned by the navigation system while the agent is registered.
    Transform* transform_ = nullptr;
    int slot_ = -1; // index in the system's agent list and the crowd's arrays; -1 when not registered
    bool isStopped_ = false;
    bool hasDestination_ = false;
    bool adjustPending_ = false; // the destination moved while a path was being planned
    mutable bool warned_ = false;
    Vector3 destination_{0, 0, 0};
    Vector3 plannedTarget_{0, 0, 0}; // the destination of the last full plan
    Vector3 writtenPosition_{0, 0, 0};
    uint64_t seenVersion_ = 0;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float yaw_ = 0.0f; // degrees
};

} // namespace engine
