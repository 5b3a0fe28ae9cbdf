/*
 * Puts the start notice, the policy screen, an advert and a native alert up together at four
 * window sizes and checks that eight of their boxes and buttons lie within the window.
 */
#include "ServicesFixture.h"

#include "engine/platform/NativeAlert.h"
#include "engine/render/Screen.h"
#include "engine/widgets/RectTransform.h"

namespace pinfolk::test {
namespace {

// The privacy screens, the advert and the alert keep every control on screen whatever the window's shape.
TEST_F(ServicesTest, TheScreensFitEveryWindowShape) {
    const char* const kInside[] = {"Start notice box",     "Accept start notice button",
                                   "Privacy policy box",   "Opt out and quit button",
                                   "Privacy close button", "Advert poster",
                                   "Advert close button",  "Native alert box"};
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{800, 600}, std::pair{600, 1000}, std::pair{2400, 600}}) {
        engine::Screen::SetResolution(w, h, false);
        engine::World::Reset();
        PrivacyPolicy* policy =
            BuildPrivacyScreens(true, ui::Place::At({0, 1}, {20, -20}, {200, 44}, {0, 1}));
        // The network is started, then an advert is cached and shown for one and the same
        // location. The asserts stop the test here if the advert does not come up, before its
        // parts are looked for by name.
        ASSERT_TRUE(engine::AdNetworkA::StartWithAppId(std::string(24, 'a'), std::string(40, 'b')));
        engine::AdNetworkA::CacheInterstitial(engine::AdNetworkA::DefaultLocation);
        ASSERT_TRUE(engine::AdNetworkA::ShowInterstitial(engine::AdNetworkA::DefaultLocation));
        ASSERT_TRUE(engine::NativeAlert::ShowChoice("Title", "Message", {"Later", "No, thanks", "Rate now"},
                                                    nullptr));
        Frames(2);
        // Direct calls bring up both at once, without waiting out the notice's delay; the frames
        // after them let the layout settle before corners are read.
        policy->ShowStartPolicy();
        policy->ActivatePolicyGUI();
        Frames(2);
        for (const char* name : kInside) {
            engine::GameObject* go = engine::GameObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            engine::Vector2 c[4]{};
            ASSERT_TRUE(go->GetComponent<engine::RectTransform>()->GetScreenCorners(c)) << name;
            // Corners 0 and 2 are the lowest and the highest. Half a pixel is allowed for
            // rounding, so at a width of 800 the right edge may reach 800.5.
            EXPECT_TRUE(c[0].x >= -0.5f && c[0].y >= -0.5f && c[2].x <= w + 0.5f && c[2].y <= h + 0.5f)
                << w << "x" << h << ": " << name << " at (" << c[0].x << ", " << c[0].y << ")-(" << c[2].x
                << ", " << c[2].y << ")";
        }
        engine::InterstitialAd::Close();
    }
    // The resolution is shared by the whole process, so later tests get the usual size back.
    engine::Screen::SetResolution(1280, 720, false);
}

} // namespace
} // namespace pinfolk::test
