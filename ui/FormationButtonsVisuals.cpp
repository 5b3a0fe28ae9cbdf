/*
 * Builds the placement grid and carries a press from the screen to the character manager. Update
 * casts a ray from the pointer and finds the cell it hit; the cell checks that no screen blocks
 * it, then passes itself to the grid, which requests the unit. Two game events, subscribed from
 * Start to OnDestroy, restart or hide the grid.
 */
#include "ui/FormationButtonsVisuals.h"

#include <string>

#include "battle/CharacterManager.h"
#include "battle/TemplateSpawner.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "model/GameEvents.h"
#include "services/PrivacyPolicy.h"
#include "ui/NotificationUI.h"

namespace pinfolk {

namespace {

// The cells outside the main block, in the order they are made: two short columns on each side.
constexpr int32_t kExtraCells[][2] = {{3, -2},  {3, -1},  {3, 0},  {3, 1},  {4, -1},  {4, 0},
                                      {-4, -2}, {-4, -1}, {-4, 0}, {-4, 1}, {-5, -1}, {-5, 0}};

bool PointerOverInterface() {
    const engine::EventSystem* events = engine::EventSystem::current();
    // Without an event system, the pointer counts as being off the interface.
    return events && events->IsPointerOverGameObject();
}

} // namespace

void FormationButton::Init(int32_t column, int32_t row) {
    cellX = column;
    cellZ = row;
}

void FormationButton::OnTapped() {
    // A blocked tap is dropped, not kept for later.
    if (PrivacyPolicy::AnyUIActive() || PointerOverInterface() || PrivacyPolicy::AnyPolicyActive() ||
        NotificationUI::IsUIActive())
        return;
    if (FormationButtonsVisuals::Instance) FormationButtonsVisuals::Instance->OnPressButton(*this);
}

const engine::MethodTable& FormationButtonsVisuals::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<FormationButtonsVisuals>({
        {"RestartButtons", &FormationButtonsVisuals::RestartButtons},
        {"HideButtons", &FormationButtonsVisuals::HideButtons},
    });
    return table;
}

void FormationButtonsVisuals::Start() {
    Instance = this;
    // Tied to the object's lifetime rather than to its being enabled, so HideButtons does not end
    // the subscriptions.
    GameEvents::PlacementGridHidden.Subscribe(this, &FormationButtonsVisuals::HideButtons);
    GameEvents::PlacementGridRestarted.Subscribe(this, &FormationButtonsVisuals::RestartButtons);
    Buttons.clear();
    // Integer halves make the block even: 7 columns give -3 to 2, and 6 rows also give -3 to 2, so
    // 36 cells. The 12 extra ones make 48.
    const int32_t halfColumns = columns / 2;
    const int32_t halfRows = rows / 2;
    for (int32_t a = -halfColumns; a <= halfColumns - 1; ++a)
        for (int32_t b = -halfRows; b < -halfRows + 2 * halfRows; ++b)
            SpawnFormationButton(a, b);
    // These cells have fixed places that adjoin a block six columns wide; a different width would
    // make them overlap it or leave a gap.
    for (const auto& cell : kExtraCells)
        SpawnFormationButton(cell[0], cell[1]);
}

void FormationButtonsVisuals::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    GameEvents::PlacementGridHidden.Unsubscribe(this, &FormationButtonsVisuals::HideButtons);
    GameEvents::PlacementGridRestarted.Unsubscribe(this, &FormationButtonsVisuals::RestartButtons);
}

void FormationButtonsVisuals::SpawnFormationButton(int32_t column, int32_t row) {
    const engine::Vector3 p = transform().position();
    // Offsets follow the world axes from the grid's position: column -3 at spacing 4 lies 12 units
    // towards -x.
    const engine::Vector3 at{p.x + static_cast<float>(column * cellSpacing), p.y,
                             p.z + static_cast<float>(row * cellSpacing)};
    engine::GameObject* cell = TemplateSpawner::Spawn(kCellTemplate, at, engine::Quaternion(1, 0, 0, 0));
    // A failed spawn leaves no entry, so `Buttons` can hold fewer cells than the layout has.
    if (!cell) return;
    // Named by its place, so that a script can tap it.
    cell->set_name("FormationButton " + std::to_string(column) + " " + std::to_string(row));
    if (auto* button = cell->GetComponent<FormationButton>())
        button->Init(column, row);
    else
        engine::Log::Error(std::string(kCellTemplate) + " has no FormationButton; its taps place nothing");
    Buttons.emplace_back(cell);
    cell->transform().SetParent(&transform(), true);
}

void FormationButtonsVisuals::Update() {
    // A press on the battlefield taps the collider under it, as a finger would.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit)) return;
    // The search goes up through the parents, so the collider may sit on a child of the cell.
    if (auto* cell = hit.transform->gameObject().GetComponentInParent<FormationButton>()) cell->OnTapped();
}

void FormationButtonsVisuals::OnPressButton(FormationButton& cell) {
    CharacterManager* manager = _characterManager.Get();
    // The assigned manager has priority; with neither present the tap has no effect.
    if (!manager) manager = CharacterManager::Instance;
    if (manager) manager->SpawnCharacter(cell.gameObject());
}

void FormationButtonsVisuals::RestartButtons() {
    // Reactivates the existing cells instead of spawning new ones; empty references are skipped.
    for (const auto& cell : Buttons)
        if (cell) cell->SetActive(true);
}

void FormationButtonsVisuals::HideButtons() {
    gameObject().SetActive(false);
}

} // namespace pinfolk
