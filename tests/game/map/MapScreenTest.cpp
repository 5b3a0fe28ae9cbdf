/*
 * Drives the map scene the way a player does: a test prepares the stored progress or the language,
 * loads the map, taps objects by name or calls the controller, lets time or frames pass, and then
 * reads shown texts, active objects and stored values. Preparation has to come before LoadMap,
 * because the map picks its zone, locks and messages while loading. A second, scene-free fixture
 * checks the text table that the map takes its wording from. Stored preferences, texts and
 * GameModel are static, so they outlive a single scene load.
 */
#include <fstream>

#include "MapFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "game/LocationButton.h"
#include "game/LocationButtonNew.h"
#include "game/LocationObjectivesUIOnMapNew.h"
#include "model/GameModel.h"

namespace pinfolk::test {
namespace {

class MapScreenTest : public MapFixture {};

// With nothing stored the level reads as 1, and that number picks the zone shown first. Zone 1 is
// still locked because no location of zone 0 is complete, so the first screen is a locked one.
TEST_F(MapScreenTest, FreshStoreOpensOnTheLockedLevantWithItsBanner) {
    // The capture has to exist before LoadMap, since both expected lines are written during the
    // load.
    engine::LogCapture log;
    LoadMap();
    EXPECT_EQ(ActiveScene(), "Map");
    EXPECT_EQ(Map()._currentZone, 1);
    EXPECT_EQ(ShownPanel(), "MapZone1");
    EXPECT_EQ(TextOf("Zone name text"), "The Levant");
    EXPECT_EQ(TextOf("Collected stars text"), "0/7");
    EXPECT_TRUE(Active("Zone locked"));
    EXPECT_EQ(TextOf("Zone locked text"), "Get 5 more stars in Northumbria first");
    EXPECT_FALSE(Active("Buttons")) << "a locked zone shows no location buttons";
    EXPECT_FALSE(Active("Fade to black"));
    EXPECT_FALSE(Active("Notification panel"));
    EXPECT_TRUE(log.Contains("LOG EVENT: First Launch!"));
    EXPECT_TRUE(log.Contains("LOG EVENT: Loaded Map Screen"));
    // The fallback of 1 differs from the expected 0, so this passes only if the load really stored
    // the value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FIRST_LAUNCH", 1), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MapScreenTest, PagingGoesRoundBothWaysBehindTheFade) {
    LoadMap();
    Tap("Next zone button");
    // The index moves at once, the panel a tenth of a second later while the screen is dark.
    EXPECT_EQ(Map()._currentZone, 2);
    EXPECT_EQ(ShownPanel(), "MapZone1");
    EXPECT_TRUE(Active("Fade to black"));
    // At 0.15 s the panel has been swapped but the fade is still up; 0.3 s later, at 0.45 s in
    // total, the fade has gone.
    Seconds(0.15f);
    EXPECT_EQ(ShownPanel(), "MapZone2");
    EXPECT_TRUE(Active("Fade to black"));
    Seconds(0.3f);
    EXPECT_FALSE(Active("Fade to black"));
    EXPECT_EQ(TextOf("Zone name text"), "Alpha Centauri");
    EXPECT_EQ(TextOf("Zone locked text"), "Get more stars in The Levant first");

    struct Step {
        const char* button;
        int zone;
        const char* name;
    };
    // The steps depend on each other, as each one starts in the zone the last one left. From zone
    // 2 the path is 3, 0, 3, 2, which crosses the wrap between the last and the first zone in both
    // directions.
    for (const Step& s :
         {Step{"Next zone button", 3, "Hell"}, Step{"Next zone button", 0, "Northumbria"},
          Step{"Previous zone button", 3, "Hell"}, Step{"Previous zone button", 2, "Alpha Centauri"}}) {
        Tap(s.button);
        // Half a second outlasts the whole fade, so the next tap does not land on the dark screen.
        Seconds(0.5f);
        EXPECT_EQ(Map()._currentZone, s.zone) << s.button;
        EXPECT_EQ(ShownPanel(), "MapZone" + std::to_string(s.zone));
        EXPECT_EQ(TextOf("Zone name text"), s.name);
    }
    // Zone 0 needs no stars from elsewhere, so it has no lock even on a fresh store.
    PageTo(0);
    EXPECT_FALSE(Active("Zone locked"));
    EXPECT_EQ(TextOf("Collected stars text"), "0/7");
    // On a fresh store only the first location is open.
    EXPECT_TRUE(LocationShown(0, 0));
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(LocationShown(0, i)) << i;
    // Paging never changes the stored level.
    EXPECT_EQ(StoredLevel(), 1);
}

// A tap on a location does several things at once: it opens the title pop-up, fills in title and
// picture, remembers the location in _selectedLocation and moves the marker onto the button.
// Paging afterwards takes the marker away again.
TEST_F(MapScreenTest, ChoosingALocationShowsItsTitleAndPictureAndPagingHidesTheMarker) {
    LoadMap();
    PageTo(0);
    Tap(LocationButtonName(0, 0));
    Frames(20);
    EXPECT_TRUE(PopupOpen("Mission objectives"));
    EXPECT_EQ(TextOf("Mission title"), "Destroy the Obrisal Dynasty");
    engine::GameObject* title = FindAny("Mission title");
    // The title has 27 characters, within the limit of 30 for the larger size.
    EXPECT_EQ(title->GetComponent<engine::Text>()->fontSize(), 57);
    const auto* button = FindAny(LocationButtonName(0, 0).c_str())->GetComponent<LocationButton>();
    EXPECT_EQ(FindAny("Mission icon")->GetComponent<engine::Image>()->sprite(), button->_imageMission);
    // The press also puts the button's picture into GameModel, from where code outside the map
    // scene can read it.
    EXPECT_EQ(GameModel::EnemyHouseSprite, button->_imageMission);
    EXPECT_TRUE(Map()._selectedLocation.has_value());
    EXPECT_EQ(Map()._selectedLocation->locationId(), "0_0");
    const engine::Vector3 marker = Map().SelectCircle->position();
    // Just x and y are compared, so the marker may lie at another depth than the button.
    EXPECT_NEAR(marker.x, button->transform().position().x, 1e-4f);
    EXPECT_NEAR(marker.y, button->transform().position().y, 1e-4f);

    // The title pop-up closes with its own button.
    Tap("Close mission button");
    EXPECT_FALSE(PopupOpen("Mission objectives"));

    // The direct call opens the location pop-up, which paging closes. The title pop-up behaves
    // differently and stays open while paging.
    Map().OnPressLocationButton(0, 0);
    EXPECT_TRUE(PopupOpen("Location objectives"));
    Tap("Next zone button");
    Seconds(0.5f);
    // The marker is parked at a fixed far position, so its place, not its active flag, tells
    // whether it can be seen.
    EXPECT_EQ(Map().SelectCircle->position(), MapScreenController::kOutOfSight);
    EXPECT_FALSE(PopupOpen("Location objectives"));
}

// Size 57 holds up to and including 30 characters, size 48 from 31 on. The pop-up is filled
// directly, so titles of exact lengths can be tried without a matching location.
TEST_F(MapScreenTest, TitlesUpToThirtyCharactersAreShownLarger) {
    LoadMap();
    auto* popup = Map()._locationObjectivesUIOnMapNew.Get();
    // An ASSERT stops the test here, as the loop below dereferences the pointer.
    ASSERT_NE(popup, nullptr);
    struct Case {
        std::string title;
        int size;
    };
    // The two runs of 'a' sit on either side of the limit. The German title has 30 characters but
    // 33 bytes in UTF-8, because its three umlauts take two bytes each, so it gets size 57 only if
    // characters are counted and not bytes.
    for (const Case& c : {Case{std::string(30, 'a'), 57}, Case{std::string(31, 'a'), 48},
                          Case{"The Situs Kingdom must be destroyed", 48},
                          Case{"Defeat the Godel Kingdom", 57}, Case{"Zerstört das Königreich Ödland", 57}}) {
        popup->SetObjectives(LocationInfo("9_9", 0, 0, 0, 0, c.title, 1, false), 0, nullptr);
        EXPECT_EQ(popup->_objectivesText->fontSize(), c.size) << c.title;
        EXPECT_EQ(popup->_objectivesText->text(), c.title);
    }
}

// Location 3 of zone 0 is closed on a fresh store. The pop-up still opens, but with the request
// for stars in place of the objectives, and the press must leave nothing behind that a start could
// use.
TEST_F(MapScreenTest, ALockedLocationAsksForMoreStarsAndCannotBeStarted) {
    LoadMap();
    PageTo(0);
    Map().OnPressLocationButtonNewUI(0, 3, nullptr);
    Frames(20);
    EXPECT_TRUE(PopupOpen("Location objectives"));
    EXPECT_TRUE(Active("Need more stars"));
    EXPECT_FALSE(Active("Objectives"));
    EXPECT_FALSE(PopupOpen("Mission objectives"));
    Tap("Need more stars close button");
    EXPECT_FALSE(PopupOpen("Location objectives"));

    // The start handler is called directly because the locked pop-up is closed by now. Without a
    // usable location it has to leave scene, level and GameModel untouched.
    Map().OnButtonStartMission();
    // The wait is longer than the 1.1 s after which a real start has reached the battle scene, so
    // a wrongly accepted start would show up here.
    Seconds(1.5f);
    EXPECT_EQ(ActiveScene(), "Map");
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_FALSE(GameModel::LocationInfo.has_value());
}

// The zone on display and the zone of the chosen location are separate values. The start has to
// follow the chosen location, here 0_0, while the map shows zone 2.
TEST_F(MapScreenTest, AMissionChosenInAnotherZoneStartsInItsOwnZone) {
    LoadMap();
    PageTo(0);
    Tap(LocationButtonName(0, 0));
    // The title pop-up stays up while paging; its start button still starts the location chosen.
    Tap("Next zone button");
    Seconds(0.5f);
    Tap("Next zone button");
    Seconds(0.5f);
    ASSERT_EQ(Map()._currentZone, 2);
    ASSERT_TRUE(PopupOpen("Mission objectives"));
    Tap("Start mission button");
    EXPECT_TRUE(Active("Fade to black"));
    // The battle scene is not loaded at once: the fade comes first, and 1.1 s covers it.
    Seconds(1.1f);
    EXPECT_EQ(ActiveScene(), "Game");
    // The stored level was 1 and the map shows zone 2, so a 0 can come only from the zone of the
    // chosen location.
    EXPECT_EQ(StoredLevel(), 0);
    ASSERT_TRUE(GameModel::LocationInfo.has_value());
    EXPECT_EQ(GameModel::LocationInfo->locationId(), "0_0");
    EXPECT_EQ(GameModel::LocationIndex, 0);
}

// The zone shown is the stored level limited to 0 to 3: levels 4 and 25 give zone 3, level -3
// gives zone 0. The limit applies to the display and is not written back.
TEST_F(MapScreenTest, AStoredLevelBeyondTheZonesShowsTheLastZone) {
    for (int level : {4, 25, -3}) {
        engine::PlayerPrefs::SetInt("LEVEL", level);
        LoadMap();
        EXPECT_EQ(Map()._currentZone, level < 0 ? 0 : 3) << level;
        EXPECT_EQ(ShownPanel(), level < 0 ? "MapZone0" : "MapZone3");
        // The battle level is left as it was.
        EXPECT_EQ(StoredLevel(), level);
    }
}

// Five completed locations in zone 0 open zone 1. The load that first notices this shows the
// message and stores a flag whose key ends in the zone number; a later load finds the flag and
// stays silent.
TEST_F(MapScreenTest, ZoneUnlockedMessageIsShownOncePerInstallation) {
    struct Case {
        const char* what;
        int level;
        int completeInZone0;
        // The zone named in the message, which is also the level stored and the zone shown after
        // the load. In the first case the map therefore raises the level from 0 to 1 itself.
        int announced;
    };
    // Level 0 with the next zone open is the map's own reading; level 1 is where a fifth victory leads.
    for (const Case& c : {Case{"before the mission", 0, 5, 1}, Case{"after the fifth victory", 1, 5, 1}}) {
        // The flag of the previous case would suppress the message, so the store is emptied first.
        // It has to happen before Complete and SetInt, which write to the same store.
        engine::PlayerPrefs::DeleteAll();
        Complete(0, c.completeInZone0);
        engine::PlayerPrefs::SetInt("LEVEL", c.level);
        LoadMap();
        EXPECT_TRUE(Active("Notification panel")) << c.what;
        EXPECT_EQ(TextOf("Notification text"), "You unlocked a new zone: The Levant !");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED1", 0), 1);
        EXPECT_EQ(StoredLevel(), c.announced);
        EXPECT_EQ(Map()._currentZone, c.announced);
        EXPECT_FALSE(Active("Zone locked"));
        EXPECT_TRUE(Map()._zoneUnlockedAudio->isPlaying());
        Tap("Notification OK button");
        EXPECT_FALSE(Active("Notification panel"));
        // The store is kept for this second load, so the flag is the reason that the message stays
        // away.
        LoadMap();
        EXPECT_FALSE(Active("Notification panel")) << c.what << ": shown twice";
    }
    // Four stars open nothing.
    engine::PlayerPrefs::DeleteAll();
    Complete(0, 4);
    LoadMap();
    EXPECT_FALSE(Active("Notification panel"));
    EXPECT_EQ(TextOf("Zone locked text"), "Get 5 more stars in Northumbria first");
}

// With no privacy screen open, the back key on the map leaves the application.
TEST_F(MapScreenTest, BackKeyQuitsWithTheStoreWritten) {
    LoadMap();
    Play("at 0 key Escape\n");
    EXPECT_TRUE(engine::Application::isQuitting());
    // Closing and reopening the store makes the value come from the file and not from memory,
    // which shows that it was written out.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(data_->path() / "prefs.sqlite3"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FIRST_LAUNCH", 1), 0);
}

// The back key deals with what lies on top: it closes an open privacy screen and quits only when
// pressed again without one. Closing that screen leaves the banner up; choosing a location is what
// removes it.
TEST_F(MapScreenTest, TheBackKeyClosesThePrivacyScreenFirstAndAChosenLocationClosesTheBanner) {
    LoadMap();
    Tap("Privacy banner");
    ASSERT_TRUE(Active("Privacy policy screen"));
    Play("at 0 key Escape\n");
    EXPECT_FALSE(Active("Privacy policy screen"));
    EXPECT_FALSE(engine::Application::isQuitting());
    ASSERT_TRUE(Active("Privacy banner"));
    // The map opens on zone 1, so the first tap pages to zone 0, where location 0_0 is. The second
    // tap comes 0.5 s later, when the fade is over.
    Play("at 0 tap-object Previous zone button\nat 0.5 tap-object Location 0_0\n");
    EXPECT_FALSE(Active("Privacy banner"));
    Play("at 0 key Escape\n");
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(MapScreenTest, AnotherLanguageReloadsTheMapOnceInEnglish) {
    // After Clear the first language given a text becomes the current one, so German has to be
    // entered before the game texts bring in English.
    engine::Localization::Clear();
    engine::Localization::SetText("DE", "GET", "Hol dir");
    ASSERT_TRUE(LoadGameTexts());
    ASSERT_EQ(engine::Localization::CurrentLanguage(), "DE");
    // The announcement made by the map in English survives the reload.
    Complete(0, 5);
    engine::LogCapture log;
    LoadMap();
    // Thirty frames leave room for the reload and for any further one that should not happen.
    Frames(30);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "EN");
    // The map is loaded in German and again in English, yet the event may be counted once, so the
    // load that is given up must not log it.
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "LOG EVENT: Loaded Map Screen"), 1);
    EXPECT_TRUE(Active("Notification panel"));
    EXPECT_EQ(TextOf("Notification text"), "You unlocked a new zone: The Levant !");
}

// LoadGameTexts is left out on purpose: the table then holds German alone and the switch to
// English fails. The map has to carry on in German, since reloading would meet the same failure
// again.
TEST_F(MapScreenTest, ALanguageThatCannotBeSelectedDoesNotReloadForEver) {
    engine::Localization::Clear();
    engine::Localization::SetText("DE", "GET", "Hol dir");
    engine::LogCapture log;
    LoadMap();
    Frames(30);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "LOG EVENT: Loaded Map Screen"), 1);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "DE");
    EXPECT_EQ(ActiveScene(), "Map");
}

TEST_F(MapScreenTest, LocationsAreClickedThroughTheMapCameraAtAnyWindowSize) {
    // Two sizes share the 16:9 shape at different scales, 800x1000 is taller than wide, and
    // 2400x600 is four times as wide as high.
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{800, 1000}, std::pair{1920, 1080}, std::pair{2400, 600}}) {
        // The size is set before the load, so the map is built for this window from the start.
        engine::Screen::SetResolution(w, h, false);
        LoadMap();
        PageTo(0);
        Frames(2);
        // The whole zone panel, and the pop-up over it, stay on screen.
        auto onScreen = [w, h](const char* name) {
            engine::Vector2 corners[4];
            EXPECT_TRUE(FindAny(name)->GetComponent<engine::RectTransform>()->GetScreenCorners(corners))
                << name;
            // Corner 0 holds the smallest x and y and corner 2 the largest, so two corners are
            // enough. One pixel of slack on each side allows for rounding.
            return corners[0].x >= -1 && corners[2].x <= w + 1 && corners[0].y >= -1 && corners[2].y <= h + 1;
        };
        EXPECT_TRUE(onScreen("Zone background")) << w << "x" << h;
        Tap(LocationButtonName(0, 0));
        EXPECT_TRUE(PopupOpen("Mission objectives")) << w << "x" << h;
        EXPECT_TRUE(onScreen("Mission panel")) << w << "x" << h;
    }
}

// LocationButtonNew is put together by hand here. It opens the location pop-up without storing a
// chosen location, which leads to a different start from the one after a tap on a LocationButton.
TEST_F(MapScreenTest, TheOtherButtonStyleOpensTheFirstPopupAndStartsWithoutAChosenLocation) {
    LoadMap();
    PageTo(0);
    // Plain pointers to objects that live in the scene; the struct does not own them.
    struct Made {
        LocationButtonNew* button;
        engine::GameObject *lock, *stars;
    };
    auto make = [](int zone, int index) {
        engine::GameObject* go =
            engine::GameObject::Create("New style " + std::to_string(zone) + "_" + std::to_string(index));
        Made m{go->AddComponent<LocationButtonNew>(), engine::GameObject::Create("Lock", &go->transform()),
               engine::GameObject::Create("Stars", &go->transform())};
        m.button->_zoneIndex = zone;
        m.button->_locationIndex = index;
        m.button->_lockImage = m.lock;
        m.button->_stars = m.stars;
        return m;
    };
    // One button per situation: the open first location, a closed location in an open zone, and
    // the first location of a closed zone.
    const Made open = make(0, 0), locked = make(0, 3), lockedZone = make(1, 0);
    // Zone, index and child objects are filled in after AddComponent, so frames have to run before
    // the button's state means anything.
    Frames(2);
    EXPECT_TRUE(open.button->gameObject().activeSelf());
    EXPECT_FALSE(open.lock->activeSelf());
    EXPECT_TRUE(open.stars->activeSelf());
    // A locked button hides itself altogether, including its lock picture, whatever the reason for
    // the lock.
    for (const Made* m : {&locked, &lockedZone}) {
        EXPECT_TRUE(m->button->_isLocked);
        EXPECT_FALSE(m->button->gameObject().activeSelf());
        EXPECT_FALSE(m->lock->activeSelf());
        EXPECT_FALSE(m->stars->activeSelf());
    }

    // The button is inactive and could not be hit by a tap, so its handler is called directly to
    // check that the lock is tested there too.
    lockedZone.button->OnPress();
    Frames(1);
    EXPECT_FALSE(PopupOpen("Location objectives")) << "a button of a locked zone ignores taps";
    open.button->OnPress();
    Frames(1);
    EXPECT_TRUE(PopupOpen("Location objectives"));
    EXPECT_TRUE(Active("Objectives"));
    EXPECT_FALSE(Active("Need more stars"));
    EXPECT_FALSE(Map()._selectedLocation.has_value());

    // Nothing was chosen through the other style: the battle scene takes its own default location.
    Tap("Objectives start button");
    // Waiting ends as soon as the battle scene is active. The two frames after that give the scene
    // time to fill in its default location.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 1.5f));
    Frames(2);
    EXPECT_EQ(StoredLevel(), 0);
    ASSERT_TRUE(GameModel::LocationInfo.has_value());
    EXPECT_EQ(GameModel::LocationInfo->title(), "Default");
}

// Works on the text table without a scene. The table is static, so it is emptied before and after
// each test; otherwise texts or a current language from one test would reach the next.
class TextsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("pinfolk-texts-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        engine::Localization::Clear();
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        engine::Localization::Clear();
        engine::Log::SetQuiet(false);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a loader opens it. A second call replaces the earlier text.
    void Write(const std::string& text) { std::ofstream(dir_ / "texts.toml") << text; }
    std::filesystem::path dir_;
};

// Loading fails when a required English key is missing, so the successful load covers the whole
// list; the two lookups are samples.
TEST_F(TextsFileTest, TheGameTextsHaveEveryKeyInEnglish) {
    ASSERT_TRUE(LoadGameTexts());
    EXPECT_EQ(engine::Localization::GetTranslation("MORE_STAR_IN"), "more star in");
    EXPECT_EQ(engine::Localization::GetTranslation("REVIEW_HELLO"), "Enjoying Pinfolk?");
}

TEST_F(TextsFileTest, AMissingKeyOrAWrongValueIsNamed) {
    struct Case {
        std::string file;
        std::string message;
    };
    // In turn: a required key left out, a number where a text belongs, a text outside any language
    // table, and a file that does not parse, where the message gives the line number in place of a
    // key.
    for (const Case& c : {Case{"[EN]\nGET = \"Get\"\n", "texts.toml: [EN] UNLOCKED_A: missing"},
                          Case{"[EN]\nGET = 5\n", "texts.toml: [EN] GET: expected a text"},
                          Case{"GET = \"Get\"\n", "texts.toml: [GET]: expected a table of texts"},
                          Case{"[EN\n", "texts.toml:1:"}}) {
        engine::Localization::Clear();
        Write(c.file);
        engine::LogCapture log;
        EXPECT_FALSE(LoadGameTexts(dir_)) << c.file;
        // A file may produce several messages, the first case lacking more than one key, so one
        // matching line among them is enough.
        bool named = false;
        for (const std::string& line : log.Lines())
            named = named || line.find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << c.file;
    }
}

TEST_F(TextsFileTest, LanguagesTextsAndAssetsByKey) {
    engine::Localization::SetText("EN", "HELLO", "Hello");
    engine::Localization::SetText("FR", "HELLO", "Bonjour");
    engine::Localization::SetAsset("FR", "FLAG", std::string("tricolore"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "EN");
    EXPECT_EQ(engine::Localization::Languages(), (std::vector<std::string>{"EN", "FR"}));
    // Choosing a language that has no entries is refused and the current one stays as it was.
    EXPECT_FALSE(engine::Localization::SetCurrentLanguage("DE"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "EN");
    // The asset was stored for French alone, and there is no fallback from English to another
    // language.
    EXPECT_EQ(engine::Localization::GetAsset<std::string>("FLAG"), nullptr);
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("FR"));
    EXPECT_EQ(engine::Localization::GetTranslation("HELLO"), "Bonjour");
    ASSERT_NE(engine::Localization::GetAsset<std::string>("FLAG"), nullptr);
    EXPECT_EQ(*engine::Localization::GetAsset<std::string>("FLAG"), "tricolore");
    // The asset is a std::string; asking for another type gives null and not a converted value.
    EXPECT_EQ(engine::Localization::GetAsset<int>("FLAG"), nullptr);
    // An unknown key comes back as its own text, so a gap shows on screen as the key.
    EXPECT_EQ(engine::Localization::GetTranslation("NOPE"), "NOPE");
}

} // namespace
} // namespace pinfolk::test
