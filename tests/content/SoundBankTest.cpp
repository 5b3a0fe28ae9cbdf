/*
 * Checks SoundBank's clips sample by sample for level, tests the seam of the looping ones, and
 * pins lookup by name and by group. The tests reach the bank through static calls, so there is no
 * fixture to set up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/SoundBank.h"
#include "engine/core/Log.h"

namespace {

using pinfolk::SoundBank;

TEST(SoundBank, EveryClipIsSoundNotSilentAndNotClipping) {
    // An empty bank would skip the loop and pass without a single sample being looked at.
    ASSERT_FALSE(SoundBank::All().empty());
    for (const auto& clip : SoundBank::All()) {
        SCOPED_TRACE(clip->name());
        ASSERT_GT(clip->samples(), 0);
        EXPECT_EQ(clip->frequency(), 48000);
        float peak = 0.0f;
        double energy = 0.0;
        for (int i = 0; i < clip->samples(); ++i) {
            const float s = clip->data()[i];
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, 0.3f);
        // The root mean square catches what the peak misses: one sample of 0.3 in an otherwise
        // silent second of 48000 gives 0.3 / 219 = 0.0014, which fails although the peak passes.
        EXPECT_GT(std::sqrt(energy / clip->samples()), 0.005) << "barely audible";
    }
}

TEST(SoundBank, LoopsJoinNoHarderThanTheyMoveInside) {
    for (const char* name : {"Music", "Spin", "Flame"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SoundBank::IsLoop(name));
        const auto clip = SoundBank::Get(name);
        ASSERT_TRUE(clip);
        const float* s = clip->data();
        const int n = clip->samples();
        float largestStep = 0.0f;
        for (int i = 1; i < n; ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // Wrapping from the last sample to the first is one more step of the wave, so it may be as
        // large as the largest step inside, but no larger.
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), largestStep);
    }
    EXPECT_FALSE(SoundBank::IsLoop("Button"));
    EXPECT_GE(SoundBank::Get("Music")->length(), 4.0f);
}

TEST(SoundBank, GroupsAndNamesTheGameAsksFor) {
    for (const char* name :
         {"Button", "RobotReady", "GoblinReady", "WizardReady", "BattleStart", "Win", "SniperRifle",
          "DryFire", "Reload", "RocketLaunch", "Summon", "SelectZone", "ZoneUnlocked"})
        EXPECT_TRUE(SoundBank::Get(name)) << name;
    for (const char* group :
         {"SoldierReady", "Sword", "Splat", "Rifle", "LazerRifle", "Explosion", "GoldMining"})
        EXPECT_GE(SoundBank::Group(group).size(), 2u) << group;
    for (const std::string& group : SoundBank::AttackGroups())
        EXPECT_FALSE(SoundBank::Group(group).empty()) << group;
    EXPECT_EQ(SoundBank::Group("Button").size(), 1u);
    EXPECT_EQ(SoundBank::Group("Sword")[1]->name(), "Sword2");
    EXPECT_EQ(SoundBank::Get("Sword1"), SoundBank::Group("Sword")[0]) << "clips are shared, not copied";
}

TEST(SoundBank, UnknownNamesAreNoneWithOneLine) {
    // Called before the capture starts, so that lines it may log do not count towards the two
    // expected from the lookups.
    SoundBank::Build();
    engine::LogCapture log;
    EXPECT_FALSE(SoundBank::Get("Kazoo"));
    EXPECT_TRUE(SoundBank::Group("Kazoo").empty());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Kazoo"));
}

} // namespace
