#include "game/SniperRecoil.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "model/GameModel.h"

namespace pinfolk {

void SniperRecoil::Start() {
    GameModel::LastShotTime = engine::Time::timeSinceLevelLoad();
    StartRise();
}

void SniperRecoil::Update() {
    if (phaseAction) (this->*phaseAction)();
}

void SniperRecoil::Integrate(float dt, float liftRate) {
    // Only the part of the frame inside the phase counts, and the camera takes the lift's mean over it:
    // the height gained per shot is then the same at any frame rate.
    const float used = std::clamp(phaseLength_ - phaseTime, 0.0f, dt);
    phaseTime += dt;
    const float before = Lift;
    Lift += used * liftRate * recoilRate;
    recoilRate -= rateDecay_ * used;
    AddedHeight = 0.5f * (before + Lift) * (used / kReferenceFrame);
}

void SniperRecoil::StartRise() {
    phaseAction = &SniperRecoil::RiseStep;
    AddedHeight = Lift = 0.0f;
    phaseTime = 0.0f;
    recoilRate = 2.0f;
    phaseLength_ = riseDuration;
    rateDecay_ = 1.0f;
}

void SniperRecoil::RiseStep() {
    Integrate(engine::Time::deltaTime(), 3.0f);
    if (phaseTime >= riseDuration) StartFall();
}

void SniperRecoil::StartFall() {
    phaseAction = &SniperRecoil::FallStep;
    // This frame's step stands; the fall's steps start again from nothing.
    Lift = 0.0f;
    phaseTime = 0.0f;
    recoilRate = 1.5f;
    phaseLength_ = fallDuration;
    rateDecay_ = 0.0f;
}

void SniperRecoil::FallStep() {
    Integrate(engine::Time::deltaTime(), -0.05f);
    if (phaseTime >= fallDuration) {
        StopRecoil();
        engine::Destroy(this);
    }
}

void SniperRecoil::StopRecoil() {
    phaseAction = &SniperRecoil::IdleStep;
    phaseTime = 0.0f;
    AddedHeight = Lift = 0.0f;
    recoilRate = 1.0f;
}

} // namespace pinfolk
