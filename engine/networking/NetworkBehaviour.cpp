/*
 * Answers a behaviour's questions about its network role by asking the identity found on its
 * object or a parent, and passes its outgoing frames to that identity's manager. Without an
 * identity the role queries answer false or 0 and frames are dropped with a warning. The registry
 * below keeps process-wide tables of handlers and classes, searched linearly.
 */
#include "engine/networking/NetworkBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/networking/NetworkManager.h"

namespace engine {

NetworkIdentity* NetworkBehaviour::identity() const {
    // Only a found identity is cached; while there is none, each call searches again.
    if (!identity_) identity_ = GetComponentInParent<NetworkIdentity>();
    return identity_;
}

uint32_t NetworkBehaviour::netId() const {
    NetworkIdentity* id = identity();
    return id ? id->netId() : 0;
}

bool NetworkBehaviour::isServer() const {
    NetworkIdentity* id = identity();
    return id && id->isServer();
}

bool NetworkBehaviour::isClient() const {
    NetworkIdentity* id = identity();
    return id && id->isClient();
}

bool NetworkBehaviour::isLocalPlayer() const {
    NetworkIdentity* id = identity();
    return id && id->isLocalPlayer();
}

bool NetworkBehaviour::hasAuthority() const {
    NetworkIdentity* id = identity();
    return id && id->hasAuthority();
}

bool NetworkBehaviour::SendCommandFrame(std::span<const uint8_t> frame) {
    NetworkIdentity* id = identity();
    if (!id || !id->manager()) {
        Log::Warning("network: a command of an object that is not networked was dropped");
        return false;
    }
    return id->manager()->SendCommand(*this, frame);
}

bool NetworkBehaviour::SendRpcFrame(std::span<const uint8_t> frame) {
    NetworkIdentity* id = identity();
    if (!id || !id->manager()) {
        Log::Warning("network: a remote call of an object that is not spawned was refused");
        return false;
    }
    return id->manager()->SendRpc(*this, frame);
}

namespace {

std::vector<NetworkRegistry::Entry>& Entries() {
    // Built at the first call, so registering from another source file's static initialiser works
    // in any order.
    static std::vector<NetworkRegistry::Entry> entries;
    return entries;
}

std::vector<std::pair<std::string, int>>& ClassList() {
    static std::vector<std::pair<std::string, int>> classes;
    return classes;
}

} // namespace

void NetworkRegistry::RegisterClass(std::string className, int channel) {
    auto& classes = ClassList();
    // The first registration wins: the same name with another channel is ignored.
    for (auto& [name, ch] : classes)
        if (name == className) return;
    classes.emplace_back(std::move(className), channel);
}

const std::vector<std::pair<std::string, int>>& NetworkRegistry::Classes() {
    return ClassList();
}

void NetworkRegistry::Add(Entry entry) {
    auto& entries = Entries();
    // Entries of different classes may share an id, which is why Find returns a list.
    for (const Entry& e : entries)
        if (e.kind == entry.kind && e.id == entry.id && e.className == entry.className) return;
    entries.push_back(std::move(entry));
}

std::vector<const NetworkRegistry::Entry*> NetworkRegistry::Find(Kind kind, uint32_t id) {
    std::vector<const Entry*> out;
    for (const Entry& e : Entries())
        if (e.kind == kind && e.id == id) out.push_back(&e);
    return out;
}

bool NetworkRegistry::Has(Kind kind, uint32_t id, std::string_view className) {
    for (const Entry& e : Entries())
        if (e.kind == kind && e.id == id && e.className == className) return true;
    return false;
}

} // namespace engine
