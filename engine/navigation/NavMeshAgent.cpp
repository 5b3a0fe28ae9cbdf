/*
 * Holds one agent's settings and flags and hands the work to the navigation system, where the
 * agent is registered from OnEnable until OnDisable or OnDestroy. Path and stop operations first
 * ask Active(); on an inactive agent they change nothing and return a neutral value, some of them
 * logging through the shared one-time warning.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMeshAgent::Active() const {
    return NavigationSystem::Get().OnMesh(*this);
}

void NavMeshAgent::WarnInactive(const char* operation) const {
    // One flag serves all operations: after a refused SetDestination, a refused ResetPath logs
    // nothing. It is mutable so that const getters can warn too.
    if (warned_) return;
    warned_ = true;
    Log::Error(std::string(operation) +
               " can only be called on an active agent that has been placed on a NavMesh.");
}

void NavMeshAgent::OnEnable() {
    InstallNavigation();
    NavigationSystem::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    NavigationSystem::Get().RemoveAgent(*this);
}

void NavMeshAgent::OnDestroy() {
    NavigationSystem::Get().RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Active()) {
        WarnInactive("SetDestination");
        return false;
    }
    return NavigationSystem::Get().SetDestination(*this, target);
}

Vector3 NavMeshAgent::destination() const {
    if (hasDestination_) return destination_;
    return transform().position();
}

bool NavMeshAgent::hasPath() const {
    // Active() comes first, so the target state is asked only for an agent on the mesh. While a
    // plan is still requested this is false and pathPending() is true; after a failed plan both
    // are false.
    return Active() && hasDestination_ && NavigationSystem::Get().TargetState(*this) == Crowd::Target::Valid;
}

bool NavMeshAgent::pathPending() const {
    if (!Active() || !hasDestination_) return false;
    return NavigationSystem::Get().TargetState(*this) == Crowd::Target::Requesting;
}

void NavMeshAgent::ResetPath() {
    if (!Active()) {
        WarnInactive("ResetPath");
        return;
    }
    NavigationSystem::Get().ResetPath(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!Active()) {
        WarnInactive("GetRemainingDistance");
        return 0.0f;
    }
    return NavigationSystem::Get().RemainingDistance(*this);
}

Vector3 NavMeshAgent::velocity() const {
    return NavigationSystem::Get().Velocity(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    return Active();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Asks Placed rather than Active, and refuses without a log line.
    if (!NavigationSystem::Get().Placed(*this)) return false;
    return NavigationSystem::Get().Warp(*this, position);
}

bool NavMeshAgent::isStopped() const {
    if (!Active()) {
        WarnInactive("isStopped");
        return false;
    }
    return isStopped_;
}

void NavMeshAgent::SetStopped(bool stopped, const char* operation) {
    // `operation` is the public name the caller used, so the log line names that call. A refused
    // call leaves the flag as it was.
    if (!Active()) {
        WarnInactive(operation);
        return;
    }
    isStopped_ = stopped;
}

void NavMeshAgent::set_isStopped(bool stopped) {
    SetStopped(stopped, "isStopped");
}
void NavMeshAgent::Stop() {
    SetStopped(true, "Stop");
}
void NavMeshAgent::Resume() {
    SetStopped(false, "Resume");
}

void NavMeshAgent::set_speed(float value) {
    // Negative values become 0. Unlike the acceleration, radius and height setters, this one only
    // stores the value and does not call ApplyShape.
    speed_ = value < 0 ? 0 : value;
}

void NavMeshAgent::set_acceleration(float value) {
    acceleration_ = value < 0 ? 0 : value;
    NavigationSystem::Get().ApplyShape(*this);
}

void NavMeshAgent::set_radius(float value) {
    // Stored before ApplyShape, which is handed the agent and not the new value.
    radius_ = value < 0 ? 0 : value;
    NavigationSystem::Get().ApplyShape(*this);
}

void NavMeshAgent::set_height(float value) {
    height_ = value < 0 ? 0 : value;
    NavigationSystem::Get().ApplyShape(*this);
}

std::string NavMeshAgent::ToString() const {
    return gameObject().name() + " (NavMeshAgent)";
}

} // namespace engine
