/*
 * Instantiates unit, effect and music templates and checks the components, values and children
 * that come out, partly by running frames and by a pointer raycast. Tests on the fixture start
 * from UnitContentTest, which empties the world and registers the templates before each one, and
 * build their units through Make. UnitWeaponsTest at the end is a plain TEST and so repeats that
 * setup and teardown itself. Animation, rendering and widgets are installed only in the tests that
 * use them.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Archer.h"
#include "battle/Arrow.h"
#include "battle/Character.h"
#include "battle/EnergyBall.h"
#include "battle/SoundsGroup.h"
#include "battle/UnitAbilities.h"
#include "battle/UnitColors.h"
#include "battle/UnitsRegistry.h"
#include "content/UnitLook.h"
#include "content/UnitTemplates.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Slider.h"
#include "tests/content/UnitContentFixture.h"
#include "ui/GameMusic.h"

namespace pinfolk {
namespace {

class UnitTemplatesTest : public UnitContentTest {
  protected:
    // `type` is the name below "Units/", the same as the entry's name in units.toml. The unit
    // stands at the origin without rotation.
    static engine::GameObject* Make(const std::string& type) {
        return engine::Instantiate(engine::Resources::Load("Units/" + type), {0, 0, 0},
                                   engine::Quaternion(1, 0, 0, 0));
    }
};

TEST_F(UnitTemplatesTest, EveryRegistryTypeAndTheSummonedOnesHaveATemplate) {
    // Has to come before the loop, which walks the registry's table.
    UnitsRegistry::Init();
    for (const auto& [type, info] : UnitsRegistry::UnitsInfo)
        EXPECT_TRUE(engine::Resources::Has(info.resourcePath()));
    // Named outright, so that they are checked whether or not the registry lists them.
    EXPECT_TRUE(engine::Resources::Has("Units/Skeleton"));
    EXPECT_TRUE(engine::Resources::Has("Units/ShieldKnightLight"));
    // Matches the data, which has no entry for Random either.
    EXPECT_FALSE(engine::Resources::Has("Units/Random"));
    EXPECT_TRUE(engine::Resources::Has("Game/BloodRedDarker"));
    EXPECT_TRUE(engine::Resources::Has("Music/Music"));
}

TEST_F(UnitTemplatesTest, AUnitCarriesItsValuesAndTheChildrenTheControllerLooksUp) {
    engine::GameObject* giant = Make("Giant");
    ASSERT_TRUE(giant);
    // Expected values are taken from the catalogue, so retuning the Giant in units.toml does not
    // break the comparisons below. The factor of 2 against Goblins is the exception and has to be
    // changed along with the data.
    const UnitData& data = *UnitTemplates::Catalog().Find(UnitType::Giant);
    const Character* character = giant->GetComponent<Character>();
    ASSERT_TRUE(character);
    EXPECT_EQ(character->UnitType, UnitType::Giant);
    EXPECT_EQ(character->lives, data.lives);
    EXPECT_EQ(character->damage, data.damage);
    EXPECT_EQ(character->minAttackDistance, data.minAttackDistance);
    ASSERT_TRUE(character->_unitDamageFactors.Find(UnitType::Goblin));
    EXPECT_EQ(*character->_unitDamageFactors.Find(UnitType::Goblin), 2.0f);
    // Find gives null for a type without a factor of its own, so a missing entry can be told from
    // a factor of 1.
    EXPECT_FALSE(character->_unitDamageFactors.Find(UnitType::Knight));

    const engine::NavMeshAgent* agent = giant->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->speed(), data.speed);
    EXPECT_EQ(agent->radius(), data.radius);
    EXPECT_EQ(agent->stoppingDistance(), data.stoppingDistance);
    EXPECT_TRUE(giant->GetComponent<engine::CapsuleCollider>());
    EXPECT_TRUE(giant->GetComponent<UnitColors>());
    ASSERT_TRUE(giant->GetComponent<UnitLook>());
    EXPECT_EQ(giant->GetComponent<UnitLook>()->figure, data.look);

    engine::Transform* health = giant->transform().Find("Health");
    ASSERT_TRUE(health);
    engine::Transform* bar = health->Find("Healthbar");
    ASSERT_TRUE(bar);
    const engine::Slider* slider = bar->gameObject().GetComponent<engine::Slider>();
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->fillRect());
    EXPECT_TRUE(giant->transform().Find("selected object"));
    ASSERT_TRUE(giant->transform().Find("dust"));
    EXPECT_TRUE(giant->transform().Find("dust")->gameObject().GetComponent<engine::ParticleSystem>());

    // The animator has the controller's states, and the attacking parameter drives the attack state.
    engine::InstallAnimation();
    engine::Animator* animator = giant->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    // The first frame lets the unit start, which is also when it hides its health bar; before it,
    // neither of the next two checks would mean anything.
    engine::World::Get().Frame(1.0f / 60.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(health->gameObject().activeSelf()) << "the bar is hidden once the unit starts";
    // A frame follows each change of the parameter, to give the animator the chance to take the
    // transition.
    animator->SetBool("Attacking", true);
    engine::World::Get().Frame(1.0f / 60.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attacking"));
    animator->SetBool("Attacking", false);
    engine::World::Get().Frame(1.0f / 60.0f);
    // Clearing the parameter leads on to Running and not back to the Idle seen after the first
    // frame.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Running"));
}

// A tap on a wounded unit's bar must reach the battlefield below it (the placement grid), not the bar.
TEST_F(UnitTemplatesTest, AShownHealthBarTakesNoPointerHits) {
    // The size matters although nothing is shown: projecting the bar and casting the pointer both
    // work in screen coordinates.
    engine::InstallRender({.headless = true, .width = 1280, .height = 720});
    engine::EventSystem& events = engine::InstallWidgets();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    cam->transform().set_position({0, 3, -8});
    engine::GameObject* giant = Make("Giant");
    ASSERT_TRUE(giant);
    engine::Transform* health = giant->transform().Find("Health");
    ASSERT_TRUE(health);
    // Aiming at the bar puts it near the middle of the 1280 by 720 screen, at about (640, 360), so
    // the pointer position computed below lies well inside it.
    cam->transform().LookAt(health->position());
    engine::World::Get().Frame(1.0f / 60.0f); // the unit starts and hides its bar until wounded
    // Must come after the first frame; shown any earlier, the bar would be hidden again when the
    // unit starts.
    health->gameObject().SetActive(true);
    engine::World::Get().Frame(1.0f / 60.0f);
    // A hidden bar takes no hits either, so without this check the test could pass for the wrong
    // reason.
    ASSERT_TRUE(health->gameObject().activeInHierarchy());
    engine::Vector3 p = camera->WorldToScreenPoint(health->position());
    // A positive z means that the point is in front of the camera. One behind it can still yield x
    // and y values, and a miss there would prove nothing.
    ASSERT_GT(p.z, 0.0f);
    // The world holds just the camera and the unit, so the expected answer is no hit at all and
    // not some object behind the bar.
    EXPECT_EQ(events.RaycastTopmost({p.x, p.y}), nullptr);
    engine::ShutdownRender();
}

TEST_F(UnitTemplatesTest, LegacyUnitsHaveTheirClipsAndWizardsWhatTheySummonWith) {
    engine::GameObject* spider = Make("Spider");
    const Character* crawler = spider->GetComponent<Character>();
    // A legacy unit has an Animation in place of the Animator, and its Character must refer to
    // that same component.
    EXPECT_FALSE(spider->GetComponent<engine::Animator>());
    engine::Animation* animation = spider->GetComponent<engine::Animation>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(crawler->_animation.Get(), animation);
    // DEATH is included because the data allows a death clip only for legacy animation.
    for (const std::string& clip : {crawler->RUNNING, crawler->ATTACKING, crawler->IDLE, crawler->DEATH})
        EXPECT_TRUE((*animation)[clip]) << clip;
    // Each legacy attack is one hit; the clip must end to be replayed.
    EXPECT_FALSE((*animation)[crawler->ATTACKING]->clip().isLooping());

    engine::GameObject* wizard = Make("Wizard");
    const Character* caster = wizard->GetComponent<Character>();
    EXPECT_TRUE(caster->wizard);
    // Compared with the template itself: the wizard holds what it will instantiate, not a skeleton
    // already in the world.
    EXPECT_EQ(caster->skeleton, engine::Resources::Load("Units/Skeleton"));
    EXPECT_TRUE(caster->_skeletonSpawnPos);
    EXPECT_TRUE(caster->spawnEffect);
    EXPECT_GT(caster->skeletonAmount, 0);

    const Character* rifleman = Make("Rifleman")->GetComponent<Character>();
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(rifleman->_particles.size(), 1u);
    EXPECT_TRUE(rifleman->_particles[0]);
    const Character* miner = Make("GoldMiner")->GetComponent<Character>();
    // Guards the two lines below, which go through this reference.
    ASSERT_TRUE(miner->_goldMiningSounds);
    EXPECT_FALSE(miner->_goldMiningSounds->_soundClips.empty());
    EXPECT_EQ(miner->_goldMiningSounds->_audioSource.size(), 1u);
}

TEST_F(UnitTemplatesTest, EffectAndMusicTemplates) {
    engine::GameObject* blood = engine::Instantiate(engine::Resources::Load("Game/BloodRedDarker"));
    ASSERT_TRUE(blood);
    const engine::ParticleSystem* burst = blood->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->looping);
    EXPECT_FALSE(burst->emission.bursts.empty());
    // The Ref turns false once its object is destroyed, which the raw pointer `blood` could not
    // show.
    const engine::Ref<engine::GameObject> held = blood;
    // 150 frames of 1/60 s are 2.5 s, the time within which the burst must have ended and its
    // object be gone.
    for (int i = 0; i < 150; ++i)
        engine::World::Get().Frame(1.0f / 60.0f);
    EXPECT_FALSE(held) << "the effect removes itself";

    engine::GameObject* music = engine::Instantiate(engine::Resources::Load("Music/Music"));
    ASSERT_TRUE(music);
    const engine::AudioSource* source = music->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->loop());
    ASSERT_TRUE(music->GetComponent<GameMusic>());
    // The music script must control the source on its own object, the one just checked for
    // looping.
    EXPECT_EQ(music->GetComponent<GameMusic>()->_audio.Get(), source);
}

} // namespace
} // namespace pinfolk

namespace pinfolk {
namespace {

// What units.toml gives each kind: the shooter with its shot, energy balls, spikes, the bomb, the radius.
TEST(UnitWeaponsTest, TheKindsThatCarryAWeaponOrAbilityGetItsComponent) {
    engine::Log::SetQuiet(true);
    engine::World::Reset();
    engine::Resources::Clear();
    ASSERT_TRUE(RegisterUnitContent());
    // One unit type with everything it should carry; a false flag is checked as strictly as a true
    // one.
    struct Case {
        const char* type;
        const char* shot; // "" none
        bool energyBalls, spikes, bomber, widens;
    };
    // Each type but the last has exactly one weapon or ability, and the Knight has none. A
    // component handed to every unit by mistake would therefore fail in several rows.
    const Case cases[] = {
        {"Archer", "Game/Arrow", false, false, false, false},
        {"Rifleman", "Game/Bullet", false, false, false, false},
        {"Wizard", "", true, false, false, false},
        {"SpikyZombie", "", false, true, false, false},
        {"CircleEnemyE", "", false, false, true, false},
        {"Giant", "", false, false, false, true},
        {"Knight", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::GameObject* unit =
            engine::Instantiate(engine::Resources::Load(std::string("Units/") + c.type), {0, 0, 0},
                                engine::Quaternion(1, 0, 0, 0));
        ASSERT_NE(unit, nullptr);
        const archer* shooter = unit->GetComponent<archer>();
        // Comparing the two conditions catches a missing shooter as well as one on a unit that
        // should not have it.
        EXPECT_EQ(shooter != nullptr, *c.shot != '\0');
        if (shooter) {
            // The shooter keeps the template of its shot, so a copy is made below to see that what
            // it fires has an Arrow, for the bullet as for the arrow.
            EXPECT_EQ(shooter->arrow, engine::Resources::Load(c.shot));
            EXPECT_EQ(unit->GetComponent<Character>()->_archer.Get(), shooter);
            engine::GameObject* arrow = engine::Instantiate(shooter->arrow);
            EXPECT_NE(arrow->GetComponent<Arrow>(), nullptr);
        }
        // Energy balls and spikes may sit on a child of the unit, so the search covers the
        // children; the bomb and the radius change are looked for on the unit itself.
        EXPECT_EQ(!unit->GetComponentsInChildren<ShootEnergyBall>().empty(), c.energyBalls);
        EXPECT_EQ(!unit->GetComponentsInChildren<SpikesRotateOnAttack>().empty(), c.spikes);
        EXPECT_EQ(unit->GetComponent<ExplodeNearEnemy>() != nullptr, c.bomber);
        EXPECT_EQ(unit->GetComponent<SetAgentRadiusOnAttack>() != nullptr, c.widens);
    }
    // Checked for presence only; these templates are not instantiated here.
    for (const char* path : {"Game/EnergyBall", "Game/Explosion 2", "Game/Rocket", "Game/HealingBuff",
                             "Game/HealingBuffSmall", "Game/GroundRockHit"})
        EXPECT_TRUE(engine::Resources::Has(path)) << path;
    engine::World::Reset();
    engine::Log::SetQuiet(false);
}

} // namespace
} // namespace pinfolk
