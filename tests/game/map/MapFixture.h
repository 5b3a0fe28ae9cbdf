#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/MapScene.h"
#include "content/OutroScenes.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/MapScreenController.h"
#include "model/CampaignTable.h"
#include "model/StoredConsent.h"
#include "tests/game/flow/FlowFixture.h"

namespace pinfolk::test {

// The whole game headless: the map, the battle scene and the outros, on a store of its own.
class MapFixture : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        engine::Localization::Clear();
        ASSERT_TRUE(RegisterMapScene());
        RegisterOutroScenes();
        // A player who accepted the start notice; the privacy screens have tests of their own.
        engine::PlayerPrefs::SetInt(StoredConsent::AgreedStartPolicy, 1);
    }
    void TearDown() override {
        engine::Localization::Clear();
        FlowFixture::TearDown();
    }

    void LoadMap() {
        engine::World::Get().LoadSceneNow("Map");
        Frames(2);
    }
    static MapScreenController& Map() {
        EXPECT_NE(MapScreenController::Instance, nullptr);
        return *MapScreenController::Instance;
    }

    static std::string TextOf(const char* name) {
        engine::GameObject* go = FindAny(name);
        const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text " + std::string(name) + ">";
    }
    // A pop-up is up while its animator plays the appear state.
    static bool PopupOpen(const char* name) {
        engine::GameObject* go = FindAny(name);
        const engine::Animator* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName("ObjectivesUIAppear");
    }
    static std::string ShownPanel() {
        engine::GameObject* panel = Map()._zonePanel.Get();
        return panel ? panel->name() : "";
    }
    static bool LocationShown(int zone, int index) { return Active(LocationButtonName(zone, index).c_str()); }

    // Pages with the on-screen arrows until `zone` is shown.
    void PageTo(int zone) {
        for (int i = 0; i < 4 && Map()._currentZone != zone; ++i) {
            Tap("Previous zone button");
            Seconds(0.5f);
        }
        ASSERT_EQ(Map()._currentZone, zone);
        ASSERT_EQ(ShownPanel(), "MapZone" + std::to_string(zone));
    }

    // Marks locations complete in the store, as won battles do.
    static void Complete(int zone, int count) {
        CampaignTable::InitCampaign();
        for (int i = 0; i < count; ++i)
            CampaignTable::GetLocation(zone, i).SetComplete(true);
    }
    static bool StoredComplete(const char* id) {
        return engine::PlayerPrefs::GetInt(std::string(id) + "COMPLETE", 0) == 1;
    }
    static int StoredLevel() { return engine::PlayerPrefs::GetInt("LEVEL", 1); }
};

} // namespace pinfolk::test
