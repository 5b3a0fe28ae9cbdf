/*
 * Prepares the unit bar for the player's level when the scene starts. UnitsSelectUI compares the
 * level with each button's unlock level and strips the locked ones of their function;
 * UnitsSelectTabs shows one page of units at a time and marks a newly arrived tab. Both read the
 * level once, in Start, so a later level change has no effect on buttons or marks until Start runs
 * on a new instance.
 */
#include "ui/UnitsSelectUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "model/GameModel.h"
#include "ui/ButtonSelectCharacter.h"

namespace pinfolk {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

} // namespace

const engine::MethodTable& UnitsSelectUI::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<UnitsSelectUI>({
        {"DisableAllSelectUI", &UnitsSelectUI::DisableAllSelectUI},
    });
    return table;
}

void UnitsSelectUI::Start() {
    Instance = this;
    const int32_t level = GameModel::Level();
    // A mismatch is logged but does not stop the setup, because the loop below checks the index
    // before it reads a level.
    if (_unitUnlockLevel.size() != _unitsButtons.size())
        engine::Log::Error("UnitsSelectUI: " + std::to_string(_unitsButtons.size()) + " buttons but " +
                           std::to_string(_unitUnlockLevel.size()) +
                           " unlock levels; buttons without one stay open");
    for (size_t i = 0; i < _unitsButtons.size(); ++i) {
        engine::GameObject* button = _unitsButtons[i].Get();
        if (!button) continue;
        // A button without an entry gets 0. With 10 buttons and 8 levels, buttons 8 and 9 are open
        // to a player of level 0 or more.
        const int32_t unlock = i < _unitUnlockLevel.size() ? _unitUnlockLevel[i] : 0;
        if (level >= unlock) {
            button->SetActive(true);
            continue;
        }
        // Locking removes the Button component instead of disabling it, and nothing here adds it
        // back, so a locked button stays locked for the life of its object.
        if (auto* control = button->GetComponent<engine::Button>()) engine::Destroy(control);
        if (auto* image = button->GetComponent<engine::Image>()) {
            image->set_sprite(_lockedSprite);
            image->set_color({1, 1, 1, kLockedAlpha});
        }
        if (auto* select = button->GetComponent<ButtonSelectCharacter>()) select->DisablePrice();
    }
    // Must follow the loop, which activates unlocked buttons and would otherwise show these two
    // again. At level 9 they are hidden; at level 10 the unlock levels alone decide.
    if (level <= kLateButtonsHiddenUpToLevel) {
        if (kLateButtonA < _unitsButtons.size()) SetActive(_unitsButtons[kLateButtonA], false);
        if (kLateButtonB < _unitsButtons.size()) SetActive(_unitsButtons[kLateButtonB], false);
    }
}

void UnitsSelectUI::OnDestroy() {
    // Clears the pointer only if it still names this object, so that destroying an old instance
    // cannot drop a newer one that has already started.
    if (Instance == this) Instance = nullptr;
}

void UnitsSelectUI::DisableAllSelectUI() {
    for (const auto& go : _unitsSelect)
        SetActive(go, false);
}

const engine::MethodTable& UnitsSelectTabs::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<UnitsSelectTabs>({
        {"SetTabMelee", &UnitsSelectTabs::SetTabMelee},
        {"SetTabPistol", &UnitsSelectTabs::SetTabPistol},
        {"SetTabProjectile", &UnitsSelectTabs::SetTabProjectile},
        {"SetTabRifle", &UnitsSelectTabs::SetTabRifle},
        {"SetTabMisc", &UnitsSelectTabs::SetTabMisc},
    });
    return table;
}

void UnitsSelectTabs::Start() {
    // Comes before the marks are handled, because HideAllTabs clears them too and would erase one
    // shown earlier.
    SetTabMelee();
    const int32_t level = GameModel::Level();
    // A mark is shown once per level: at level 5, the first start shows the projectile mark and
    // records the level, and later starts return here. Levels without a new tab leave through the
    // last branch and record nothing.
    if (GameModel::IsTabShown(level)) return;
    engine::Ref<engine::GameObject> mark;
    if (level == kNewPistolLevel)
        mark = _squareNewTabPistol;
    else if (level == kNewProjectileLevel)
        mark = _squareNewTabProjectile;
    else if (level == kNewRifleLevel)
        mark = _squareNewTabRifle;
    else
        return;
    SetActive(mark, true);
    GameModel::SetTabShown(level);
}

// Hides the marks along with the pages, so choosing any tab, not just the marked one, removes the
// mark.
void UnitsSelectTabs::HideAllTabs() {
    SetActive(_squareNewTabProjectile, false);
    SetActive(_squareNewTabRifle, false);
    SetActive(_squareNewTabPistol, false);
    SetActive(_unitsMelee, false);
    SetActive(_unitsProjectile, false);
    SetActive(_unitsRifle, false);
    SetActive(_unitsPistol, false);
    SetActive(_unitsMisc, false);
}

void UnitsSelectTabs::SetTabMelee() {
    // Hiding comes first in each of these setters; in the other order the chosen page would be
    // switched off again.
    HideAllTabs();
    SetActive(_unitsMelee, true);
}
void UnitsSelectTabs::SetTabPistol() {
    HideAllTabs();
    SetActive(_unitsPistol, true);
}
void UnitsSelectTabs::SetTabProjectile() {
    HideAllTabs();
    SetActive(_unitsProjectile, true);
}
void UnitsSelectTabs::SetTabRifle() {
    HideAllTabs();
    SetActive(_unitsRifle, true);
}
void UnitsSelectTabs::SetTabMisc() {
    HideAllTabs();
    SetActive(_unitsMisc, true);
}

} // namespace pinfolk
