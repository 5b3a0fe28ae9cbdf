#include "content/UnitViewerScene.h"

#include <algorithm>
#include <cmath>

#include "battle/Character.h"
#include "battle/UnitColors.h"
#include "content/BattleView.h"
#include "content/GameGlobals.h"
#include "content/UnitLook.h"
#include "content/UnitTemplates.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/StickFigureRenderer.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "ui/AnimationPreviewButtons.h"
#include "ui/CamController.h"

namespace pinfolk {

namespace {

constexpr int kColumns = 5;
constexpr float kColumnSpacing = 3.7f;
constexpr float kRowSpacing = 7.0f;
// Canvas units are pixels; labels are 360 × 80 of them, shown 3.6 × 0.8 world units.
constexpr float kLabelScale = 0.01f;
constexpr float kLabelWidth = 360.0f;
constexpr float kLabelHeight = 80.0f;
// Degrees the label card leans back from upright.
constexpr float kLabelTilt = 62.0f;

std::vector<std::string> ClipsOf(const UnitData& unit) {
    std::vector<std::string> clips{unit.IDLE, unit.RUNNING};
    auto add = [&clips](const std::string& name) {
        if (!name.empty() && std::find(clips.begin(), clips.end(), name) == clips.end())
            clips.push_back(name);
    };
    if (unit.attackingAnimNames.empty()) add(unit.ATTACKING);
    for (const std::string& name : unit.attackingAnimNames)
        add(name);
    if (unit.wizard) add("Spawning");
    if (unit.legacyAnimation) add(unit.DEATH);
    return clips;
}

// The name on a card tilted back towards the ground before the unit: lying almost flat it takes no
// more of the screen than its own strip of ground, so the labels of rows far back stay apart; its lower
// edge stays above the ground, which would cut the letters.
void AddLabel(engine::GameObject& unit, const std::string& name) {
    auto* holder = engine::GameObject::Create("Label");
    holder->transform().set_position(unit.transform().position() + engine::Vector3(0.0f, 0.3f, -1.7f));
    const float tilt = glm::radians(kLabelTilt);
    holder->transform().set_rotation(engine::math::LookRotation({0.0f, -std::sin(tilt), std::cos(tilt)},
                                                                {0.0f, std::cos(tilt), std::sin(tilt)}));
    holder->transform().set_localScale({kLabelScale, kLabelScale, kLabelScale});
    auto* canvas = holder->AddComponent<engine::Canvas>();
    canvas->set_renderMode(engine::Canvas::RenderMode::WorldSpace);
    holder->AddComponent<engine::RectTransform>()->set_sizeDelta({kLabelWidth, kLabelHeight});
    auto* textObject = engine::GameObject::Create("Text", &holder->transform());
    textObject->AddComponent<engine::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = textObject->AddComponent<engine::Text>();
    text->set_text(name);
    // The longest names fit on one line at this size.
    text->set_fontSize(name.size() > 20 ? 24 : name.size() > 13 ? 30 : 40);
    text->set_alignment(engine::TextAnchor::MiddleCenter);
    text->set_color({1.0f, 1.0f, 1.0f, 1.0f});
}

void BuildUnitViewer() {
    const auto& catalog = UnitTemplates::Catalog().units;
    std::vector<const UnitData*> shown;
    for (const auto& [name, unit] : catalog)
        shown.push_back(&unit);
    // Small units in the front rows, giants at the back, so that none hides another.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const UnitData* a, const UnitData* b) { return a->look.height < b->look.height; });
    const int rows = (static_cast<int>(shown.size()) + kColumns - 1) / kColumns;
    const float halfWidth = 0.5f * kColumnSpacing * (kColumns - 1);
    const float depth = kRowSpacing * static_cast<float>(std::max(rows - 1, 0));
    BuildBattleLook(halfWidth + 6.0f, 0.5f * depth + 6.0f);

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->set_tag("MainCamera");
    // Framing the two front rows; the arrow keys walk on to the others.
    cameraObject->transform().set_position({0.0f, 5.0f, -0.5f * depth - 12.5f});
    cameraObject->transform().LookAt(engine::Vector3(0.0f, 1.0f, -0.5f * depth + 3.0f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CamController>();
    camera->fieldOfView = 45.0f;
    camera->farClipPlane = 800.0f;

    auto* viewer = engine::GameObject::Create("Unit viewer")->AddComponent<UnitViewer>();
    viewer->camera = camera;
    // Three-quarter view: turned from the camera (-z) a little to the figure's right.
    const engine::Quaternion turn = engine::math::Euler(0.0f, 215.0f, 0.0f);
    auto* preview = engine::GameObject::Create("Animation preview")->AddComponent<buttons>();
    for (size_t i = 0; i < shown.size(); ++i) {
        const UnitData& unit = *shown[i];
        const int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
        const engine::Vector3 at{static_cast<float>(column) * kColumnSpacing - halfWidth, 0.0f,
                                 static_cast<float>(row) * kRowSpacing - 0.5f * depth};
        engine::GameObject* go = engine::Instantiate(engine::Resources::Load("Units/" + unit.name), at, turn);
        if (!go) continue;
        // Still figures: no orders, no summoning, no dust, no health bar.
        if (Character* character = go->GetComponent<Character>()) character->set_enabled(false);
        if (engine::Transform* dust = go->transform().Find("dust")) dust->gameObject().SetActive(false);
        if (engine::Transform* health = go->transform().Find("Health")) health->gameObject().SetActive(false);
        AddLabel(*go, unit.name);
        // The animation preview panel plays the clips of the first unit with its own clip player; its
        // buttons alone choose what that unit plays.
        if (unit.legacyAnimation && !preview->go) {
            preview->go = go;
            continue;
        }
        viewer->units.push_back({go, ClipsOf(unit)});
    }
}

} // namespace

void UnitViewer::Start() {
    PlayAll();
}

void UnitViewer::Update() {
    timer_ += engine::Time::deltaTime();
    if (timer_ >= clipSeconds) {
        timer_ = 0.0f;
        ++clip_;
        PlayAll();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
        enemyDress = !enemyDress;
        ApplyDress();
    }
    if (engine::Camera* cam = camera.Get()) {
        const float step = 12.0f * engine::Time::deltaTime();
        engine::Vector3 p = cam->transform().position();
        if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) p.x -= step;
        if (engine::Input::GetKey(engine::KeyCode::RightArrow)) p.x += step;
        if (engine::Input::GetKey(engine::KeyCode::UpArrow)) p.z += step;
        if (engine::Input::GetKey(engine::KeyCode::DownArrow)) p.z -= step;
        cam->transform().set_position(p);
    }
}

void UnitViewer::PlayAll() {
    // Neighbours start at different clips, so that every motion is on show at once.
    for (size_t i = 0; i < units.size(); ++i) {
        const Shown& shown = units[i];
        engine::GameObject* go = shown.unit.Get();
        if (!go || shown.clips.empty()) continue;
        const std::string& clip = shown.clips[(static_cast<size_t>(clip_) + i) % shown.clips.size()];
        if (auto* animator = go->GetComponent<engine::Animator>())
            animator->Play(clip);
        else if (auto* animation = go->GetComponent<engine::Animation>())
            animation->CrossFade(clip, 0.2f);
    }
}

void UnitViewer::ApplyDress() {
    for (const Shown& shown : units) {
        engine::GameObject* go = shown.unit.Get();
        if (!go) continue;
        const Character* character = go->GetComponent<Character>();
        for (engine::StickFigureRenderer* figure : go->GetComponentsInChildren<engine::StickFigureRenderer>())
            figure->set_sharedMaterial(enemyDress && character ? character->_enemyMaterial : nullptr);
    }
}

void RegisterUnitViewerScene() {
    RegisterScene(kUnitViewerScene, BuildUnitViewer);
}

} // namespace pinfolk
