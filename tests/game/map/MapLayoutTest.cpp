/*
 * Loads the map scene headless and compares the screen rectangles of its elements, so that a
 * layout change which makes them collide fails here. Elements are found by name and measured into
 * boxes, which the tests check for overlap or containment. Two tests repeat this at four window
 * shapes, from tall to very wide, and set the resolution before loading the map. The last one
 * feeds each mission title straight into the pop-up instead of tapping through the locations.
 */
#include <array>
#include <string>

#include "MapFixture.h"
#include "engine/render/Screen.h"
#include "game/LocationObjectivesUIOnMapNew.h"

namespace pinfolk::test {
namespace {

// A screen rectangle of a laid-out element: lower-left and upper-right corners in window pixels.
struct Box {
    engine::Vector2 lo, hi;
    // Strict comparisons let boxes touch: one ending at x = 100 does not overlap one starting at x
    // = 100.
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
    // Half a pixel of slack on each side absorbs rounding: inside a panel from 100 to 500, a box
    // from 99.5 to 500.5 still passes.
    bool Inside(const Box& o) const {
        return lo.x >= o.lo.x - 0.5f && lo.y >= o.lo.y - 0.5f && hi.x <= o.hi.x + 0.5f &&
               hi.y <= o.hi.y + 0.5f;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.lo.x << ", " << b.lo.y << ")-(" << b.hi.x << ", " << b.hi.y << ")";
}

class MapLayoutTest : public MapFixture {
  protected:
    static Box ScreenBox(const std::string& name) {
        // ASSERT macros need a void function, so a missing element is recorded as a failure and
        // the method goes on to return an empty box at the origin.
        engine::GameObject* go = FindAny(name);
        EXPECT_NE(go, nullptr) << name;
        engine::Vector2 corners[4]{};
        if (go) {
            EXPECT_TRUE(go->GetComponent<engine::RectTransform>()->GetScreenCorners(corners)) << name;
        }
        return {corners[0], corners[2]};
    }
};

// Every location of every zone, all open, stays clear of the arrows and the top bar, whatever the window:
// a tap on any part of a location's picture chooses it.
TEST_F(MapLayoutTest, LocationsStayClearOfThePagingButtonsAndTheTopBar) {
    for (int zone = 0; zone < MapScreenController::kZoneCount; ++zone)
        Complete(zone, CampaignTable::GetLocationCount(zone));
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{800, 600}, std::pair{600, 1000}, std::pair{2400, 600}}) {
        engine::Screen::SetResolution(w, h, false);
        engine::PlayerPrefs::SetInt("LEVEL", 0);
        LoadMap();
        if (Active("Notification panel")) Tap("Notification OK button");
        for (int zone = 0; zone < MapScreenController::kZoneCount; ++zone) {
            // PageTo presses only the previous arrow, so getting from zone 0 to zone 1 goes round
            // through 3 and 2.
            PageTo(zone);
            Frames(2);
            const std::array<Box, 3> chrome{ScreenBox("Previous zone button"), ScreenBox("Next zone button"),
                                            ScreenBox("Top bar")};
            for (int i = 0; i < CampaignTable::GetLocationCount(zone); ++i) {
                // Stops here if a location is hidden, since comparing its box would prove nothing.
                ASSERT_TRUE(LocationShown(zone, i));
                const Box location = ScreenBox(LocationButtonName(zone, i));
                for (const Box& other : chrome)
                    EXPECT_FALSE(location.Overlaps(other)) << w << "x" << h << ": location " << zone << "_"
                                                           << i << " " << location << " under " << other;
            }
        }
    }
}

// The title pop-up stays up while paging, so the arrows must stay whole beside it.
TEST_F(MapLayoutTest, ThePagingArrowsStayUncoveredByTheTitlePopup) {
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{800, 600}, std::pair{600, 1000}, std::pair{2400, 600}}) {
        engine::Screen::SetResolution(w, h, false);
        LoadMap();
        PageTo(0);
        Tap(LocationButtonName(0, 0));
        // PopupOpen checks only which animator state is playing, not how far it has got, so these
        // frames let the panel move before it is measured.
        Frames(20);
        ASSERT_TRUE(PopupOpen("Mission objectives"));
        const Box popup = ScreenBox("Mission panel");
        for (const char* arrow : {"Previous zone button", "Next zone button"})
            EXPECT_FALSE(ScreenBox(arrow).Overlaps(popup))
                << w << "x" << h << ": " << arrow << " " << ScreenBox(arrow) << " under " << popup;
    }
}

// Every mission title, at the size its length gives, fits its place in the title pop-up and leaves the
// goal line and the buttons uncovered.
TEST_F(MapLayoutTest, EveryMissionTitleFitsTheTitlePopup) {
    LoadMap();
    Frames(2);
    auto* popup = Map()._locationObjectivesUIOnMapNew.Get();
    ASSERT_NE(popup, nullptr);
    engine::Text* title = popup->_objectivesText.Get();
    ASSERT_NE(title, nullptr);
    for (int zone = 0; zone < MapScreenController::kZoneCount; ++zone)
        for (int i = 0; i < CampaignTable::GetLocationCount(zone); ++i) {
            const LocationInfo& location = CampaignTable::GetLocation(zone, i);
            // Set directly, so locations that are still locked get their titles measured too.
            popup->SetObjectives(location, 0, nullptr);
            Frames(1);
            const engine::TextLayoutResult& laid = title->Layout();
            const engine::Vector2 room = title->GetComponent<engine::RectTransform>()->rect().size();
            EXPECT_LE(laid.width, room.x + 0.5f) << location.title();
            EXPECT_LE(laid.height, room.y + 0.5f)
                << location.title() << " takes " << laid.lineCount << " lines";
            // This box is the title's rectangle, not its glyphs. The size checks above keep the
            // text within that rectangle, so both parts are needed to show that the text covers
            // nothing.
            const Box titleBox = ScreenBox("Mission title");
            EXPECT_TRUE(titleBox.Inside(ScreenBox("Mission panel")));
            for (const char* other : {"Mission goal text", "Mission checkbox", "Mission icon",
                                      "Start mission button", "Close mission button"})
                EXPECT_FALSE(titleBox.Overlaps(ScreenBox(other))) << location.title() << " covers " << other;
        }
}

} // namespace
} // namespace pinfolk::test
