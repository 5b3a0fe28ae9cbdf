#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pinfolk {

// Every sound of the game, synthesised once at start-up (48 kHz mono) and shared by name.
//
// Single clips: "Button", "SelectZone", "ZoneUnlocked", "RobotReady", "GoblinReady", "WizardReady",
// "BattleStart", "Win", "SniperRifle", "DryFire", "Reload", "RocketLaunch", "Summon".
// Groups of variants, named with a number from 1: "SoldierReady", "Sword", "Splat", "Rifle", "LazerRifle",
// "Explosion", "GoldMining", and the attack groups of AttackGroups().
// Loops (made to play round their end without a click): "Music", "Spin", "Flame".
class SoundBank {
  public:
    SoundBank() = delete;

    // Synthesises every clip; only the first call does any work. Thread-safe.
    static void Build();
    // The clip of that name (building the bank if need be), or none with one logged line.
    static engine::AudioClipPtr Get(std::string_view name);
    // The clips of a group: `base` itself if there is such a clip, else base1, base2, ...; none (and one
    // logged line) for an unknown name.
    static std::vector<engine::AudioClipPtr> Group(std::string_view base);
    // Every clip, in name order.
    static const std::vector<engine::AudioClipPtr>& All();
    // The groups of the attack sounds, by the index units give: "Hit", "Bow", "Zap", "Smash".
    static const std::vector<std::string>& AttackGroups();
    static bool IsLoop(std::string_view name);
};

} // namespace pinfolk
