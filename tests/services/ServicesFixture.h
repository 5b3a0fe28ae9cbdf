/*
 * Gives the service tests loaded services data, a "Game" scene that consists of one named object,
 * and advert state without a past. SetUp builds on the platform's fixture and TearDown clears its
 * own part before handing over to it. Two helpers read stored consent and the analytics events
 * written to the test's data directory.
 */
#pragma once
#include "../engine/platform/PlatformFixture.h"

#include <cstdlib>
#include <sstream>

#include "content/ServiceScreens.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AdNetworks.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Toggle.h"
#include "model/GameModel.h"
#include "model/StoredConsent.h"
#include "services/InterstitialAdverts.h"
#include "services/PrivacyPolicy.h"

namespace pinfolk::test {

// The platform's headless world with the services' content loaded and a fresh run.
class ServicesTest : public engine::platform_test::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // If this fails, googletest skips the rest of SetUp and the test body but still runs
        // TearDown, which therefore has to cope with a half-finished set-up.
        ASSERT_TRUE(LoadServicesData());
        engine::SceneManager::Clear();
        engine::SceneManager::Register("Game", [] { engine::GameObject::Create("Battle scene"); });
        engine::AnalyticsClient::SetEventLogging(true);
        InterstitialAdverts::ResetRun();
        GameModel::LocationInfo.reset();
    }
    void TearDown() override {
        InterstitialAdverts::ResetRun();
        engine::AnalyticsClient::Shutdown();
        engine::AnalyticsClient::SetEventLogging(true);
        engine::SceneManager::Clear();
        engine::Time::set_timeScale(1.0f);
        PlatformTest::TearDown();
    }

    // A result of 0 can mean a stored 0 or a key that was never stored.
    static int Stored(std::string_view key) { return engine::PlayerPrefs::GetInt(key, 0); }
    // The analytics events recorded, without their times.
    std::vector<std::string> RecordedEvents() const {
        std::vector<std::string> events;
        // A file that does not exist gives an empty list. In each line the event follows the first
        // tab; without a tab, npos + 1 wraps round to 0 and the whole line is kept.
        std::ifstream in(data_->path() / engine::AnalyticsClient::kFileName);
        for (std::string line; std::getline(in, line);)
            events.push_back(line.substr(line.find('\t') + 1));
        return events;
    }
};

} // namespace pinfolk::test
