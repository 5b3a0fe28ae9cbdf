/*
 * Runs one device's side of a networked game, as a host or as a joined client, around one
 * transport and one table of spawned objects keyed by network id. PollInput receives: packets pass
 * through ServiceTransport, HandlePacket and HandleFrame to a server or client handler. Render
 * sends: frames gathered in each connection's buffer, or in clientOut_ on a client, go out in
 * batches through Flush. The host's own player has no entry in connections_, so its commands run
 * at once and its remote calls wait in localRpcs_ for the next PollInput. Every stop or failure
 * ends in ResetState, which the next start relies on.
 */
#include "engine/networking/NetworkManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/networking/NetTransport.h"
#include "engine/networking/NetworkBehaviour.h"

namespace engine {

namespace {

// Raised whenever the layer's own frames change shape, so two builds that cannot talk refuse each other.
constexpr uint32_t kProtocolVersion = 1;
// Drops 1 to 20 are logged in full, the 21st logs that the rest are only counted, and later ones
// are silent. ResetState leaves the count alone, so the limit is not renewed by a new session.
constexpr int kMaxDropLines = 20;
// A threshold for starting a new batch, not a limit on one frame: a larger frame still goes out,
// alone in its batch.
constexpr size_t kMaxBatchBytes = 60000;
constexpr uint8_t kFlagAuthority = 1, kFlagLocalPlayer = 2;

// Seconds of a steady clock, so changing the system time does not move a deadline. Only
// differences between two readings mean something.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sorted, because ServerHello compares the two lists element by element and the order of
// registration may differ between builds.
std::vector<std::pair<std::string, int>> SortedClasses() {
    auto classes = NetworkRegistry::Classes();
    std::sort(classes.begin(), classes.end());
    return classes;
}

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

// Reads the header of a command or remote-call frame the game built: kind, id and network id.
bool ReadCallHeader(std::span<const uint8_t> frame, NetMessageKind kind, uint32_t& id, uint32_t& netId) {
    // The length field counts only what follows the four bytes of length and kind, so a frame of
    // 20 bytes must say 16.
    NetReader r(frame);
    uint16_t length = r.ReadUInt16();
    uint16_t k = r.ReadUInt16();
    id = r.ReadPackedUInt32();
    netId = r.ReadPackedUInt32();
    return r.ok() && k == static_cast<uint16_t>(kind) && length == frame.size() - 4;
}

} // namespace

NetworkManager& NetworkManager::Get() {
    static NetworkManager manager;
    return manager;
}

void InstallNetworking() {
    static bool installed = false;
    // A second call does nothing; otherwise the manager would be added to the world twice.
    if (installed) return;
    installed = true;
    World::Get().AddSystem(&NetworkManager::Get());
}

bool ParseHostAndPort(std::string_view text, uint16_t defaultPort, std::string& host, uint16_t& port,
                      std::string& error) {
    // Without a colon the whole text is the host and defaultPort applies. The last colon splits,
    // so "play.local:7777" gives "play.local" and 7777, while "::1" leaves ":" as the name and is
    // refused below. host and port are written only on success, error only on failure.
    std::string_view name = text, portText;
    if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        name = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (portText.empty()) {
            error = "'" + std::string(text) + "' has no port after the colon";
            return false;
        }
    }
    if (name.empty()) {
        error = "'" + std::string(text) + "' names no host";
        return false;
    }
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') {
            error = "'" + std::string(name) + "' is not a host name or address";
            return false;
        }
    uint32_t value = defaultPort;
    if (!portText.empty()) {
        value = 0;
        for (char c : portText) {
            // The range is tested before each multiplication, so value stays below 655360 and
            // cannot overflow however long the text is. A bad character or too many digits both
            // end as 70000, which the range check below refuses: "655360" reaches 65536 after five
            // digits and stops at the sixth.
            if (c < '0' || c > '9' || value > 65535) {
                value = 70000;
                break;
            }
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    if (value < 1 || value > 65535) {
        error = "the port must be a number from 1 to 65535, not '" + std::string(portText) + "'";
        return false;
    }
    host = std::string(name);
    port = static_cast<uint16_t>(value);
    return true;
}

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() {
    Shutdown();
}

void NetworkManager::RegisterSpawnable(const std::string& templatePath) {
    // A client turns the asset id of a spawn back into a path through this table, and a server
    // refuses to spawn what is not in it, so both ends must register a template. Registering the
    // same path again only rewrites its entry.
    spawnable_[NetworkAssetId(templatePath)] = templatePath;
}

void NetworkManager::SetPlayerTemplate(const std::string& templatePath) {
    playerTemplate_ = templatePath;
    // The player template is registered as well, since players go through the same check in
    // SpawnInternal. An empty path means that connections get no player object.
    if (!templatePath.empty()) RegisterSpawnable(templatePath);
}

// ---- starting and stopping ----

bool NetworkManager::StartHost(uint16_t port, const std::string& bindAddress) {
    if (server_ || isClient()) {
        lastError_ = "the network is already running";
        return false;
    }
    ResetState();
    auto transport = std::make_unique<NetTransport>();
    // One slot beyond the players, so that one more can be told that the game is full.
    size_t peers = static_cast<size_t>(std::max(1, config_.maxConnections - 1)) + 1;
    // With maxConnections 4 the transport gets 4 peers: 3 players beside the host and 1 to be
    // turned away. The transport stays local until it listens, so a failure leaves the manager
    // stopped, with the reason in lastError_.
    if (!transport->Listen(port, bindAddress, peers, lastError_)) return false;
    transport_ = std::move(transport);
    port_ = transport_->port();
    server_ = true;
    localClient_ = true;
    // The host's player is built by the next PollInput, not here, so the caller can still set the
    // player template after this returns.
    localPlayerPending_ = true;
    Log::Info("network: hosting on port " + std::to_string(port_));
    return true;
}

bool NetworkManager::StartClient(const std::string& address, uint16_t port) {
    if (server_ || isClient()) {
        lastError_ = "the network is already running";
        return false;
    }
    // True from here on only means that the attempt has begun. The outcome comes later, through
    // onClientConnect or onClientDisconnect, while an immediate failure returns false and leaves
    // the state at Failed without a callback.
    ResetState();
    clientAddress_ = address + ":" + std::to_string(port);
    if (port == 0) {
        lastError_ = "port 0 cannot be joined";
        clientState_ = ClientState::Failed;
        return false;
    }
    auto transport = std::make_unique<NetTransport>();
    if (!transport->Connect(address, port, lastError_)) {
        clientState_ = ClientState::Failed;
        return false;
    }
    transport_ = std::move(transport);
    serverPeer_ = 1;
    clientState_ = ClientState::Connecting;
    connectDeadline_ = WallSeconds() + config_.connectTimeout;
    Log::Info("network: joining " + clientAddress_);
    return true;
}

void NetworkManager::CloseTransport(uint32_t reason) {
    if (!transport_) return;
    // Flushing first lets frames already queued leave before the close begins. Ownership then
    // moves to closing_, which leaves transport_ null, and PollInput goes on serving the old
    // transport until it has closed or stopTimeout has passed.
    Flush();
    transport_->BeginClose(reason);
    closing_.push_back({std::move(transport_), WallSeconds() + config_.stopTimeout});
}

void NetworkManager::StopHost() {
    if (!server_) return;
    // The order matters: closing still needs the connections and their buffers, ForgetAll needs
    // the object table, and ResetState clears both. Clients get no destroy frames; they learn of
    // the end from the close reason.
    CloseTransport(static_cast<uint32_t>(NetRefusal::Stopped));
    ForgetAll();
    ResetState();
    Log::Info("network: the host stopped");
}

void NetworkManager::StopClient() {
    // On a host the client cannot stop alone, so the whole host stops. A client in the Failed
    // state passes the next check too and is brought back to Stopped.
    if (server_) {
        StopHost();
        return;
    }
    if (clientState_ == ClientState::Stopped) return;
    CloseTransport(static_cast<uint32_t>(NetRefusal::None));
    ForgetAll();
    ResetState();
}

void NetworkManager::Shutdown() {
    StopClient();
    // Unlike the other ways to stop, this one blocks: it waits for each closing transport up to
    // its deadline, then forces what is left. StopClient comes first because it adds the running
    // transport to closing_.
    for (Closing& c : closing_)
        while (c.transport->Closing(1) && WallSeconds() < c.deadline) {
        }
    for (Closing& c : closing_)
        c.transport->ForceClose(static_cast<uint32_t>(NetRefusal::Stopped));
    closing_.clear();
}

// Drops the session but keeps what outlives it: the configuration, registered templates, player
// starts, statistics, lastError_ and the transports in closing_. A transport still held here is
// destroyed without a flush, so a clean stop calls CloseTransport beforehand.
void NetworkManager::ResetState() {
    transport_.reset();
    server_ = localClient_ = localPlayerPending_ = false;
    clientState_ = ClientState::Stopped;
    connections_.clear();
    // Remote ids start at 2, because 0 means no connection and 1 is the host's own player.
    nextConnection_ = kLocalConnection + 1;
    localPlayer_ = 0;
    nextNetId_ = 1;
    playersMade_ = 0;
    objects_.clear();
    localRpcs_.clear();
    serverPeer_ = 0;
    clientOut_.Clear();
    port_ = 0;
    // Far in the past, so the first SendUpdates of a session passes the interval check.
    lastUpdate_ = -1e9f;
}

void NetworkManager::ForgetAll() {
    // The table is emptied before any callback runs, so Find returns nothing for these objects and
    // nothing can alter the map being walked. The clear is needed because a moved-from container
    // has no specified content.
    auto objects = std::move(objects_);
    objects_.clear();
    for (auto& [netId, ref] : objects) {
        NetworkIdentity* id = ref.Get();
        if (!id) continue;
        if (id->clientSide_)
            for (NetworkBehaviour* b : id->behaviours())
                b->OnStopClient();
        // With manager_ null, OnDestroy reports nothing back, so tearing down a session sends no
        // destroy frames. The flags are cleared only after OnStopClient, which can therefore still
        // ask for the object's role.
        id->manager_ = nullptr;
        id->serverSide_ = id->clientSide_ = id->localPlayer_ = id->authority_ = false;
        Destroy(&id->gameObject());
    }
}

void NetworkManager::ClientFailed(const std::string& why) {
    // Read before ResetState sets the state to Stopped. Failed is set after the reset for the same
    // reason, and the callback comes last so that it finds the new state. It also runs for a join
    // that was never accepted, since Connecting counts as running.
    bool wasRunning = clientState_ != ClientState::Stopped;
    if (transport_) transport_->ForceClose(0);
    ForgetAll();
    ResetState();
    clientState_ = ClientState::Failed;
    lastError_ = why;
    Log::Warning("network: " + why);
    if (wasRunning && onClientDisconnect) onClientDisconnect(why);
}

// ---- the frame ----

void NetworkManager::PollInput() {
    for (size_t i = 0; i < closing_.size();) {
        // The index moves on only when nothing was erased, because erasing shifts the next entry
        // into place i.
        if (!closing_[i].transport->Closing() || WallSeconds() >= closing_[i].deadline) {
            closing_[i].transport->ForceClose(static_cast<uint32_t>(NetRefusal::Stopped));
            closing_.erase(closing_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (server_ && localPlayerPending_) {
        // Cleared before the attempt, so a template that fails to load is tried once and not every
        // frame. The Connection below is temporary and never joins connections_; AddPlayer needs
        // only its id, and SpawnInternal records the player in localPlayer_.
        localPlayerPending_ = false;
        Connection local;
        local.id = kLocalConnection;
        AddPlayer(local);
    }
    if (localClient_ && !localRpcs_.empty()) {
        // Taken out of the member first: a handler may make further remote calls, which then wait
        // for the next PollInput instead of growing the list during the loop.
        auto due = std::move(localRpcs_);
        localRpcs_.clear();
        for (const auto& frame : due) {
            // Skips the length and kind, since ClientRpc starts at the call id, as it does for
            // frames that came through HandleFrame.
            NetReader r(std::span<const uint8_t>(frame).subspan(4));
            ClientRpc(r);
        }
    }
    // Events are served before the deadline is checked, so an acceptance that has already arrived
    // still counts. Connecting lasts until the host accepts the greeting, so the timeout also
    // covers a host that connects but does not answer it.
    ServiceTransport();
    if (clientState_ == ClientState::Connecting && WallSeconds() > connectDeadline_) {
        char secs[16];
        std::snprintf(secs, sizeof secs, "%g", config_.connectTimeout);
        ClientFailed("no host answered at " + clientAddress_ + " within " + secs + " s");
    }
}

void NetworkManager::Render() {
    SendUpdates(false);
}

void NetworkManager::ServiceTransport() {
    NetTransport::Event e;
    // transport_ is tested on every round because handling an event can fail or stop the session
    // and take the transport away.
    while (transport_ && transport_->Poll(e)) {
        using T = NetTransport::Event::Type;
        if (server_) {
            if (e.type == T::Connect) {
                size_t admitted = connections_.size();
                std::string from = transport_->Address(e.peer);
                // Connections count from the moment they connect, even before their greeting, and
                // the added 1 is the host's own player. With maxConnections 4, a new peer that
                // finds three entries gives 3 + 1 >= 4 and is refused.
                if (static_cast<int>(admitted) + 1 >= config_.maxConnections) {
                    Log::Warning("network: refused a connection from " + from + ": the game is full");
                    transport_->Disconnect(e.peer, static_cast<uint32_t>(NetRefusal::Full));
                    continue;
                }
                Connection c;
                // The counter only goes up while a host runs, so a newcomer does not inherit the
                // id, and with it the objects, of a player who left.
                c.id = nextConnection_++;
                c.peer = e.peer;
                c.address = from;
                connections_.push_back(std::move(c));
            } else if (e.type == T::Disconnect) {
                // The loop must break after the call, because ServerDisconnected erases the entry
                // being visited. A peer refused as full or mismatched has no entry, so its
                // disconnect passes without a report.
                for (const Connection& c : connections_)
                    if (c.peer == e.peer) {
                        ServerDisconnected(c.id);
                        break;
                    }
            } else if (e.type == T::Receive) {
                // HandlePacket gets the id and not the entry, as a failed greeting erases the
                // entry; the break keeps the loop from going on over the changed list.
                for (const Connection& c : connections_)
                    if (c.peer == e.peer) {
                        HandlePacket(c.id, e.bytes);
                        break;
                    }
            }
            continue;
        }
        if (e.type == T::Connect) {
            NetWriter& w = scratch_;
            w.Clear();
            // The greeting carries the protocol version, the number of classes, then each name and
            // channel, in the order in which ServerHello reads them. It is flushed at once,
            // without waiting for Render.
            size_t start = w.BeginMessage(static_cast<uint16_t>(NetMessageKind::Hello));
            w.WritePackedUInt32(kProtocolVersion);
            auto classes = SortedClasses();
            w.WritePackedUInt32(static_cast<uint32_t>(classes.size()));
            for (auto& [name, channel] : classes) {
                w.WriteString(name);
                w.WritePackedUInt32(static_cast<uint32_t>(channel));
            }
            w.EndMessage(start);
            QueueTo(clientOut_, serverPeer_, w.data());
            Flush();
        } else if (e.type == T::Disconnect) {
            // The code is the reason the host gave when it closed the connection. Any other code
            // is a lost connection if the client had been accepted, and an unanswered join if it
            // had not.
            switch (static_cast<NetRefusal>(e.data)) {
            case NetRefusal::Full:
                ClientFailed("the host at " + clientAddress_ + " has no room for another player");
                break;
            case NetRefusal::Mismatch:
                ClientFailed("the host at " + clientAddress_ + " runs a different version of the game");
                break;
            case NetRefusal::Stopped:
                ClientFailed("the host ended the game");
                break;
            default:
                ClientFailed(clientState_ == ClientState::Ready ? "the connection to the host was lost"
                                                                : "no host answered at " + clientAddress_);
            }
        } else if (e.type == T::Receive) {
            HandlePacket(0, e.bytes);
        }
    }
}

void NetworkManager::SendUpdates(bool now) {
    if (server_) {
        const float t = Time::unscaledTime();
        // The small tolerance keeps float rounding from putting an update off by a whole frame:
        // with an interval of 0.05, a difference of 0.0499999 still counts. Passing now skips the
        // wait. Only state updates are held to the interval; the Flush at the end runs on every
        // call.
        if (now || t - lastUpdate_ >= config_.sendInterval - 1e-6f) {
            lastUpdate_ = t;
            // With no ready client nothing is serialized, yet the dirty bits are still cleared:
            // whoever joins later gets the whole state in the spawns.
            bool anyone = std::any_of(connections_.begin(), connections_.end(),
                                      [](const Connection& c) { return c.ready; });
            NetWriter blocks, block;
            for (auto& [netId, ref] : objects_) {
                NetworkIdentity* id = ref.Get();
                if (!id) continue;
                const auto& bs = id->behaviours();
                uint32_t mask = 0;
                blocks.Clear();
                // The mask has 32 bits, one for each behaviour by its index, so only the first 32
                // take part in updates. If behaviours 0 and 2 have changes, the mask is 5 and two
                // blocks follow, lowest index first.
                for (size_t i = 0; i < bs.size() && i < 32; ++i) {
                    if (bs[i]->syncVarDirtyBits() == 0) continue;
                    if (anyone) {
                        block.Clear();
                        if (bs[i]->OnSerialize(block, false)) {
                            mask |= 1u << i;
                            // The length in front of each block lets the receiver confine a
                            // behaviour to its own bytes and notice when it reads too few or too
                            // many.
                            blocks.WritePackedUInt32(static_cast<uint32_t>(block.size()));
                            blocks.WriteBytes(block.data());
                        }
                    }
                    bs[i]->ClearAllDirtyBits();
                }
                if (mask == 0) continue;
                NetWriter& w = scratch_;
                w.Clear();
                size_t start = w.BeginMessage(static_cast<uint16_t>(NetMessageKind::StateUpdate));
                w.WritePackedUInt32(netId);
                w.WritePackedUInt32(mask);
                w.WriteBytes(blocks.data());
                if (!w.EndMessage(start)) {
                    Log::Error("network: the state of object " + std::to_string(netId) +
                               " is too large to send");
                    continue;
                }
                SendToReady(w.data());
            }
        }
    }
    Flush();
}

void NetworkManager::QueueTo(NetWriter& out, uint32_t peer, std::span<const uint8_t> frame) {
    // The full batch is sent before the new frame is added, so frames keep their order and none is
    // split. With 59990 bytes waiting, a frame of 20 would make 60010, so the batch leaves and the
    // frame starts the next one.
    if (out.size() + frame.size() > kMaxBatchBytes && out.size() > 0 && transport_) {
        transport_->Send(peer, out.data());
        ++stats_.packetsSent;
        out.Clear();
    }
    out.WriteBytes(frame);
    ++stats_.framesSent;
    stats_.bytesSent += frame.size();
}

void NetworkManager::SendToReady(std::span<const uint8_t> frame) {
    // Connections that have not passed the greeting are skipped. They lose nothing, as ServerHello
    // sends them every object with its present state.
    for (Connection& c : connections_)
        if (c.ready) QueueTo(c.out, c.peer, frame);
}

void NetworkManager::Flush() {
    if (!transport_) return;
    bool sent = false;
    // Each buffer is cleared once sent, so calling this again sends nothing twice. On a host
    // clientOut_ stays empty, because SendCommand runs the host's commands directly.
    for (Connection& c : connections_)
        if (c.out.size() > 0) {
            transport_->Send(c.peer, c.out.data());
            ++stats_.packetsSent;
            c.out.Clear();
            sent = true;
        }
    if (clientOut_.size() > 0) {
        transport_->Send(serverPeer_, clientOut_.data());
        ++stats_.packetsSent;
        clientOut_.Clear();
        sent = true;
    }
    if (sent) transport_->Flush();
}

// ---- receiving ----

void NetworkManager::Drop(ConnectionId from, const std::string& reason) {
    // Dropping costs only the message: the connection stays open and the reason is kept in
    // lastDrop_.
    ++stats_.dropped;
    lastDrop_ = reason;
    if (dropLines_ > kMaxDropLines) return;
    ++dropLines_;
    std::string who = server_ ? "connection " + std::to_string(from) : "the host";
    if (dropLines_ > kMaxDropLines)
        Log::Warning("network: further dropped messages are only counted");
    else
        Log::Warning("network: dropped a message from " + who + ": " + reason);
}

void NetworkManager::HandlePacket(ConnectionId from, std::span<const uint8_t> bytes) {
    NetReader r(bytes);
    stats_.bytesReceived += bytes.size();
    // A packet holds one or more frames, each with two bytes of length, two of kind and then the
    // body. If the framing itself is wrong, the rest is given up, as the start of the next frame
    // is unknown. A packet of 10 bytes whose first frame has length 4 uses 8, and the last 2 are
    // dropped as a frame cut short.
    while (r.remaining() > 0) {
        if (r.remaining() < 4) {
            Drop(from, "a frame cut short");
            return;
        }
        uint16_t length = r.ReadUInt16();
        uint16_t kind = r.ReadUInt16();
        if (length > r.remaining()) {
            Drop(from, "a frame longer than its packet");
            return;
        }
        ++stats_.framesReceived;
        HandleFrame(from, static_cast<NetMessageKind>(kind), r.ReadBytes(length));
        // A frame may have stopped the network.
        if (!server_ && clientState_ == ClientState::Stopped) return;
    }
}

void NetworkManager::HandleFrame(ConnectionId from, NetMessageKind kind, std::span<const uint8_t> body) {
    NetReader r(body);
    if (server_) {
        // Looked up again for every frame, because a refused greeting erases the connection; later
        // frames of the same packet then find no entry and are ignored.
        Connection* c = Conn(from);
        if (!c) return;
        if (!c->ready) {
            if (kind == NetMessageKind::Hello)
                ServerHello(*c, r);
            else
                Drop(from, "a message before the greeting");
            return;
        }
        switch (kind) {
        case NetMessageKind::Command:
            ServerCommand(from, r);
            break;
        case NetMessageKind::RemoteCall:
            Drop(from, "a remote call from a client");
            break;
        case NetMessageKind::Hello:
            Drop(from, "a second greeting");
            break;
        default:
            Drop(from, "unknown message kind " + std::to_string(static_cast<int>(kind)));
        }
        return;
    }
    // Until it is accepted, a client takes nothing but an empty Accepted message, which is why
    // ServerHello queues that one before any spawn.
    if (clientState_ == ClientState::Connecting) {
        if (kind == NetMessageKind::Accepted && r.AtEnd())
            ClientAccepted();
        else
            Drop(from, "a message before the host accepted this client");
        return;
    }
    if (clientState_ != ClientState::Ready) return;
    switch (kind) {
    case NetMessageKind::Spawn:
        ClientSpawn(r);
        break;
    case NetMessageKind::Destroy:
        ClientDestroy(r);
        break;
    case NetMessageKind::RemoteCall:
        ClientRpc(r);
        break;
    case NetMessageKind::StateUpdate:
        ClientStateUpdate(r);
        break;
    default:
        Drop(from, "unknown message kind " + std::to_string(static_cast<int>(kind)));
    }
}

void NetworkManager::ServerHello(Connection& c, NetReader& r) {
    uint32_t version = r.ReadPackedUInt32();
    uint32_t count = r.ReadPackedUInt32();
    std::vector<std::pair<std::string, int>> classes;
    // The cap bounds the work whatever count the client claims. A list of 5000 entries stops at
    // 4096 with bytes unread, so the AtEnd test below refuses it.
    for (uint32_t i = 0; i < count && r.ok() && i < 4096; ++i) {
        std::string name = r.ReadString();
        int channel = static_cast<int>(r.ReadPackedUInt32());
        classes.emplace_back(std::move(name), channel);
    }
    if (!r.AtEnd() || version != kProtocolVersion || classes != SortedClasses()) {
        Log::Warning("network: refused a connection from " + c.address +
                     ": it runs a different version of the game");
        // The peer is copied because c refers to the entry that the next statement erases. Erasing
        // before disconnecting means the later disconnect event finds no entry and reports no
        // departing player.
        uint32_t peer = c.peer;
        std::erase_if(connections_, [&](const Connection& k) { return k.peer == peer; });
        transport_->Disconnect(peer, static_cast<uint32_t>(NetRefusal::Mismatch));
        return;
    }
    // The steps from here depend on their order. Accepted must be queued first, or the client
    // would drop the spawns. Objects already there go next, and AddPlayer comes after that loop so
    // the new player's object is not sent twice. ready must be set by then, because SpawnInternal
    // sends only to ready connections, this one included.
    c.ready = true;
    Log::Info("network: a player joined from " + c.address);
    NetWriter& w = scratch_;
    w.Clear();
    w.EndMessage(w.BeginMessage(static_cast<uint16_t>(NetMessageKind::Accepted)));
    QueueTo(c.out, c.peer, w.data());
    for (auto& [netId, ref] : objects_)
        if (NetworkIdentity* id = ref.Get()) {
            WriteSpawn(w, *id, c.id);
            if (w.ok()) QueueTo(c.out, c.peer, w.data());
        }
    ConnectionId id = c.id;
    AddPlayer(c);
    // Called last, when the newcomer's player object, if one could be made, is already spawned.
    if (onServerConnect) onServerConnect(id);
}

uint32_t NetworkManager::PlayerOf(ConnectionId id) const {
    // The host's player is kept apart because it has no entry in connections_. The result is 0 for
    // an unknown connection or one without a player, which matches no spawned object.
    if (id == kLocalConnection) return localPlayer_;
    const Connection* c = Conn(id);
    return c ? c->player : 0;
}

void NetworkManager::ServerCommand(ConnectionId from, NetReader& r) {
    uint32_t id = r.ReadPackedUInt32();
    uint32_t netId = r.ReadPackedUInt32();
    if (!r.ok()) {
        Drop(from, "a command cut short");
        return;
    }
    NetworkIdentity* target = Find(netId);
    if (!target) {
        Drop(from, "a command for object " + std::to_string(netId) + ", which is not there");
        return;
    }
    // A sender may command its own player object or one it owns. The host's commands come through
    // here as well and meet the same test.
    if (PlayerOf(from) != netId && target->owner_ != from) {
        Drop(from, "a command for object " + std::to_string(netId) + ", which the sender does not own");
        return;
    }
    // More than one registered class can share an id, so the first entry whose behaviour is found
    // on the target takes the call. Arguments the handler rejects end the search too; no other
    // entry is tried.
    for (const NetworkRegistry::Entry* e : NetworkRegistry::Find(NetworkRegistry::Kind::Command, id)) {
        NetworkBehaviour* b = e->find(*target);
        if (!b) continue;
        if (!e->handler(*b, r)) Drop(from, "malformed arguments of " + e->messageName);
        return;
    }
    Drop(from, "command " + Hex(id) + ", which object " + std::to_string(netId) + " does not take");
}

void NetworkManager::ClientAccepted() {
    // Set before the callback, since SendCommand refuses to send until the state is Ready. No
    // object is spawned yet at this point, because the spawns follow the acceptance.
    clientState_ = ClientState::Ready;
    Log::Info("network: joined the host at " + clientAddress_);
    if (onClientConnect) onClientConnect();
}

void NetworkManager::ClientSpawn(NetReader& r) {
    uint32_t netId = r.ReadPackedUInt32();
    uint32_t assetId = r.ReadPackedUInt32();
    uint8_t flags = r.ReadByte();
    Vector3 position = r.ReadVector3();
    Quaternion rotation = r.ReadQuaternion();
    uint32_t count = r.ReadPackedUInt32();
    // The fixed part is checked before anything is built. Flags may use only the two known bits,
    // so a value of 4 is refused, and network id 0 is refused because it means not spawned.
    if (!r.ok() || netId == 0 || (flags & ~(kFlagAuthority | kFlagLocalPlayer)) != 0) {
        Drop(0, "a malformed spawn");
        return;
    }
    if (Find(netId)) {
        Drop(0, "a second spawn of object " + std::to_string(netId));
        return;
    }
    auto path = spawnable_.find(assetId);
    const Prefab* prefab = path == spawnable_.end() ? nullptr : Resources::Load(path->second);
    if (!prefab) {
        Drop(0, "a spawn of template " + Hex(assetId) + ", which is not registered");
        return;
    }
    GameObject* object = Instantiate(prefab, position, rotation);
    NetworkIdentity* id = object ? object->GetComponent<NetworkIdentity>() : nullptr;
    // Undoes a spawn that fails after the object was built. Its network id and manager are not set
    // yet, so its OnDestroy reports nothing.
    auto reject = [&](const std::string& why) {
        if (object) {
            object->SetActive(false);
            Destroy(object);
        }
        Drop(0, why);
    };
    if (!id || id->assetId() != assetId)
        return reject("template " + path->second + " has no network identity");
    const auto& bs = id->behaviours();
    // Blocks are matched to behaviours by position alone, so the counts must agree before the
    // first one is read.
    if (count != bs.size()) return reject("a spawn of " + path->second + " with another set of behaviours");
    for (NetworkBehaviour* b : bs) {
        uint32_t length = r.ReadPackedUInt32();
        NetReader block(r.ReadBytes(length));
        if (!r.ok()) return reject("a spawn cut short");
        // The state is applied before the object is registered, so every OnStartClient sees the
        // initial values of all the behaviours. A block must be used up exactly, or the whole
        // spawn is rejected.
        b->OnDeserialize(block, true);
        if (!block.AtEnd()) return reject("a malformed initial state of " + path->second);
    }
    if (!r.AtEnd()) return reject("a spawn with bytes left over");
    // Only a spawn that passed every check gets this far. The flags must be set before
    // StartOnLocalClient, which reads them to choose the callbacks.
    id->netId_ = netId;
    id->manager_ = this;
    id->clientSide_ = true;
    id->authority_ = (flags & kFlagAuthority) != 0;
    id->localPlayer_ = (flags & kFlagLocalPlayer) != 0;
    if (id->localPlayer_) localPlayer_ = netId;
    objects_[netId] = Ref<NetworkIdentity>(id);
    StartOnLocalClient(*id);
}

void NetworkManager::ClientDestroy(NetReader& r) {
    uint32_t netId = r.ReadPackedUInt32();
    if (!r.AtEnd()) {
        Drop(0, "a malformed destroy");
        return;
    }
    NetworkIdentity* id = Find(netId);
    if (!id) {
        Drop(0, "a destroy of object " + std::to_string(netId) + ", which is not there");
        return;
    }
    // Removed first, so look-ups made from OnStopClient no longer find the object. manager_ is
    // cleared before Destroy, which keeps OnDestroy from reporting an object that is already
    // forgotten.
    objects_.erase(netId);
    for (NetworkBehaviour* b : id->behaviours())
        b->OnStopClient();
    id->manager_ = nullptr;
    id->clientSide_ = id->localPlayer_ = id->authority_ = false;
    if (localPlayer_ == netId) localPlayer_ = 0;
    Destroy(&id->gameObject());
}

void NetworkManager::ClientRpc(NetReader& r) {
    uint32_t id = r.ReadPackedUInt32();
    uint32_t netId = r.ReadPackedUInt32();
    if (!r.ok()) {
        Drop(0, "a remote call cut short");
        return;
    }
    // On the host the call has waited since SendRpc, so its object may be gone by now; the call is
    // then dropped like one that came over the network.
    NetworkIdentity* target = Find(netId);
    if (!target) {
        Drop(0, "a remote call for object " + std::to_string(netId) + ", which is not there");
        return;
    }
    for (const NetworkRegistry::Entry* e : NetworkRegistry::Find(NetworkRegistry::Kind::RemoteCall, id)) {
        NetworkBehaviour* b = e->find(*target);
        if (!b) continue;
        if (!e->handler(*b, r)) Drop(0, "malformed arguments of " + e->messageName);
        return;
    }
    Drop(0, "remote call " + Hex(id) + ", which object " + std::to_string(netId) + " does not take");
}

void NetworkManager::ClientStateUpdate(NetReader& r) {
    uint32_t netId = r.ReadPackedUInt32();
    uint32_t mask = r.ReadPackedUInt32();
    if (!r.ok()) {
        Drop(0, "a state update cut short");
        return;
    }
    NetworkIdentity* id = Find(netId);
    if (!id) {
        Drop(0, "a state update of object " + std::to_string(netId) + ", which is not there");
        return;
    }
    const auto& bs = id->behaviours();
    // Bits beyond the last behaviour are refused. With 3 behaviours, mask 5 gives 5 >> 3 = 0 and
    // passes, while mask 8 gives 1 and is dropped. The size test comes first because shifting a
    // 32-bit value by 32 or more is undefined.
    if (bs.size() < 32 && (mask >> bs.size()) != 0) {
        Drop(0, "a state update of behaviours object " + std::to_string(netId) + " does not have");
        return;
    }
    for (size_t i = 0; i < bs.size() && i < 32; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        uint32_t length = r.ReadPackedUInt32();
        NetReader block(r.ReadBytes(length));
        if (!r.ok()) {
            Drop(0, "a state update cut short");
            return;
        }
        // Blocks take effect as they are read, so an error further on ends the update but leaves
        // the earlier behaviours changed.
        bs[i]->OnDeserialize(block, false);
        if (!block.AtEnd()) {
            Drop(0, "a malformed state update of object " + std::to_string(netId));
            return;
        }
    }
    if (!r.AtEnd()) Drop(0, "a state update with bytes left over");
}

// ---- server side ----

void NetworkManager::AddPlayer(Connection& c) {
    if (playerTemplate_.empty()) return;
    const Prefab* prefab = Resources::Load(playerTemplate_);
    if (!prefab) return;
    Pose pose;
    // Start places are handed out in turn: with 3 of them, the fourth player has playersMade_ 3,
    // and 3 % 3 = 0 gives the first again. The counter does not go down when players leave.
    // Without any, the default pose is used.
    if (!playerStarts_.empty()) pose = playerStarts_[playersMade_ % playerStarts_.size()];
    ++playersMade_;
    GameObject* object = Instantiate(prefab, pose.position, pose.rotation);
    // The connection is both owner and player, so its client gets authority and the local-player
    // flag. An object that could not be spawned is destroyed here, as nobody else holds it.
    if (!SpawnInternal(object, c.id, c.id) && object) Destroy(object);
}

bool NetworkManager::Spawn(GameObject* object, ConnectionId owner) {
    // The last 0 marks the object as nobody's player; it matches no connection, since ids begin at
    // 1.
    return SpawnInternal(object, owner, 0);
}

bool NetworkManager::SpawnInternal(GameObject* object, ConnectionId owner, ConnectionId playerOf) {
    // All refusals come before the first change, so an object that is turned down is left as it
    // was and stays with the caller.
    if (!server_) {
        Log::Error("network: Spawn needs a running server");
        return false;
    }
    NetworkIdentity* id = object ? object->GetComponent<NetworkIdentity>() : nullptr;
    if (!id) {
        Log::Error("network: only an object with a NetworkIdentity can be spawned");
        return false;
    }
    if (id->netId_ != 0) {
        Log::Error("network: object " + std::to_string(id->netId_) + " is spawned already");
        return false;
    }
    if (!IsSpawnable(id->assetId())) {
        Log::Error("network: template " + id->templatePath() + " is not registered as spawnable");
        return false;
    }
    id->netId_ = nextNetId_++;
    id->manager_ = this;
    id->serverSide_ = true;
    id->owner_ = owner;
    objects_[id->netId_] = Ref<NetworkIdentity>(id);
    // The player is recorded before any spawn is written, because WriteSpawn asks PlayerOf whether
    // to set the local-player flag.
    if (playerOf == kLocalConnection) localPlayer_ = id->netId_;
    if (Connection* c = Conn(playerOf)) c->player = id->netId_;
    // The spawn carries the whole state; what was marked before it needs no update.
    for (NetworkBehaviour* b : id->behaviours()) {
        b->ClearAllDirtyBits();
        b->OnStartServer();
    }
    // On the host one object plays both parts, so its client callbacks run here, after the server
    // ones, with no message involved.
    if (localClient_) {
        id->clientSide_ = true;
        id->authority_ = owner == kLocalConnection;
        id->localPlayer_ = playerOf == kLocalConnection;
        StartOnLocalClient(*id);
    }
    // Written anew for each receiver, since the flags depend on who gets it, and after the
    // callbacks above, so that state they set is part of the spawn.
    for (Connection& c : connections_) {
        if (!c.ready) continue;
        WriteSpawn(scratch_, *id, c.id);
        if (scratch_.ok()) QueueTo(c.out, c.peer, scratch_.data());
    }
    return true;
}

void NetworkManager::WriteSpawn(NetWriter& w, NetworkIdentity& id, ConnectionId to) {
    // The fields follow the order in which ClientSpawn reads them. Callers pass scratch_, so the
    // frame must be queued before anything else is written there.
    w.Clear();
    size_t start = w.BeginMessage(static_cast<uint16_t>(NetMessageKind::Spawn));
    w.WritePackedUInt32(id.netId_);
    w.WritePackedUInt32(id.assetId());
    uint8_t flags = 0;
    if (id.owner_ == to) flags |= kFlagAuthority;
    if (PlayerOf(to) == id.netId_) flags |= kFlagLocalPlayer;
    w.WriteByte(flags);
    w.WriteVector3(id.transform().position());
    w.WriteQuaternion(id.transform().rotation());
    const auto& bs = id.behaviours();
    w.WritePackedUInt32(static_cast<uint32_t>(bs.size()));
    NetWriter block;
    for (NetworkBehaviour* b : bs) {
        block.Clear();
        b->OnSerialize(block, true);
        // A failed block marks the whole frame as failed, and the callers' ok() tests then keep it
        // from being queued.
        if (!block.ok()) w.Fail();
        w.WritePackedUInt32(static_cast<uint32_t>(block.size()));
        w.WriteBytes(block.data());
    }
    if (!w.EndMessage(start)) Log::Error("network: the spawn of " + id.templatePath() + " cannot be sent");
}

void NetworkManager::StartOnLocalClient(NetworkIdentity& id) {
    // Runs in separate passes, so all behaviours have had OnStartClient before any gets
    // OnStartAuthority, and OnStartLocalPlayer comes after both.
    const auto& bs = id.behaviours();
    for (NetworkBehaviour* b : bs)
        b->OnStartClient();
    if (id.authority_)
        for (NetworkBehaviour* b : bs)
            b->OnStartAuthority();
    if (id.localPlayer_)
        for (NetworkBehaviour* b : bs)
            b->OnStartLocalPlayer();
}

void NetworkManager::ServerDisconnected(ConnectionId connection) {
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [&](const Connection& c) { return c.id == connection; });
    if (it == connections_.end()) return;
    // Kept from before the erase, so onServerDisconnect runs only for connections that passed the
    // greeting.
    bool wasReady = it->ready;
    Log::Info("network: the player at " + it->address + " left");
    // Erased before the objects are destroyed, so no destroy frames are queued for the one who
    // left. Everything the connection owned goes, not just its player object.
    connections_.erase(it);
    for (auto& [netId, ref] : objects_)
        if (NetworkIdentity* id = ref.Get(); id && id->owner_ == connection) Destroy(&id->gameObject());
    if (wasReady && onServerDisconnect) onServerDisconnect(connection);
}

void NetworkManager::IdentityDestroyed(NetworkIdentity& identity) {
    auto it = objects_.find(identity.netId_);
    // The entry must still refer to this very identity; otherwise another object's entry would be
    // removed.
    if (it == objects_.end() || it->second.Id() != identity.Handle()) return;
    uint32_t netId = identity.netId_;
    objects_.erase(it);
    if (localPlayer_ == netId) localPlayer_ = 0;
    // A client merely forgets the object. Only the server tells others, and only about objects it
    // spawned itself.
    if (!server_ || !identity.serverSide_) return;
    for (Connection& c : connections_)
        if (c.player == netId) c.player = 0;
    NetWriter& w = scratch_;
    w.Clear();
    size_t start = w.BeginMessage(static_cast<uint16_t>(NetMessageKind::Destroy));
    w.WritePackedUInt32(netId);
    w.EndMessage(start);
    SendToReady(w.data());
}

// ---- sending calls ----

bool NetworkManager::SendCommand(NetworkBehaviour& from, std::span<const uint8_t> frame) {
    uint32_t id = 0, netId = 0;
    // The frame must name the object of the behaviour that sends it, so a call cannot be passed
    // off as another object's.
    if (!ReadCallHeader(frame, NetMessageKind::Command, id, netId) || netId != from.netId()) {
        Log::Error("network: a malformed command frame was not sent");
        return false;
    }
    NetworkIdentity* target = from.identity();
    if (!isClient() || !target || Find(netId) != target) {
        Log::Warning("network: command " + Hex(id) + " dropped: no client runs for its object");
        return false;
    }
    if (server_) {
        // The host's command runs before this returns, through the same checks as a remote one.
        // True means it was handed over, even if ServerCommand then drops it.
        NetReader r(frame.subspan(4));
        ServerCommand(kLocalConnection, r);
        return true;
    }
    if (clientState_ != ClientState::Ready) {
        Log::Warning("network: command " + Hex(id) + " dropped: the connection is not ready");
        return false;
    }
    // The same rule the server applies, tested here so that a command it would drop is not sent at
    // all.
    if (!target->localPlayer_ && !target->authority_) {
        Log::Warning("network: command " + Hex(id) + " dropped: this client has no authority over object " +
                     std::to_string(netId));
        return false;
    }
    QueueTo(clientOut_, serverPeer_, frame);
    return true;
}

bool NetworkManager::SendRpc(NetworkBehaviour& from, std::span<const uint8_t> frame) {
    uint32_t id = 0, netId = 0;
    if (!ReadCallHeader(frame, NetMessageKind::RemoteCall, id, netId) || netId != from.netId()) {
        Log::Error("network: a malformed remote-call frame was not sent");
        return false;
    }
    NetworkIdentity* target = from.identity();
    if (!server_ || !target || !target->serverSide_ || Find(netId) != target) {
        Log::Warning("network: remote call " + Hex(id) +
                     " refused: its object is not spawned on this server");
        return false;
    }
    SendToReady(frame);
    // Copied because the span belongs to the caller and the host's own client runs the call only
    // at the next PollInput, not inside this one.
    if (localClient_) localRpcs_.emplace_back(frame.begin(), frame.end());
    return true;
}

// ---- look-ups ----

NetworkIdentity* NetworkManager::Find(uint32_t netId) const {
    if (netId == 0) return nullptr;
    auto it = objects_.find(netId);
    // Null also when the entry remains but its object is gone, so callers need just one test.
    return it == objects_.end() ? nullptr : it->second.Get();
}

GameObject* NetworkManager::FindObject(uint32_t netId) const {
    NetworkIdentity* id = Find(netId);
    return id ? &id->gameObject() : nullptr;
}

std::vector<ConnectionId> NetworkManager::Connections() const {
    std::vector<ConnectionId> out;
    // Lists only connections with a player object, so a client that joined while no player
    // template was set does not appear.
    if (server_ && localPlayer_) out.push_back(kLocalConnection);
    for (const Connection& c : connections_)
        if (c.ready && c.player) out.push_back(c.id);
    return out;
}

GameObject* NetworkManager::PlayerObject(ConnectionId connection) const {
    return FindObject(PlayerOf(connection));
}

size_t NetworkManager::PlayerCount() const {
    size_t n = 0;
    // Counts a player only if its object can still be found, which a recorded id alone does not
    // tell.
    for (ConnectionId c : Connections())
        if (PlayerObject(c)) ++n;
    return n;
}

NetworkManager::Connection* NetworkManager::Conn(ConnectionId id) {
    for (Connection& c : connections_)
        if (c.id == id) return &c;
    return nullptr;
}

const NetworkManager::Connection* NetworkManager::Conn(ConnectionId id) const {
    for (const Connection& c : connections_)
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace engine
