/*
 * Draws one random index and shows each star up to it: with three stars, a draw of 1 shows two.
 */
#include "game/VictoryStars.h"

#include "engine/core/Random.h"

namespace pinfolk {

void VictoryStars::Start() {
    const int shown = engine::Random::Range(0, static_cast<int>(_stars.size()));
    for (size_t i = 0; i < _stars.size(); ++i)
        if (engine::GameObject* star = _stars[i].Get()) {
            star->SetActive(false);
            star->SetActive(static_cast<int>(i) <= shown);
        }
}

} // namespace pinfolk
