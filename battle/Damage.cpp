/*
 * Gathers blows in one list through Keep and applies them in Land, which DamageLanding calls after
 * the updates of a frame and Keep calls itself outside one.
 */
#include "battle/Damage.h"

#include <vector>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "engine/core/World.h"

namespace pinfolk {

namespace {

// One of the two refs is set; if its object is gone by the landing, the blow is dropped.
struct Blow {
    engine::Ref<Character> unit;
    engine::Ref<Castle> piece;
    float amount = 0.0f;
};

// The kept blows, and the ones landing now; both keep their capacity from frame to frame.
std::vector<Blow> pending;
std::vector<Blow> landing;
bool busy = false;

class DamageLanding final : public engine::System {
  public:
    void AfterUpdate() override { Damage::Land(); }
};

void Keep(Blow blow) {
    static DamageLanding system;
    static bool installed = false;
    if (!installed) {
        engine::World::Get().AddSystem(&system);
        installed = true;
    }
    pending.push_back(blow);
    if (!engine::World::Get().inFrame()) Damage::Land();
}

} // namespace

void Damage::Queue(Character& victim, float amount) {
    Keep({&victim, {}, amount});
}

void Damage::Queue(Castle& piece, float amount) {
    Keep({{}, &piece, amount});
}

void Damage::Land() {
    if (busy || pending.empty()) return;
    busy = true;
    // A Death may queue new blows: the swap sends them to the other list, not the one being
    // walked, and `busy` turns a nested Land away.
    landing.swap(pending);
    for (const Blow& blow : landing) {
        if (Character* unit = blow.unit.Get()) {
            // A corpse takes no more blows.
            if (!unit->IsDead()) unit->lives -= blow.amount;
        } else if (Castle* piece = blow.piece.Get()) {
            piece->lives -= blow.amount;
        }
    }
    // Deaths wait until all lives are taken: two units with 5 lives that deal each other 6 both
    // stand at -1 and both die.
    for (const Blow& blow : landing)
        if (Character* unit = blow.unit.Get(); unit && !unit->IsDead() && unit->lives < 1.0f) unit->Death();
    landing.clear();
    busy = false;
}

size_t Damage::Pending() {
    return pending.size();
}

void Damage::Clear() {
    pending.clear();
}

} // namespace pinfolk
