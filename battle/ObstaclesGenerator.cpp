/*
 * Lays out random props around a generator and keeps one generator root across scene loads. A
 * generator's Start and the root's Init both lead to ObstaclesGenerator::Init, which calls
 * Generate when the level differs from the last one laid out; Generate clears the old children and
 * calls Place once per prop. The root records itself as the kept one in Awake, and a scene
 * listener then switches its object on or off.
 */
#include "battle/ObstaclesGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

constexpr std::string_view kBattleScene = "Game";

engine::Ref<ObstacleGeneratorRoot>& KeptRoot() {
    static engine::Ref<ObstacleGeneratorRoot> root;
    return root;
}

// The kept tree shows in the battle scene alone: the map and the outros load around it. Each tree listens
// for itself; once it is gone its listener does nothing.
void ShowInBattleOnly(ObstacleGeneratorRoot& root) {
    engine::SceneManager::AddLoadedListener(
        [ref = engine::Ref<ObstacleGeneratorRoot>(&root)](const engine::Scene& scene) {
            if (ObstacleGeneratorRoot* r = ref.Get()) r->gameObject().SetActive(scene.name == kBattleScene);
        });
}

} // namespace

void ObstaclesGenerator::Start() {
    Init();
}

void ObstaclesGenerator::Init() {
    const int32_t level = GameModel::Level();
    if (level == lastLevel) return;
    Generate();
    // Set even when Generate found no templates, so the same level is not tried again at the next
    // Init.
    lastLevel = level;
}

void ObstaclesGenerator::Generate() {
    for (engine::Transform* child : transform().children())
        engine::Destroy(&child->gameObject());
    if (_obstacleTemplates.empty()) {
        engine::Log::Error("ObstaclesGenerator \"" + gameObject().name() + "\" has no obstacle templates");
        return;
    }
    const float x0 = transform().position().x;
    for (int i = 0; i < Count; ++i)
        Place(x0, i, true);
    for (int i = 0; i < 10; ++i)
        Place(x0, i, false);
}

void ObstaclesGenerator::Place(float x0, int i, bool plusRow) {
    engine::RandomStream& random = SceneryRandom();
    const engine::Vector3 origin = transform().position();
    // Each draw is a statement of its own, which fixes their order; moving or adding one shifts
    // the layout of the props that follow.
    const int k = random.Range(0, static_cast<int>(_obstacleTemplates.size()));
    const float r1 = random.value();
    const float r2 = random.value();
    float y = origin.y;
    if (_translateRandomY) y -= 2.0f + 2.0f * random.value();
    if (_translateSmallY) y += 0.1f * random.value();
    const float z = origin.z + r2 * static_cast<float>(ZDistMax);
    const float fi = static_cast<float>(i);
    // With i = 3 and r1 = 0.5 the +x row gives x0 + 27 and the other x0 - 32. The random part
    // grows with i, so the far props scatter more.
    const float x = plusRow ? x0 + 10.0f * r1 * fi + 4.0f * fi : x0 - (10.0f * r1 * fi + 4.0f * fi + 5.0f);
    engine::GameObject* prop = engine::Instantiate(_obstacleTemplates[static_cast<size_t>(k)], {x, y, z},
                                                   engine::Quaternion(1, 0, 0, 0));
    if (!prop) return;
    if (_random90Degree && random.value() > 0.5f) prop->transform().Rotate({0.0f, 90.0f, 0.0f});
    prop->transform().SetParent(&transform(), true);
}

void ObstacleGeneratorRoot::Init() {
    for (ObstaclesGenerator* g : gameObject().GetComponentsInChildren<ObstaclesGenerator>())
        if (g->isActiveAndEnabled()) g->Init();
}

ObstacleGeneratorRoot* ObstacleGeneratorRoot::Kept() {
    return KeptRoot().Get();
}

void ObstacleGeneratorRoot::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    KeptRoot() = engine::Ref<ObstacleGeneratorRoot>(this);
    ShowInBattleOnly(*this);
}

void ObstacleGeneratorRoot::OnDestroy() {
    // A root that took the slot later stays kept when an older one is destroyed.
    if (KeptRoot().Get() == this) KeptRoot() = {};
}

} // namespace pinfolk
