/*
 * Holds a networked object's template hash, its role on this device and a cached list of its
 * networked behaviours, and reports its destruction to the manager that knows it.
 */
#include "engine/networking/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/networking/NetworkBehaviour.h"
#include "engine/networking/NetworkManager.h"

namespace engine {

uint32_t NetworkAssetId(std::string_view templatePath) {
    uint32_t h = 2166136261u;
    for (char c : templatePath) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // A hash of 0 becomes 1, so an asset id is never 0.
    return h == 0 ? 1 : h;
}

NetworkIdentity::NetworkIdentity(std::string templatePath)
    : templatePath_(std::move(templatePath)), assetId_(NetworkAssetId(templatePath_)) {}

bool NetworkIdentity::isServer() const {
    return serverSide_ && manager_ && manager_->isServer();
}

bool NetworkIdentity::isClient() const {
    return clientSide_ && manager_ && manager_->isClient();
}

const std::vector<NetworkBehaviour*>& NetworkIdentity::behaviours() {
    if (!behavioursKnown_) {
        // Gathered once: behaviours added later are not seen, so indexes into the list, used as
        // mask bits, hold still.
        behaviours_ = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
        behavioursKnown_ = true;
    }
    return behaviours_;
}

void NetworkIdentity::OnDestroy() {
    if (manager_ && netId_ != 0) manager_->IdentityDestroyed(*this);
    manager_ = nullptr;
}

} // namespace engine
