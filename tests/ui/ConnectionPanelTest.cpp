/*
 * Drives a connection panel with simulated keys and clicks, then checks its status text and the
 * network manager behind it. Two managers live in one process: `own` is wired to the panel and
 * `host` is the peer it joins over loopback. Both are systems of the world, so a frame moves the
 * panel and the two ends of the connection on together.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/networking/NetworkManager.h"
#include "tests/engine/widgets/WidgetsFixture.h"
#include "ui/ConnectionPanel.h"

namespace pinfolk {
namespace {

using engine::KeyCode;

class ConnectionPanelTest : public engine::widgets_test::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        engine::Log::SetQuiet(true);
        for (engine::NetworkManager* m : {&host, &own}) {
            // One process runs both sides: a manager shutting down waits on a peer that cannot answer.
            m->config().stopTimeout = 0.3f;
            // The world gets a plain pointer while the fixture owns the manager, so TearDown has
            // to take it out before the members are destroyed.
            engine::World::Get().AddSystem(m);
        }
        panel = engine::GameObject::Create("Network controls")->AddComponent<ConnectionPanel>();
        panel->manager = &own;
        panel->bindAddress = "127.0.0.1";
    }
    void TearDown() override {
        for (engine::NetworkManager* m : {&own, &host}) {
            m->Shutdown();
            engine::World::Get().RemoveSystem(m);
        }
        engine::Log::SetQuiet(false);
        WidgetsTest::TearDown();
    }
    void Key(KeyCode key, bool shift = false) {
        // Press and release fall in separate frames, so the same key twice in a row counts as two
        // presses. Shift goes down before the key and up after it.
        Frame([&](engine::InputSystem& in) {
            if (shift) in.KeyDown(KeyCode::LeftShift);
            in.KeyDown(key);
        });
        Frame([&](engine::InputSystem& in) {
            in.KeyUp(key);
            if (shift) in.KeyUp(KeyCode::LeftShift);
        });
    }
    void Type(const std::string& text) {
        // Characters other than digits, a-z, '.' and ':' are dropped without an error. A '7'
        // becomes Alpha0 + 7, which relies on consecutive key codes.
        for (char c : text) {
            if (c >= '0' && c <= '9')
                Key(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0')));
            if (c >= 'a' && c <= 'z') Key(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a')));
            if (c == '.') Key(KeyCode::Period);
            if (c == ':') Key(KeyCode::Semicolon, true);
        }
    }
    // A click at the centre of a rectangle given from the top-left, as the panel draws it.
    void ClickOn(const engine::Rect& r) { Click({r.x + r.width / 2, 720.0f - (r.y + r.height / 2)}); }
    template <class F> bool FramesUntil(F done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The limit is in real time, since the sockets answer at their own pace and not per frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
        }
        return true;
    }

    engine::NetworkManager host, own;
    ConnectionPanel* panel = nullptr;
};

TEST_F(ConnectionPanelTest, TypedAddressAndReturnJoin) {
    ASSERT_TRUE(host.StartHost(0, "127.0.0.1"));
    panel->address.clear();
    Type("127.0.0.19");
    Key(KeyCode::Backspace);
    Type(":" + std::to_string(host.port()));
    EXPECT_EQ(panel->address, "127.0.0.1:" + std::to_string(host.port()));
    EXPECT_EQ(panel->focus(), ConnectionPanel::Focus::Address);
    Key(KeyCode::Return);
    EXPECT_TRUE(own.isClient());
    EXPECT_NE(panel->Status().find("Joining 127.0.0.1:"), std::string::npos) << panel->Status();
    ASSERT_TRUE(FramesUntil([&] { return own.clientReady(); }));
    EXPECT_EQ(panel->Status(), "Joined " + panel->address);
    Type("9"); // the field takes no keys once joined
    EXPECT_EQ(panel->address, "127.0.0.1:" + std::to_string(host.port()));
}

TEST_F(ConnectionPanelTest, HostByMouseAndByKeys) {
    panel->port = 0; // any free port
    ClickOn(panel->HostButtonRect());
    ASSERT_TRUE(own.isServer());
    EXPECT_NE(panel->Status().find("Hosting on port " + std::to_string(own.port())), std::string::npos);
    own.StopHost();

    Key(KeyCode::Tab); // to Join
    EXPECT_EQ(panel->focus(), ConnectionPanel::Focus::Join);
    Key(KeyCode::Tab); // to Host
    EXPECT_EQ(panel->focus(), ConnectionPanel::Focus::Host);
    Key(KeyCode::Return);
    EXPECT_TRUE(own.isServer());
}

TEST_F(ConnectionPanelTest, JoinByMouseWithABadAddressSaysWhy) {
    // Set directly, since Type() would drop the spaces and the '!'.
    panel->address = "no such host!";
    ClickOn(panel->JoinButtonRect());
    EXPECT_FALSE(own.isClient());
    EXPECT_NE(panel->Status().find("is not a host name or address"), std::string::npos) << panel->Status();
}

TEST_F(ConnectionPanelTest, HiddenControlsTakeNoClicksOrKeys) {
    own.showConnectionControls = false;
    // With any free port allowed, a click that got through would start a server and be noticed.
    panel->port = 0;
    ClickOn(panel->HostButtonRect());
    Type("1");
    EXPECT_FALSE(own.isServer());
    EXPECT_EQ(panel->address, "127.0.0.1");
}

} // namespace
} // namespace pinfolk
