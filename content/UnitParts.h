#pragma once
#include <string>

#include "content/UnitData.h"

namespace engine {
class AnimatorController;
class GameObject;
class NavMeshAgent;
} // namespace engine

namespace pinfolk {

// Pieces that every unit template builds alike, the campaign's units and the two-player ones.

// The navigation agent with the entry's steering values and the capsule around its figure.
engine::NavMeshAgent* AddUnitBody(engine::GameObject& root, const UnitData& unit);

enum class HealthBarBacking { Dark, None };

// The world-space bar "Health"/"Healthbar" above a figure `height` tall, a slider nobody can touch;
// returns its "Fill".
engine::GameObject* AddUnitHealthBar(engine::GameObject& root, float height, HealthBarBacking backing);

// A state played while the Bool `parameter` is set: entered from any state, left for `back` when cleared.
void AddWhileSetTransitions(engine::AnimatorController& controller, const std::string& parameter,
                            const std::string& back);

} // namespace pinfolk
