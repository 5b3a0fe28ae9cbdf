#pragma once
#include <functional>
#include <string>

#include "ui/UiGlobals.h"

namespace pinfolk {

// Every global of the game, through the chain of the layers (model, battle, game, ui). Tests call it with
// Run; every scene's builder runs after it with Scene.
void ResetGameGlobals(GlobalsScope scope);

// Registers a scene whose builder first clears what the scene left behind.
void RegisterScene(std::string name, std::function<void()> build);

} // namespace pinfolk
