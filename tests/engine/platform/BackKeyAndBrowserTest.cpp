#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/Browser.h"

namespace engine::platform_test {
namespace {

// What lies under the screens: counts the presses it is given and, when asked, opens a screen on one (as
// the quit question does), which the same press must not close.
class Game final : public Behaviour {
  public:
    int presses = 0;
    bool opensScreen = false;
    int screenTold = 0;
    void Update() override {
        if (!BackKey::Pressed()) return;
        ++presses;
        if (opensScreen) BackKey::Register(gameObject(), [this] { ++screenTold; });
    }
};

using BackKeyTest = PlatformTest;

TEST_F(BackKeyTest, ThePressGoesToTheTopScreenAloneAndToTheGameWithoutOne) {
    Game* game = GameObject::Create("Game")->AddComponent<Game>();
    Frames(1);
    Back();
    EXPECT_EQ(game->presses, 1);

    GameObject* owner = GameObject::Create("Screens");
    std::vector<std::string> told;
    BackKey::Register(*owner, [&told] { told.push_back("lower"); });
    BackKey::ScreenId upper = 0;
    upper = BackKey::Register(*owner, [&told, &upper] {
        told.push_back("upper");
        BackKey::Unregister(upper);
    });
    Back();
    Back();
    EXPECT_EQ(told, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_EQ(game->presses, 1);

    // A screen whose owner is gone no longer holds the key.
    Destroy(owner);
    Frames(1);
    Back();
    EXPECT_EQ(game->presses, 2);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(BackKeyTest, AScreenOpenedByAPressIsNotClosedByTheSamePress) {
    Game* game = GameObject::Create("Game")->AddComponent<Game>();
    game->opensScreen = true;
    // Whatever runs after the game in the frame asks too, as a screen's pump does.
    GameObject::Create("Pump")->AddComponent<Game>();
    Frames(1);
    Back();
    EXPECT_EQ(game->presses, 1);
    EXPECT_EQ(game->screenTold, 0);
    EXPECT_TRUE(BackKey::AnyScreen());
    Back();
    EXPECT_EQ(game->presses, 1);
    EXPECT_EQ(game->screenTold, 1);
}

using BrowserTest = PlatformTest;

TEST_F(BrowserTest, OnlyPlainWebAddressesAreOpenedAndHeadlessOnlyLogsThem) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://pinfolk.example/privacy", true},
        {"http://example.org/a?b=c&d=e#f", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)\"", false},
        {"https://example.org/\n--x", false},
        {"ftp://example.org", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Browser::IsOpenable(c.address), c.opens) << c.address;

    LogCapture log;
    EXPECT_FALSE(Browser::Open("file:///etc/passwd"));
    EXPECT_TRUE(Browser::LastOpened().empty() || Browser::LastOpened() != "file:///etc/passwd");
    ASSERT_TRUE(Browser::Open("https://pinfolk.example/privacy"));
    EXPECT_EQ(Browser::LastOpened(), "https://pinfolk.example/privacy");
    EXPECT_TRUE(log.Contains("would open https://pinfolk.example/privacy"));
    EXPECT_EQ(Record(), (std::vector<std::string>{"browser\topen https://pinfolk.example/privacy"}));
}

} // namespace
} // namespace engine::platform_test
