/*
 * Checks that the castle, background and army data fit the campaign: each location's indices must
 * lead to registered templates whose instances carry the parts a battle looks for, and damaged
 * data must be refused with a message that names the place. The first tests register the real
 * content, then instantiate, inspect and destroy it template by template. The later ones load from
 * temporary folders instead. World, Resources, the log's quiet flag and the campaign table are
 * shared by the whole process, so the fixture sets them up afresh before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/Castle.h"
#include "battle/CastleVisuals.h"
#include "battle/EnemySpawnPoint.h"
#include "battle/UnitsRegistry.h"
#include "content/Battlefield.h"
#include "content/BattlefieldData.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "model/CampaignTable.h"

namespace pinfolk {
namespace {

// A file that cannot be opened gives an empty string rather than an error. In LoadWith this shows
// up as the text to replace not being found.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BattlefieldContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        engine::Resources::Clear();
        // The first test walks CampaignTable::Zones, and the loader's messages about missing
        // entries name campaign locations, so the table has to be filled before either runs.
        CampaignTable::InitCampaign();
    }
    // Resources is not cleared here; registered templates stay until the next SetUp.
    void TearDown() override {
        engine::World::Reset();
        engine::Log::SetQuiet(false);
    }

    // Looks only at objects with a Castle component. That is why comparing the size of the result
    // with the count of all Castle components shows whether each piece carries its side's tag.
    static std::vector<engine::GameObject*> Tagged(engine::GameObject& root, const std::string& tag) {
        std::vector<engine::GameObject*> out;
        for (Castle* piece : root.GetComponentsInChildren<Castle>())
            if (piece->CompareTag(tag)) out.push_back(&piece->gameObject());
        return out;
    }
};

TEST_F(BattlefieldContentTest, EveryTemplateTheCampaignNamesResolvesAndBuildsItsParts) {
    ASSERT_TRUE(RegisterBattlefieldContent());
    ASSERT_TRUE(engine::Resources::Has("Game/Explosion"));

    // Goes through every location of every zone, so a template shared by several locations is
    // built and checked again for each of them.
    for (const auto& zone : CampaignTable::Zones)
        for (const LocationInfo& location : zone) {
            SCOPED_TRACE(location.locationId());
            const std::string background =
                "Backgrounds/Background" + std::to_string(location.BackgroundIndex());
            const std::string player =
                "PlayerCastles/PlayerCastle" + std::to_string(location.playerCastleIndex());
            const std::string enemy =
                "EnemyCastles/EnemyCastle" + std::to_string(location.enemyCastleIndex());
            ASSERT_TRUE(engine::Resources::Has(background)) << background;
            ASSERT_TRUE(engine::Resources::Has(player)) << player;
            ASSERT_TRUE(engine::Resources::Has(enemy)) << enemy;

            engine::GameObject* field = engine::Instantiate(engine::Resources::Load(background));
            // The child is found by name and may be null, so it is tested before the dereference.
            // A missing ground then ends in the assertion below instead of a crash.
            engine::GameObject* ground = field->transform().Find("Battle ground")
                                             ? &field->transform().Find("Battle ground")->gameObject()
                                             : nullptr;
            ASSERT_NE(ground, nullptr);
            EXPECT_EQ(ground->tag(), "Battle ground");
            EXPECT_NE(ground->GetComponent<engine::NavMeshGround>(), nullptr);
            for (engine::NavMeshObstacle* rock : field->GetComponentsInChildren<engine::NavMeshObstacle>()) {
                // The limits use absolute values, so the field is centred on the origin. A rock at
                // x = 0, z = -20 clears the lane, while one at z = -12 or exactly 15 does not.
                const engine::Vector3 at = rock->transform().position();
                EXPECT_LT(std::abs(at.x), battlefield::kHalfLength);
                EXPECT_LT(std::abs(at.z), battlefield::kHalfDepth);
                // The middle lane stays open.
                EXPECT_GT(std::abs(at.z), 15.0f);
            }

            engine::GameObject* own = engine::Instantiate(engine::Resources::Load(player));
            engine::GameObject* theirs = engine::Instantiate(engine::Resources::Load(enemy));
            auto* ownAnchors = own->GetComponent<PlayerCastleVisuals>();
            auto* theirAnchors = theirs->GetComponent<EnemyCastleVisuals>();
            // Fatal on purpose: the lines below dereference both pointers.
            ASSERT_TRUE(ownAnchors && theirAnchors);
            EXPECT_TRUE(ownAnchors->DefensePosPlayer && ownAnchors->GatePosPlayer && ownAnchors->CameraMinX);
            EXPECT_TRUE(theirAnchors->DefensePosOpponent && theirAnchors->GatePosEnemy &&
                        theirAnchors->CameraMaxX);
            // The left camera limit comes from the player's castle and the right one from the
            // enemy's, so any pairing of castles in the campaign must leave room between them.
            EXPECT_LT(ownAnchors->CameraMinX->position().x, theirAnchors->CameraMaxX->position().x);

            const auto ownPieces = Tagged(*own, "Player Castle");
            const auto theirPieces = Tagged(*theirs, "Enemy Castle");
            EXPECT_EQ(ownPieces.size(), own->GetComponentsInChildren<Castle>().size());
            EXPECT_EQ(theirPieces.size(), theirs->GetComponentsInChildren<Castle>().size());
            EXPECT_GE(ownPieces.size(), 4u);
            // Exactly one piece of the enemy castle may carry the flag; a count of zero or two
            // fails.
            int winning = 0;
            for (Castle* piece : theirs->GetComponentsInChildren<Castle>()) {
                EXPECT_GT(piece->lives, 0.0f);
                EXPECT_NE(piece->fracture, nullptr);
                winning += piece->_victoryOnDestroy ? 1 : 0;
            }
            EXPECT_EQ(winning, 1);
            bool spawnMarker = false;
            // Only direct children are searched, so a marker nested deeper in the castle would not
            // be found.
            for (engine::Transform* child : theirs->transform().children())
                spawnMarker = spawnMarker || child->CompareTag("Enemy spawn position");
            EXPECT_TRUE(spawnMarker);
            // Without this the instances of all locations would pile up in the World. If an
            // assertion above leaves the test early, TearDown's Reset clears them.
            for (engine::GameObject* go : {field, own, theirs})
                engine::DestroyImmediate(go);
        }
}

TEST_F(BattlefieldContentTest, ArmiesZeroToTwentyFiveGrowWithTheirNumberAndUseUnitsThatHaveTemplates) {
    ASSERT_TRUE(RegisterBattlefieldContent());
    ASSERT_TRUE(RegisterUnitContent());
    // The registry must be filled before the Find calls below.
    UnitsRegistry::Init();
    size_t previous = 0;
    for (int n = 0; n <= kLastEnemyArmy; ++n) {
        SCOPED_TRACE(n);
        const std::string path = "EnemyArmies/EnemyArmyLevel" + std::to_string(n);
        ASSERT_TRUE(engine::Resources::Has(path));
        engine::GameObject* army = engine::Instantiate(engine::Resources::Load(path));
        const auto points = army->GetComponentsInChildren<EnemySpawnPoint>();
        // Equal sizes are allowed: 5, 5, 6 points pass, 5 followed by 4 fails. Army 0 is compared
        // with zero and so passes with any size.
        EXPECT_GE(points.size(), previous);
        previous = points.size();
        for (EnemySpawnPoint* point : points) {
            EXPECT_GT(point->transform().position().x, 0.0f) << "on the enemy's half";
            // A random point names no particular unit, so there is no registry entry or template
            // to look up.
            if (point->_unitType == UnitType::Random) continue;
            const UnitInfo* info = UnitsRegistry::Find(point->_unitType);
            ASSERT_NE(info, nullptr);
            EXPECT_TRUE(engine::Resources::Has(info->resourcePath())) << info->resourcePath();
        }
        engine::DestroyImmediate(army);
    }
    // After the loop this holds the size of the last army, which must have at least 31 points.
    EXPECT_GT(previous, 30u);
}

// Copies the real data files into a temporary folder with one text replaced, and loads them from there.
class BrokenDataTest : public BattlefieldContentTest {
  protected:
    // Replaces only the first occurrence of the text, so it has to be specific enough to hit the
    // intended entry. The load is expected to fail, and its messages are returned.
    std::vector<std::string> LoadWith(const std::string& file, const std::string& from,
                                      const std::string& to) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("pinfolk-battlefield-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const char* name : {"castles.toml", "backgrounds.toml", "armies.toml"}) {
            std::string text = ReadText(std::filesystem::path(PINFOLK_SOURCE_DIR) / "content/data" / name);
            if (file == name) {
                const size_t at = text.find(from);
                EXPECT_NE(at, std::string::npos) << from;
                if (at != std::string::npos) text.replace(at, from.size(), to);
            }
            // The temporary stream closes at the end of the statement, so the copy is complete on
            // disk before the loader reads it.
            std::ofstream(dir / name) << text;
        }
        std::vector<std::string> errors;
        EXPECT_FALSE(LoadBattlefieldData(dir, errors).has_value());
        std::filesystem::remove_all(dir);
        return errors;
    }
};

TEST_F(BrokenDataTest, EachProblemIsReportedWithItsFileEntryAndField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Many search texts include the section header and its line break to pin the change to one
    // entry; the closing bracket keeps [army.1] from matching [army.10]. Renaming a header, as
    // from enemy.30 to enemy.31, leaves the old number missing. The last case breaks the syntax
    // itself, so only the file name is expected in the message.
    const Case cases[] = {
        {"castles.toml", "[enemy.3]\nwall_color", "[enemy.3]\ntowers_ = 2\nwall_color",
         "castles.toml: [enemy.3] towers_: not a field of this entry"},
        {"castles.toml", "[player.0]\nwall_color = \"#96928a\"", "[player.0]\nwall_color = \"grey\"",
         "castles.toml: [player.0] wall_color: expected a colour"},
        {"castles.toml", "width = 54.0\nroof = \"flat\"", "width = 54.0\nroof = \"spire\"",
         "castles.toml: [player.1] roof: expected one of cone, flat, dome, not \"spire\""},
        {"castles.toml", "[enemy.30]", "[enemy.31]",
         "castles.toml: [enemy.30]: missing entry (location 3_4 uses it)"},
        {"backgrounds.toml", "rocks = 2\nseed = 101\n", "rocks = -1\nseed = 101\n",
         "backgrounds.toml: [background.0] rocks: expected a whole number from 0 to 40"},
        {"backgrounds.toml", "[background.41]", "[background.42]",
         "backgrounds.toml: [background.41]: missing entry (location 3_6 uses it)"},
        {"armies.toml", "type = \"Goblin\", count = 3", "type = \"Dragon\", count = 3",
         "armies.toml: [army.0] squads[0] type: expected a unit type"},
        {"armies.toml", "count = 3, x = 70.0", "count = 0, x = 70.0",
         "armies.toml: [army.0] squads[0] count: expected a whole number from 1 to 40"},
        {"armies.toml", "[army.25]", "[army.26]", "armies.toml: [army.25]: missing entry"},
        {"armies.toml", "[army.1]\nsquads = [", "[army.1]\nsquads = [ 3,",
         "armies.toml: [army.1] squads[0]: expected a table"},
        {"armies.toml", "[army.2]\nsquads = [", "[army.2\nsquads = [", "armies.toml:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::vector<std::string> errors = LoadWith(c.file, c.from, c.to);
        bool found = false;
        // One change may cause several messages, so the expected text may be part of any of them.
        for (const std::string& e : errors)
            found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << (errors.empty() ? std::string("no error") : errors.front());
    }
}

TEST_F(BrokenDataTest, NothingIsRegisteredFromBadFiles) {
    // The folder is created but left empty, so the very first data file is already missing.
    const auto dir =
        std::filesystem::temp_directory_path() / ("pinfolk-battlefield-empty-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::LogCapture log;
    EXPECT_FALSE(RegisterBattlefieldContent(dir));
    EXPECT_TRUE(log.Contains("castles.toml"));
    // SetUp cleared Resources, so a template found here could only come from the failed call.
    EXPECT_FALSE(engine::Resources::Has("Backgrounds/Background0"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace pinfolk
