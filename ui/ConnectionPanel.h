#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/widgets/GUI.h"

namespace engine {
class NetworkManager;
}

namespace pinfolk {

// The networking layer's own controls: Host, Join and the address to join, with a line saying what the
// network is doing. Clicks work on the buttons; typing edits the address (letters, digits, '.', '-',
// ':' with shift), Backspace deletes, Tab moves between Host, the address and Join, and Return presses
// Host when it is chosen and Join otherwise. Shown while the manager's showConnectionControls is set.
class ConnectionPanel final : public engine::Behaviour, public engine::IOnGUI {
  public:
    static constexpr uint16_t kDefaultPort = 7777;
    static constexpr size_t kMaxAddressLength = 64;

    engine::NetworkManager* manager = nullptr; // the game's when left empty
    uint16_t port = kDefaultPort;              // hosted on, and joined when the address names none
    std::string address = "127.0.0.1";         // HOST or HOST:PORT
    std::string bindAddress;                   // where a host listens; empty: every interface

    void Update() override;
    void OnGUI() override;

    void Host();
    void Join();
    // The line under the buttons.
    std::string Status() const;
    // Where the controls are drawn, in window pixels from the top-left.
    engine::Rect HostButtonRect() const;
    engine::Rect JoinButtonRect() const;
    engine::Rect AddressRect() const;

    enum class Focus { Host, Address, Join };
    Focus focus() const { return focus_; }

  private:
    engine::NetworkManager& Net() const;
    Focus focus_ = Focus::Address;
    void Type();
    std::string message_;
};

} // namespace pinfolk
