/*
 * Draws the connection controls and turns clicks and keys into calls on the network manager.
 * Update handles typing while there is no connection, and OnGUI draws the buttons and the status
 * line; both end in the same Host and Join. The outcome of an attempt is kept in `message_`, which
 * Status reads back.
 */
#include "ui/ConnectionPanel.h"

#include "engine/input/Input.h"
#include "engine/networking/NetworkManager.h"

namespace pinfolk {

using engine::KeyCode;

namespace {

constexpr float kLeft = 20, kTop = 20, kWidth = 320, kRow = 36, kGap = 8;

engine::GUIStyle FieldStyle() {
    engine::GUIStyle s = engine::GUI::boxStyle();
    s.fontSize = 18;
    s.background = engine::Color(0.1f, 0.1f, 0.12f, 0.9f);
    s.alignment = engine::TextAnchor::MiddleLeft;
    return s;
}

engine::GUIStyle ButtonStyle() {
    engine::GUIStyle s = engine::GUI::buttonStyle();
    s.fontSize = 18;
    s.background = engine::Color(0.2f, 0.35f, 0.6f, 0.95f);
    s.hoverBackground = engine::Color(0.3f, 0.45f, 0.75f, 0.95f);
    s.activeBackground = engine::Color(0.15f, 0.25f, 0.45f, 0.95f);
    s.alignment = engine::TextAnchor::MiddleCenter;
    return s;
}

} // namespace

// An assigned manager wins over the shared one, and it is looked up anew on each call.
engine::NetworkManager& ConnectionPanel::Net() const {
    return manager ? *manager : engine::NetworkManager::Get();
}

engine::Rect ConnectionPanel::HostButtonRect() const {
    return {kLeft, kTop, kWidth, kRow};
}
engine::Rect ConnectionPanel::AddressRect() const {
    return {kLeft, kTop + kRow + kGap, kWidth * 0.65f, kRow};
}
// Address and Join share the second row and end level with Host: 208 wide, a gap of 8, then 104
// make 320.
engine::Rect ConnectionPanel::JoinButtonRect() const {
    return {kLeft + kWidth * 0.65f + kGap, kTop + kRow + kGap, kWidth * 0.35f - kGap, kRow};
}

void ConnectionPanel::Host() {
    engine::NetworkManager& net = Net();
    // Does nothing once the network is running, so a click and a Return in the same frame cannot
    // start it twice.
    if (net.isServer() || net.isClient()) return;
    // Success clears the old message; failure keeps the reason for Status to show.
    message_ = net.StartHost(port, bindAddress) ? "" : net.lastError();
}

void ConnectionPanel::Join() {
    engine::NetworkManager& net = Net();
    if (net.isServer() || net.isClient()) return;
    std::string host, error;
    uint16_t joinPort = 0;
    // `port` goes in as the fallback for an address without one. A parse error ends the attempt
    // before the network is touched.
    if (!engine::ParseHostAndPort(address, port, host, joinPort, error)) {
        message_ = error;
        return;
    }
    message_ = net.StartClient(host, joinPort) ? "" : net.lastError();
}

std::string ConnectionPanel::Status() const {
    const engine::NetworkManager& net = Net();
    using S = engine::NetworkManager::ClientState;
    // The server test comes first, so a process that is both server and client reports that it
    // hosts.
    if (net.isServer()) {
        size_t players = net.PlayerCount();
        return "Hosting on port " + std::to_string(net.port()) +
               (players < 2 ? ", waiting for the other player" : ", " + std::to_string(players) + " players");
    }
    if (net.clientState() == S::Connecting) return "Joining " + address + "...";
    if (net.clientState() == S::Ready) return "Joined " + address;
    // A refused attempt is reported from here. One that began well has cleared `message_`, so its
    // later failure shows through the Failed state below.
    if (!message_.empty()) return message_;
    if (net.clientState() == S::Failed) return net.lastError();
    return "Host a game, or join one at an address";
}

// Builds the address from key presses, not from text input, so letters come out in lower case.
// Typing edits the address whichever control has the focus.
void ConnectionPanel::Type() {
    const bool shift =
        engine::Input::GetKey(KeyCode::LeftShift) || engine::Input::GetKey(KeyCode::RightShift);
    // Characters beyond the length limit are dropped silently.
    auto add = [&](char c) {
        if (address.size() < kMaxAddressLength) address.push_back(c);
    };
    // The loop and the subtraction rely on the digit key codes being consecutive; the letter loop
    // below needs the same of A to Z.
    for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
        if (engine::Input::GetKeyDown(static_cast<KeyCode>(k)))
            add(static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
        if (engine::Input::GetKeyDown(static_cast<KeyCode>(k)))
            add(static_cast<char>('a' + (k - static_cast<int>(KeyCode::A))));
    if (engine::Input::GetKeyDown(KeyCode::Period)) add('.');
    if (engine::Input::GetKeyDown(KeyCode::Minus)) add('-');
    if (engine::Input::GetKeyDown(KeyCode::Semicolon) && shift) add(':');
    if (engine::Input::GetKeyDown(KeyCode::Backspace) && !address.empty()) address.pop_back();
    if (engine::Input::GetKeyDown(KeyCode::Tab))
        focus_ = focus_ == Focus::Host      ? Focus::Address
                 : focus_ == Focus::Address ? Focus::Join
                                            : Focus::Host;
    if (engine::Input::GetKeyDown(KeyCode::Return)) {
        if (focus_ == Focus::Host)
            Host();
        else
            Join();
    }
}

void ConnectionPanel::Update() {
    engine::NetworkManager& net = Net();
    if (!net.showConnectionControls || net.isServer() || net.isClient()) return;
    Type();
}

void ConnectionPanel::OnGUI() {
    engine::NetworkManager& net = Net();
    if (!net.showConnectionControls) return;
    // Taken before the buttons run, so a press that starts the network still finishes this pass in
    // the idle layout.
    const bool idle = !net.isServer() && !net.isClient();
    static const engine::GUIStyle field = FieldStyle(), button = ButtonStyle();
    static const engine::GUIStyle highlight = [] {
        engine::GUIStyle h = engine::GUI::boxStyle();
        h.background = engine::Color(1.0f, 0.85f, 0.3f, 0.9f);
        return h;
    }();
    if (idle) {
        // Draws a frame 3 pixels larger on each side; it must come before the controls, which then
        // cover its middle.
        auto chosen = [&](Focus f, const engine::Rect& r) {
            if (focus_ == f) engine::GUI::Box({r.x - 3, r.y - 3, r.width + 6, r.height + 6}, "", highlight);
        };
        chosen(Focus::Host, HostButtonRect());
        chosen(Focus::Address, AddressRect());
        chosen(Focus::Join, JoinButtonRect());
        if (engine::GUI::Button(HostButtonRect(), "Host", button)) Host();
        engine::GUI::Box(AddressRect(), address + (focus_ == Focus::Address ? "_" : ""), field);
        if (engine::GUI::Button(JoinButtonRect(), "Join", button)) Join();
    }
    engine::GUIStyle line = engine::GUI::labelStyle();
    line.fontSize = 16;
    // The status line sits below both rows at 108 while idle and moves up to 20 when the buttons
    // are gone.
    const float y = idle ? kTop + 2 * (kRow + kGap) : kTop;
    engine::GUI::Label({kLeft, y, kWidth * 1.5f, kRow}, Status(), line);
}

} // namespace pinfolk
