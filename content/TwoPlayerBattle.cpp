/*
 * Builds the two-player battle in code: first the templates, then the scene that uses them.
 * RegisterTwoPlayerTemplates ties each template path to a builder function, and the networked ones
 * are also made known to the network manager under the same path. BuildTwoPlayerBattle runs that
 * registration first, then creates the field, cameras, heads-up display and connection panel. Many
 * scene objects are named with constants of the net classes, so those names are the link between
 * this layout and the match code.
 */
#include "content/TwoPlayerBattle.h"

#include <array>
#include <string>

#include "battle/Archer.h"
#include "battle/Castle.h"
#include "content/Battlefield.h"
#include "content/UnitFigure.h"
#include "content/UnitLook.h"
#include "content/UnitParts.h"
#include "content/UnitTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/networking/NetworkIdentity.h"
#include "engine/networking/NetworkManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "net/ArcherMultiplayer.h"
#include "net/CharacterManagerMultiplayer.h"
#include "net/CharacterMultiplayer.h"
#include "net/GameManagerMultiplayer.h"
#include "net/NetCalls.h"
#include "net/TwoPlayer.h"
#include "ui/CamController.h"
#include "ui/ConnectionPanel.h"
#include "ui/Mobile.h"
#include "ui/MobileMultiplayer.h"
#include "ui/UiBuilder.h"

namespace pinfolk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using ui::Place;

// A networked template's path is used for the resource, for its NetworkIdentity and for the
// network manager, and must be the same in all three. Units append their type name to the prefix,
// as in "TwoPlayer/Units/Archer".
constexpr const char* kPlayerTemplate = "TwoPlayer/Player";
constexpr const char* kUnitsPrefix = "TwoPlayer/Units/";
constexpr const char* kArrowTemplate = "TwoPlayer/Arrow";
constexpr const char* kUnitEffect = "TwoPlayer/NewUnitEffect";
constexpr const char* kDeathEffect = "TwoPlayer/DeathEffect";
constexpr const char* kBombExplosion = "TwoPlayer/BombExplosion";
constexpr const char* kKillLabel = "TwoPlayer/KillLabel";
constexpr const char* kTroopButton = "TwoPlayer/TroopButton";

// Where the two players stand: the host at negative x. World units; the field's ground is at y = 3.
constexpr float kPlayerX = 40.0f;
// For one castle; BuildPlayer gives each player two, so 500 in all.
constexpr float kCastleLives = 250.0f;

// The unit name is the key into the unit catalog, the end of the template path and the button's
// caption, so it must match a catalog entry exactly.
struct TwoPlayerTroop {
    const char* unit;
    int32_t cost;
};
// The two-player army: a unit of each kind of fighting, priced as in the campaign.
constexpr std::array<TwoPlayerTroop, 5> kTroops{{
    {"UnarmedKnight", 30},
    {"Archer", 60},
    {"ShieldKnight", 80},
    {"Goblin", 40},
    {"Giant", 200},
}};

// Created on the first call and then shared by every Block, so changing this mesh would change all
// of them. Blocks differ by scale and material alone.
std::shared_ptr<engine::Mesh> BoxMesh() {
    static std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Box();
    return mesh;
}

// The size is applied as the object's scale, which children inherit. Give a block that will carry
// children a size of 1, as the castle towers do. A null parent puts it at the top of the scene.
GameObject* Block(engine::Transform* parent, const char* name, const Vector3& at, const Vector3& size,
                  const Color& colour) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().set_localPosition(at);
    go->transform().set_localScale(size);
    go->AddComponent<engine::MeshFilter>(BoxMesh());
    go->AddComponent<engine::MeshRenderer>(engine::Material::Create(colour));
    return go;
}

// A networked one-shot puff of particles. `path` must be the one the template is registered under.
// The callers give NetLifetime 1.5 or 2.0 seconds, more than the 0.9 upper value of the particles'
// lifetime.
GameObject* Effect(const char* path, const Color& colour, float seconds, int burst) {
    auto* root = GameObject::Create("Effect");
    root->AddComponent<engine::NetworkIdentity>(path);
    root->AddComponent<NetLifetime>()->seconds = seconds;
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->startColor = colour;
    particles->startLifetime = {0.4f, 0.9f};
    particles->startSpeed = {2.0f, 6.0f};
    particles->startSize = {0.3f, 0.7f};
    particles->shape = engine::ParticleSystemShape::Hemisphere;
    // With no steady rate, the single burst at time 0 is all that is emitted.
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts.push_back({0.0f, burst, 1, 0.01f});
    particles->fadeOut = true;
    return root;
}

// The player template holds everything one player owns: match controller, army builder, two
// castles and a camera. It loads the effects, the button, the kill label and the unit templates by
// path, so those must be registered before it is built.
GameObject* BuildPlayer() {
    auto* root = GameObject::Create("Player");
    root->AddComponent<engine::NetworkIdentity>(kPlayerTemplate);
    auto* match = root->AddComponent<GameManagerMultiplayer>();
    match->fadespeed = 1.5f;
    auto* army = root->AddComponent<CharacterManagerMultiplayer>();
    army->newUnitEffect = engine::Resources::Load(kUnitEffect);
    army->button = engine::Resources::Load(kTroopButton);
    army->bombExplosion = engine::Resources::Load(kBombExplosion);
    army->killLabel = engine::Resources::Load(kKillLabel);
    army->rectangleStyle.background = Color{0.2f, 0.8f, 0.2f, 0.25f};
    // The starting gold covers an Archer at 60 and a ShieldKnight at 80, 140 together, but not a
    // Giant at 200.
    army->gold = 150.0f;
    army->maxGold = 600.0f;
    army->addGold = 10;
    army->addGoldTime = 1.0f;
    army->bombLoadingSpeed = 1.0f / 30.0f;
    army->BombRange = 14.0f;
    const UnitCatalog& catalog = UnitTemplates::Catalog();
    for (const TwoPlayerTroop& t : kTroops) {
        MultiplayerTroop troop;
        troop.deployableTroops = engine::Resources::Load(std::string(kUnitsPrefix) + t.unit);
        troop.troopCosts = t.cost;
        troop.label = t.unit;
        // A name the catalog lacks keeps the default damage and lives but still takes its slot, so
        // indexes into army->troops stay equal to those into kTroops.
        if (const UnitData* unit = catalog.Find(t.unit)) {
            troop.damage = unit->damage;
            troop.lives = unit->lives;
            troop.buttonImage = Color::White();
        }
        army->troops.push_back(std::move(troop));
    }
    // Two castles in front of the player (its own axes: +x points away from the field's middle).
    for (int i = 0; i < 2; ++i) {
        // The tower itself is an unscaled, undrawn carrier named "0" or "1"; its children are what
        // is seen. The Keep is 8 high around y = 4, so it ends at 8, and the Roof, 1.2 high around
        // 8.6, starts there.
        GameObject* tower = Block(&root->transform(), std::to_string(i).c_str(),
                                  {6.0f, 0.0f, i == 0 ? -9.0f : 9.0f}, {1, 1, 1}, Color::Hex(0x9a8f80));
        tower->GetComponent<engine::MeshRenderer>()->set_enabled(false);
        Block(&tower->transform(), "Keep", {0.0f, 4.0f, 0.0f}, {6.0f, 8.0f, 6.0f}, Color::Hex(0x9a8f80));
        Block(&tower->transform(), "Roof", {0.0f, 8.6f, 0.0f}, {7.0f, 1.2f, 7.0f}, Color::Hex(0x6b4f3a));
        // Repeats the Keep's box on the object that has the Castle component. Resize the Keep and
        // this together, or hits and looks drift apart.
        tower->AddComponent<engine::BoxCollider>(Vector3{0, 4, 0}, Vector3{6, 8, 6});
        auto* castle = tower->AddComponent<Castle>();
        castle->lives = kCastleLives;
        castle->size = 3.0f;
    }
    GameObject* camera = GameObject::Create(std::string(twoplayer::kCameraChild), &root->transform());
    camera->set_tag("MainCamera");
    // The new player object is still unplaced, so world and player axes agree when LookAt runs.
    // From (34, 30) to (-40, 0) the view runs 74 along and 30 down, a pitch of about 22 degrees.
    camera->transform().set_localPosition({34.0f, 30.0f, 0.0f});
    camera->transform().LookAt(Vector3{-kPlayerX, 0.0f, 0.0f});
    auto* view = camera->AddComponent<engine::Camera>();
    view->fieldOfView = 55.0f;
    view->farClipPlane = 1500.0f;
    // Its angles are its own within the player object, which already faces the field.
    camera->AddComponent<CamController>();
    // Both player objects come with such a camera under the same tag, so it starts switched off;
    // match->cam is the handle for switching it on.
    camera->SetActive(false);
    match->cam = camera;
    return root;
}

engine::AnimationClipPtr ClipOf(const UnitData& unit, const std::string& name) {
    for (const UnitClipData& clip : unit.clips)
        if (clip.name == name)
            return engine::MakeClip(clip.name, clip.length,
                                    clip.loop ? engine::WrapMode::Loop : engine::WrapMode::Once, {});
    // A unit without a clip of that name still gets a one-second looping one, so every animator
    // state has a clip to play.
    return engine::MakeClip(name, 1.0f, engine::WrapMode::Loop, {});
}

// Assembles one networked fighter from its catalog data. The attack distance is capped at 14: a
// reach of 40 becomes 14, while 2 stays 2. Units that shoot arrows get the bow parts on top; the
// figure is attached last, once the rest of the object is in place.
GameObject* BuildUnit(const UnitData& data) {
    const std::string path = std::string(kUnitsPrefix) + data.name;
    auto* root = GameObject::Create(data.name);
    root->AddComponent<engine::NetworkIdentity>(path);
    AddUnitBody(*root, data);
    root->AddComponent<UnitLook>()->figure = data.look;

    auto controller = std::make_shared<engine::AnimatorController>(data.name);
    controller->AddState(data.IDLE, ClipOf(data, data.IDLE));
    controller->AddState(data.RUNNING, ClipOf(data, data.RUNNING));
    // Idle and running states carry the unit's own clip names, but the attack state and its Bool
    // parameter have one fixed name for all units. The net code can thus set the same parameter
    // whatever the unit calls its attack clip.
    controller->AddState(CharacterMultiplayer::kAttacking, ClipOf(data, data.ATTACKING));
    controller->AddParameter(CharacterMultiplayer::kAttacking, engine::AnimatorParameterType::Bool);
    AddWhileSetTransitions(*controller, CharacterMultiplayer::kAttacking, data.RUNNING);
    controller->SetDefaultState(data.RUNNING);
    root->AddComponent<engine::Animator>(controller);

    auto* unit = root->AddComponent<CharacterMultiplayer>();
    unit->lives = data.lives;
    unit->damage = data.damage;
    // The campaign's ranged reach spans its long field; the two-player field is short.
    unit->minAttackDistance = std::min(data.minAttackDistance, 14.0f);
    unit->castleStoppingDistance = 2.0f;
    unit->unitType = data.name;
    unit->dieParticles = engine::Resources::Load(kDeathEffect);
    unit->healthBarFill = AddUnitHealthBar(*root, data.look.height, HealthBarBacking::None);
    GameObject::Create(CharacterMultiplayer::kSelectedObject, &root->transform());
    if (data.projectile == "Arrow") {
        auto* bow = root->AddComponent<ArcherMultiplayer>();
        bow->arrow = engine::Resources::Load(kArrowTemplate);
        auto* spawner = GameObject::Create("Arrow spawner", &root->transform());
        // Heights follow the figure: for a look 2 units high the arrow leaves at 1.6 and the held
        // arrow sits at 1.5.
        spawner->transform().set_localPosition({0.3f, data.look.height * 0.8f, 0.8f});
        bow->arrowSpawner = spawner;
        GameObject* held = Block(&root->transform(), "Held arrow", {0.35f, data.look.height * 0.75f, 0.4f},
                                 {0.05f, 0.05f, 0.9f}, Color::Hex(0x5a3d22));
        // Hidden at first; the bow gets it as animationArrow to show when needed.
        held->SetActive(false);
        bow->animationArrow = held;
    }
    AttachUnitFigure(*root);
    return root;
}

GameObject* BuildArrow() {
    auto* root = GameObject::Create("Arrow");
    root->AddComponent<engine::NetworkIdentity>(kArrowTemplate);
    root->AddComponent<NetLifetime>()->seconds = 3.0f;
    // The shaft is longest along local z, so the launched arrow must have its z axis on the flight
    // direction to look right.
    Block(&root->transform(), "Shaft", {0, 0, 0}, {0.06f, 0.06f, 1.0f}, Color::Hex(0x5a3d22));
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->set_mass(0.6f);
    return root;
}

// Has no NetworkIdentity, so it is a purely local widget. It is as wide as the kill list, whose
// height of 200 takes seven labels of 26 (182). The text is empty until whoever creates it fills
// it in.
GameObject* BuildKillLabel() {
    auto* root = GameObject::Create("Kill label");
    root->AddComponent<engine::RectTransform>()->set_sizeDelta({320.0f, 26.0f});
    ui::Label("Text", root->transform(), Place::Stretch(), "", 18, engine::TextAnchor::MiddleRight,
              Color::Hex(0xffd27f));
    return root;
}

// Local like the kill label. The Button sits on the root, and Outline and Face ignore raycasts so
// that they do not take its clicks. Five buttons of 150 use 750 of the 820 wide troop row, leaving
// 70 for the gaps.
GameObject* BuildTroopButton() {
    auto* root = GameObject::Create("Troop");
    root->AddComponent<engine::RectTransform>()->set_sizeDelta({150.0f, 96.0f});
    root->AddComponent<engine::Image>();
    root->AddComponent<engine::Button>();
    // The negative inset makes it reach past the button's edge. Face is added after it and covers
    // the middle, so when switched on it shows as a yellow rim.
    engine::Image* outline =
        ui::Panel("Outline", root->transform(), Place::Stretch({0, 0}, {1, 1}, {-4, -4}), Color{1, 1, 0, 1});
    outline->set_raycastTarget(false);
    outline->gameObject().SetActive(false);
    ui::Panel("Face", root->transform(), Place::Stretch(), Color::Hex(0x2f4f6f))->set_raycastTarget(false);
    ui::Label("Text", root->transform(), Place::Stretch({0, 0}, {1, 1}, {6, 4}), "", 14,
              engine::TextAnchor::MiddleCenter);
    return root;
}

// Lays out the widgets under the names the match controller and army builder define; renaming one
// here without its constant breaks the link. Nothing is switched off here, so the warnings and the
// result panel leave this function active.
void BuildHud(engine::Transform& canvas) {
    engine::Transform* top =
        &ui::Group("Castles", canvas, Place::Stretch({0, 1}, {1, 1}, {0, 0}))->transform();
    for (bool left : {true, false}) {
        // Mirrors one layout for both sides: the left backing hangs from anchor 0 at +20, the
        // right one from anchor 1 at -20, each 20 inside its screen edge.
        const float ax = left ? 0.0f : 1.0f, sign = left ? 1.0f : -1.0f;
        engine::Image* back =
            ui::Panel(left ? "Left castle backing" : "Right castle backing", *top,
                      Place::At({ax, 1}, {sign * 20.0f, -20.0f}, {340, 40}, {ax, 1}), Color{0, 0, 0, 0.55f});
        engine::Image* bar =
            ui::Panel(left ? GameManagerMultiplayer::kLeftCastleBar : GameManagerMultiplayer::kRightCastleBar,
                      back->transform(), Place::Stretch({0, 0}, {1, 1}, {4, 4}), Color::Red());
        // A filled image can show part of itself by its fill amount, so the bar can shrink without
        // its rectangle changing.
        bar->set_type(engine::Image::Type::Filled);
        bar->set_fillMethod(left ? engine::Image::FillMethod::Horizontal
                                 : engine::Image::FillMethod::Horizontal);
        ui::Label(left ? GameManagerMultiplayer::kLeftCastleText : GameManagerMultiplayer::kRightCastleText,
                  back->transform(), Place::Stretch(), "0", 22);
    }
    // Gold and bomb at the top middle.
    engine::Image* goldBack = ui::Panel(
        "Gold backing", canvas, Place::At({0.5f, 1}, {0, -20}, {260, 40}, {0.5f, 1}), Color{0, 0, 0, 0.55f});
    engine::Image* gold = ui::Panel(CharacterManagerMultiplayer::kGoldBar, goldBack->transform(),
                                    Place::Stretch({0, 0}, {1, 1}, {4, 4}), Color::Hex(0xd9a441));
    gold->set_type(engine::Image::Type::Filled);
    ui::Label(CharacterManagerMultiplayer::kGoldText, goldBack->transform(), Place::Stretch(), "0", 22);
    engine::Button* bomb =
        ui::TextButton(CharacterManagerMultiplayer::kBombButton, canvas,
                       Place::At({1, 0}, {-20, 140}, {140, 60}, {1, 0}), "BOMB", {}, Color::Hex(0x7a2f2f));
    // Lies just under the bomb button: 12 high from y = 124, it ends at 136, and the button starts
    // at 140.
    engine::Image* loading = ui::Panel(CharacterManagerMultiplayer::kLoadingBar, canvas,
                                       Place::At({1, 0}, {-20, 124}, {140, 12}, {1, 0}), Color::Red());
    loading->set_type(engine::Image::Type::Filled);
    loading->set_raycastTarget(false);
    (void)bomb;
    ui::TextButton(CharacterManagerMultiplayer::kSelectionButton, canvas,
                   Place::At({1, 0}, {-180, 140}, {160, 60}, {1, 0}), "Select", {}, Color::Hex(0x3b6ea5));
    ui::Group(CharacterManagerMultiplayer::kTroopButtons, canvas,
              Place::At({0, 0}, {20, 20}, {820, 100}, {0, 0}));
    ui::Group(CharacterManagerMultiplayer::kKillsList, canvas,
              Place::At({1, 1}, {-20, -80}, {320, 200}, {1, 1}));
    ui::Label(CharacterManagerMultiplayer::kGoldWarning, canvas, Place::At({0.5f, 0}, {0, 140}, {500, 40}),
              "Not enough gold!", 26, engine::TextAnchor::MiddleCenter, Color::Hex(0xffd27f));
    ui::Label(CharacterManagerMultiplayer::kDeployWarning1, canvas,
              Place::At({0.5f, 0.5f}, {0, 80}, {600, 40}), "Place your units on your own half!", 26,
              engine::TextAnchor::MiddleCenter, Color::Hex(0xff8080));
    ui::Label(CharacterManagerMultiplayer::kDeployWarning2, canvas,
              Place::At({0.5f, 0.5f}, {0, 80}, {600, 40}), "Place your units on your own half!", 26,
              engine::TextAnchor::MiddleCenter, Color::Hex(0xff8080));

    // The result.
    engine::Image* result =
        ui::Panel(GameManagerMultiplayer::kResultPanel, canvas, Place::At({0.5f, 0.5f}, {0, 0}, {560, 340}),
                  Color{0.1f, 0.1f, 0.1f, 0.95f});
    // Gives the panel and all it contains one common alpha.
    result->gameObject().AddComponent<engine::CanvasGroup>();
    engine::Transform& r = result->transform();
    ui::Label(GameManagerMultiplayer::kResultTitle, r, Place::At({0.5f, 1}, {0, -50}, {500, 70}), "", 54);
    // Captions and values are 200 wide with positions 200 apart (-90 and 110), so the two columns
    // meet without overlapping. Rows are 40 apart.
    ui::Label("Duration caption", r, Place::At({0.5f, 1}, {-90, -120}, {200, 36}), "Duration", 24);
    ui::Label(GameManagerMultiplayer::kDuration, r, Place::At({0.5f, 1}, {110, -120}, {200, 36}), "", 24);
    ui::Label("Killed enemies caption", r, Place::At({0.5f, 1}, {-90, -160}, {200, 36}), "Enemies killed",
              24);
    ui::Label(GameManagerMultiplayer::kKilledEnemies, r, Place::At({0.5f, 1}, {110, -160}, {200, 36}), "",
              24);
    ui::Label("Killed allies caption", r, Place::At({0.5f, 1}, {-90, -200}, {200, 36}), "Allies lost", 24);
    ui::Label(GameManagerMultiplayer::kKilledAllies, r, Place::At({0.5f, 1}, {110, -200}, {200, 36}), "", 24);
    ui::TextButton("Back to menu button", r, Place::At({0.5f, 0}, {0, 30}, {240, 60}, {0.5f, 0}), "MENU", [] {
        // The player objects are spawned by the network after this display is built and may be
        // gone again, so the local one is looked up at the click rather than captured. If found,
        // its backToMenu does the work and the steps below are skipped.
        for (GameObject* go : engine::World::Get().Objects())
            if (auto* match = go->GetComponent<GameManagerMultiplayer>(); match && match->isLocalPlayer())
                return match->backToMenu();
        // The match has gone with the host: back to the connection panel.
        engine::NetworkManager::Get().showConnectionControls = true;
        // The time scale belongs to the engine, not to the scene, so a slowed or stopped clock is
        // set back before the scene is loaded again.
        engine::Time::set_timeScale(1.0f);
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    });
}

// The buttons keep a plain pointer to the MobileMultiplayer made here, which is not a child of the
// canvas. That object must live as long as the buttons do.
void BuildControls(engine::Transform& canvas) {
    auto* controls = GameObject::Create(std::string(MobileMultiplayer::kObjectName));
    auto* mobile = controls->AddComponent<MobileMultiplayer>();
    engine::Transform& buttons =
        ui::Group(std::string(MobileMultiplayer::kButtonsPanel), canvas, Place::Stretch())->transform();
    struct Pan {
        const char* name;
        const char* direction;
        engine::Vector2 at;
    };
    // Offsets are taken from a centre at x = 140, so left and right stand at 60 and 220. The
    // direction word is both the caption and the value given to PanButton, so rewording a caption
    // changes the command as well.
    for (const Pan& pan :
         {Pan{"Pan left button", "left", {-80, 0}}, Pan{"Pan right button", "right", {80, 0}},
          Pan{"Pan up button", "up", {0, 70}}, Pan{"Pan down button", "down", {0, -70}}}) {
        engine::Button* b =
            ui::TextButton(pan.name, buttons, Place::At({0, 0.5f}, {140 + pan.at.x, pan.at.y}, {64, 56}),
                           pan.direction, {}, Color{0.2f, 0.2f, 0.2f, 0.6f});
        // The button has no click action; panning goes through this component on the same object.
        auto* hold = b->gameObject().AddComponent<PanButton>();
        hold->controls = mobile;
        hold->direction = pan.direction;
    }
    ui::TextButton(
        std::string(MobileMultiplayer::kDeployButton), buttons, Place::At({0, 0.5f}, {140, -150}, {160, 56}),
        "Deploy", [mobile] { mobile->toggleDeployMode(); }, Color::Hex(0x3b6ea5));
    ui::TextButton(
        std::string(MobileMultiplayer::kSwitchButton), buttons, Place::At({0, 0.5f}, {140, -215}, {160, 56}),
        "Select units", [mobile] { mobile->switchSelectionMode(); }, Color::Hex(0x3b6ea5));
}

} // namespace

void RegisterTwoPlayerTemplates() {
    engine::NetworkManager& net = engine::NetworkManager::Get();
    // Both devices name the same networked classes, in the same order, before they meet.
    RegisterNetCarrier<GameManagerMultiplayer>();
    RegisterNetCarrier<CharacterManagerMultiplayer>();
    RegisterNetCarrier<CharacterMultiplayer>();
    RegisterNetCarrier<ArcherMultiplayer>();
    RegisterNetCarrier<NetLifetime>();
    // What is registered is a function that builds the template, not a finished object, so each
    // builder may load other paths as long as they are registered by the time it runs.
    engine::Resources::Register(kUnitEffect,
                                [] { return Effect(kUnitEffect, Color::Hex(0xfff2a8), 1.5f, 30); });
    engine::Resources::Register(kDeathEffect,
                                [] { return Effect(kDeathEffect, Color::Hex(0x8b1a1a), 1.5f, 40); });
    engine::Resources::Register(kBombExplosion,
                                [] { return Effect(kBombExplosion, Color::Hex(0xff7a1a), 2.0f, 160); });
    engine::Resources::Register(kArrowTemplate, BuildArrow);
    engine::Resources::Register(kKillLabel, BuildKillLabel);
    engine::Resources::Register(kTroopButton, BuildTroopButton);
    // Only templates with a NetworkIdentity are listed; the kill label and the troop button stay
    // local to each device.
    for (const char* path : {kUnitEffect, kDeathEffect, kBombExplosion, kArrowTemplate})
        net.RegisterSpawnable(path);
    const UnitCatalog& catalog = UnitTemplates::Catalog();
    for (const TwoPlayerTroop& t : kTroops) {
        const UnitData* unit = catalog.Find(t.unit);
        // A missing unit type costs just that unit its template; the others are still registered.
        if (!unit) {
            engine::Log::Error(std::string("two-player: no unit type ") + t.unit + " in units.toml");
            continue;
        }
        const std::string path = std::string(kUnitsPrefix) + t.unit;
        // Copies the pointer, not the data, so the catalog must stay in place and unchanged in
        // layout for as long as the unit can be built.
        engine::Resources::Register(path, [unit] { return BuildUnit(*unit); });
        net.RegisterSpawnable(path);
    }
    // Comes after the templates it loads. It is handed over as the player template, apart from the
    // spawnable list.
    engine::Resources::Register(kPlayerTemplate, BuildPlayer);
    net.SetPlayerTemplate(kPlayerTemplate);
    // The starts lie 40 either side of the middle, 80 apart.
    net.SetPlayerStarts({{{-kPlayerX, battlefield::kGroundHeight, 0.0f}, {1, 0, 0, 0}},
                         {{kPlayerX, battlefield::kGroundHeight, 0.0f}, {1, 0, 0, 0}}});
}

void BuildTwoPlayerBattle() {
    // Has to come first, and runs again whenever the scene is rebuilt, as when the result panel's
    // button reloads it. The registrations must therefore bear being repeated.
    RegisterTwoPlayerTemplates();
    engine::NetworkManager::Get().showConnectionControls = true;

    auto* sun = GameObject::Create("Directional Light");
    sun->transform().set_localEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    engine::Instantiate(engine::Resources::Load("Backgrounds/Background0"));
    for (float x : {-25.0f, 25.0f})
        for (float z : {-20.0f, 20.0f}) {
            GameObject* flag = GameObject::Create("Flag");
            flag->set_tag(std::string(twoplayer::kFlag));
            flag->transform().set_position({x, battlefield::kGroundHeight, z});
            // The pole is 6 high around y = 3, so it stands on the ground. The cloth, 1.6 wide
            // around x = 0.9, begins at 0.1, the pole's side.
            Block(&flag->transform(), "Pole", {0, 3, 0}, {0.2f, 6, 0.2f}, Color::Hex(0x6b4f3a));
            Block(&flag->transform(), "Cloth", {0.9f, 5.2f, 0}, {1.6f, 1.0f, 0.05f}, Color::White());
        }
    // This marker and the range light below are tied to the army builder by name alone; their
    // pointers are not kept.
    GameObject* marker = Block(nullptr, CharacterManagerMultiplayer::kTarget, {0, 0, 0}, {1.2f, 0.1f, 1.2f},
                               Color{0.2f, 1.0f, 0.3f, 1.0f});
    (void)marker;
    GameObject* range = GameObject::Create(CharacterManagerMultiplayer::kBombRange);
    auto* spot = range->AddComponent<engine::Light>();
    spot->type = engine::LightType::Spot;
    spot->range = 120.0f;
    // A quarter turn about x points the spotlight straight down at the ground.
    range->transform().set_localEulerAngles({90.0f, 0.0f, 0.0f});

    // Seen before both players are there: the field from the side.
    auto* lobby = GameObject::Create("Lobby camera");
    lobby->transform().set_position({0.0f, 45.0f, -70.0f});
    lobby->transform().LookAt(Vector3{0.0f, 3.0f, 0.0f});
    // The low depth draws this view before cameras of higher depth, so an active player camera
    // covers it.
    lobby->AddComponent<engine::Camera>()->depth = -1;

    GameObject* canvasObject = ui::ScreenCanvas("Two-player HUD", 10);
    engine::Transform& canvas = canvasObject->transform();
    BuildHud(canvas);
    // The touch controls where there is touch; with the mouse, clicks place units and the free camera
    // takes the keys, the held middle button and the wheel.
    if (engine::Input::touchSupported()) BuildControls(canvas);

    // Opaque, full-screen and added after the display and the touch controls, so it covers them.
    // Widgets added to the canvas later would show on top of it.
    engine::Image* connection = ui::Panel(GameManagerMultiplayer::kConnectionPanel, canvas, Place::Stretch(),
                                          Color{0.05f, 0.08f, 0.12f, 1.0f});
    connection->gameObject().AddComponent<engine::CanvasGroup>();
    ui::Label("Connection title", connection->transform(), Place::At({0.5f, 1}, {0, -90}, {900, 80}),
              "Two players", 56);
    connection->gameObject().AddComponent<ConnectionPanel>();
    ui::TextButton("Back to map button", connection->transform(), Place::At({0, 0}, {120, 50}, {200, 60}),
                   "MAP", [] {
                       engine::NetworkManager& net = engine::NetworkManager::Get();
                       // A host is a client too, so the server role is tested first; the other
                       // order would end only its client side. With no connection neither branch
                       // runs and the map just loads.
                       if (net.isServer())
                           net.StopHost();
                       else if (net.isClient())
                           net.StopClient();
                       engine::SceneManager::LoadScene("Map");
                   });
}

} // namespace pinfolk
