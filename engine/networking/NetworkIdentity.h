#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class NetworkManager;
class NetworkBehaviour;

// Who a connection is on a server: 0 is none. The host's own player has kLocalConnection.
using ConnectionId = uint32_t;
constexpr ConnectionId kLocalConnection = 1;

// 32-bit id of a template's resource path, the same on every device.
uint32_t NetworkAssetId(std::string_view templatePath);

// Marks the root of a networked object: one object per device, the same network id on each (0: not
// spawned). The template that builds the object names its own resource path, so a client can build the
// same template when the server spawns it.
class NetworkIdentity final : public Behaviour {
  public:
    explicit NetworkIdentity(std::string templatePath);

    uint32_t netId() const { return netId_; }
    const std::string& templatePath() const { return templatePath_; }
    uint32_t assetId() const { return assetId_; }
    // On the server: the connection with authority over the object (0: the server's own).
    ConnectionId owner() const { return owner_; }

    // Spawned by this device's running server.
    bool isServer() const;
    // Known to this device's running client (on the host, every object the server spawned).
    bool isClient() const;
    // This device's own player object.
    bool isLocalPlayer() const { return localPlayer_; }
    // This device's client may send commands for the object.
    bool hasAuthority() const { return authority_; }
    NetworkManager* manager() const { return manager_; }

    // The networked behaviours of the object and its children, in the order every device agrees on.
    const std::vector<NetworkBehaviour*>& behaviours();

    void OnDestroy() override;

  private:
    friend class NetworkManager;
    std::string templatePath_;
    uint32_t assetId_;
    uint32_t netId_ = 0;
    ConnectionId owner_ = 0;
    bool serverSide_ = false;
    bool clientSide_ = false;
    bool localPlayer_ = false;
    bool authority_ = false;
    bool behavioursKnown_ = false;
    NetworkManager* manager_ = nullptr;
    std::vector<NetworkBehaviour*> behaviours_;
};

} // namespace engine
