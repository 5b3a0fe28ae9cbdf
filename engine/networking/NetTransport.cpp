/*
 * Runs an ENet host and presents its connections as numbers and its packets as copied bytes.
 * Listen or Connect creates the host; after that Poll must be called regularly, because ENet does
 * its network work inside the service call and Send only queues. A peer's number is held in the
 * map, to find the peer, and in ENet's own peer data, to find the number when an event arrives.
 * Shutting down goes through BeginClose, Closing and ForceClose, or through Close, which waits in
 * one call.
 */
#include "engine/networking/NetTransport.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdlib>

namespace engine {

namespace {

// The outcome is remembered, so the library starts once for the whole process and a failed start
// is not tried again.
bool InitEnet(std::string& error) {
    static int state = 0; // 0 untried, 1 ready, -1 failed
    if (state == 0) {
        state = enet_initialize() == 0 ? 1 : -1;
        if (state == 1) std::atexit(enet_deinitialize);
    }
    if (state < 0) error = "the network library could not start";
    return state > 0;
}

std::string FormatAddress(const ENetAddress& a) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&a, ip, sizeof ip) != 0) return "?";
    return std::string(ip) + ":" + std::to_string(a.port);
}

} // namespace

NetTransport::~NetTransport() {
    if (host_) enet_host_destroy(host_);
}

bool NetTransport::Listen(uint16_t port, const std::string& bindAddress, size_t peers, std::string& error) {
    if (!InitEnet(error)) return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindAddress.empty() && enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
        error = "'" + bindAddress + "' is not an address to listen on";
        return false;
    }
    host_ = enet_host_create(&address, peers, 1, 0, 0);
    if (!host_) {
        error = "cannot listen on port " + std::to_string(port) + " (is it in use?)";
        return false;
    }
    port_ = host_->address.port;
    return true;
}

bool NetTransport::Connect(const std::string& hostName, uint16_t port, std::string& error) {
    if (!InitEnet(error)) return false;
    ENetAddress address;
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        error = "cannot find the host '" + hostName + "'";
        return false;
    }
    address.port = port;
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host_) {
        error = "cannot open a network socket";
        return false;
    }
    ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
    if (!peer) {
        error = "cannot start connecting to " + hostName;
        return false;
    }
    // Named before the handshake ends, so a failed attempt still reaches Poll's caller as a
    // Disconnect with a number; unnamed peers are skipped there.
    Name(peer);
    return true;
}

uint32_t NetTransport::Name(ENetPeer* peer) {
    uint32_t id = nextPeer_++;
    // The number itself is stored in the pointer, which is never dereferenced. Counting starts at
    // 1, so a null pointer means a peer without a name.
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers_[id] = peer;
    return id;
}

ENetPeer* NetTransport::PeerOf(uint32_t id) const {
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : it->second;
}

// Hands out one event a call and never waits; call it until it returns false to empty the queue.
bool NetTransport::Poll(Event& out) {
    if (!host_) return false;
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
        out = Event{};
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            out.type = Event::Type::Connect;
            // A client's peer got its number in Connect and keeps it; an incoming peer on a server
            // gets one now.
            out.peer = e.peer->data ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.peer->data))
                                    : Name(e.peer);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT: {
            uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.peer->data));
            // ENet reuses peer slots. A number left here would be taken for the next connection's,
            // though the map no longer holds it.
            e.peer->data = nullptr;
            if (id == 0) continue;
            peers_.erase(id);
            out.type = Event::Type::Disconnect;
            out.peer = id;
            out.data = e.data;
            return true;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.peer->data));
            if (id != 0) {
                out.type = Event::Type::Receive;
                out.peer = id;
                // Copied because the packet is destroyed just below, which happens for unnamed
                // peers too so that nothing leaks.
                out.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            }
            enet_packet_destroy(e.packet);
            if (id == 0) continue;
            return true;
        }
        default:
            continue;
        }
    }
    return false;
}

void NetTransport::Send(uint32_t id, std::span<const uint8_t> bytes) {
    ENetPeer* peer = PeerOf(id);
    if (!peer || bytes.empty()) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet only once the send succeeds; after a refusal it is still ours to free.
    if (enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void NetTransport::Flush() {
    if (host_) enet_host_flush(host_);
}

void NetTransport::Disconnect(uint32_t id, uint32_t reason) {
    // The peer stays in the map until its Disconnect event is served.
    if (ENetPeer* peer = PeerOf(id)) enet_peer_disconnect_later(peer, reason);
}

void NetTransport::BeginClose(uint32_t reason) {
    for (auto& [id, peer] : peers_)
        enet_peer_disconnect_later(peer, reason);
}

bool NetTransport::Closing(uint32_t waitMs) {
    if (!host_) return false;
    ENetEvent e;
    // The wait applies to each service call, so the total can exceed waitMs while events keep
    // coming. Messages that arrive now are dropped unread.
    while (!peers_.empty() && enet_host_service(host_, &e, waitMs) > 0) {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT)
            peers_.erase(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.peer->data)));
    }
    return !peers_.empty();
}

void NetTransport::ForceClose(uint32_t reason) {
    if (!host_) return;
    for (auto& [id, peer] : peers_)
        enet_peer_disconnect_now(peer, reason);
    // An immediate disconnect raises no local event, so the map is emptied by hand. nextPeer_ is
    // kept, so numbers stay unique if the transport is opened again.
    peers_.clear();
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
}

void NetTransport::Close(uint32_t reason, float waitSeconds) {
    if (!host_) return;
    BeginClose(reason);
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration<float>(waitSeconds);
    ENetEvent e;
    while (!peers_.empty() && Clock::now() < deadline) {
        // Waits in slices of 5 ms so that the deadline is checked again even when nothing arrives.
        if (enet_host_service(host_, &e, 5) <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT)
            peers_.erase(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.peer->data)));
    }
    ForceClose(reason);
}

std::string NetTransport::Address(uint32_t id) const {
    ENetPeer* peer = PeerOf(id);
    return peer ? FormatAddress(peer->address) : "?";
}

} // namespace engine
