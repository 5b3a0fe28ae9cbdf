#pragma once

namespace pinfolk {

// What a reset of the game's globals clears.
enum class GlobalsScope {
    // What belonged to the scene just left: the battle's unit lists and outcome, modes, the Instance
    // pointers of its components. Stored progress, the chosen location, settings and listeners stay.
    Scene,
    // Everything, as at the start of the program: the world's objects too (tests).
    Run,
};

// Every global of the game clears through one chain: each layer's reset clears the layers below it, then
// its own (model, battle, game, ui, content). Scenes call the top one with Scene, tests with Run.
void ResetModelGlobals(GlobalsScope scope);

} // namespace pinfolk
