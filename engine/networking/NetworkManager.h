#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/networking/NetBuffer.h"
#include "engine/networking/NetworkIdentity.h"

namespace engine {

class NetworkBehaviour;
class NetTransport;

// Message kinds of the layer's frames (16-bit length, 16-bit kind, body). Commands and remote calls are
// built by the game; the others by the layer.
enum class NetMessageKind : uint16_t {
    Hello = 1,       // client to server: protocol version, the networked classes
    RemoteCall = 2,  // packed id, packed network id, arguments
    Spawn = 3,       // packed network id, packed asset id, flags, position, rotation, initial states
    Destroy = 4,     // packed network id
    Command = 5,     // packed id, packed network id, arguments
    Accepted = 6,    // server to client: the client is ready
    StateUpdate = 8, // packed network id, packed mask of behaviours, their changed states
};

// Why a server closed a connection; the number travels with the disconnect.
enum class NetRefusal : uint32_t { None = 0, Full = 1, Mismatch = 2, Stopped = 3 };

struct NetworkConfig {
    int maxConnections = 2;      // players, the host's own included; one more is refused at the door
    float sendInterval = 0.1f;   // seconds of unscaled time between state updates
    float connectTimeout = 3.0f; // wall-clock seconds a join waits for the host's answer
    // Wall-clock seconds a stop waits for the peers to take what was sent: on a link that drops a tenth of
    // the packets, the goodbye can take a few resends.
    float stopTimeout = 1.5f;
};

struct NetworkStats {
    uint64_t framesSent = 0, framesReceived = 0;
    uint64_t bytesSent = 0, bytesReceived = 0;
    uint64_t packetsSent = 0;
    uint64_t dropped = 0; // malformed, hostile or unknown frames
};

// Every networked class registers itself (NetworkRegistry) before the network starts: a joining client
// whose list of classes differs from the host's is refused.
// The high-level networking layer: a host (the server and its own player's client in one process) or a
// client that joins one by address and port, over one reliable ordered channel. The server spawns
// networked objects from registered templates, gives each connection a player object, collects the
// synchronised state of what changed at its send interval, and relays remote calls to every client (to
// the host's own through local delivery on the next frame); clients send commands for what they own.
// Every received frame is checked before it is decoded; one that is malformed, hostile or unknown is
// dropped and counted. It polls in the frame's input phase and sends in its render phase.
class NetworkManager final : public System {
  public:
    enum class ClientState { Stopped, Connecting, Ready, Failed };
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation{1, 0, 0, 0};
    };

    // The game's manager, made on first use; InstallNetworking adds it to the frame. Another manager (two
    // devices in one test) is added with World::AddSystem and removed before it is destroyed.
    static NetworkManager& Get();

    NetworkManager();
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    NetworkConfig& config() { return config_; }

    // Templates a server may spawn (by resource path); both devices register the same ones.
    void RegisterSpawnable(const std::string& templatePath);
    bool IsSpawnable(uint32_t assetId) const { return spawnable_.count(assetId) != 0; }
    // The template every connection gets as its player object, and where players appear (in turn).
    void SetPlayerTemplate(const std::string& templatePath);
    void SetPlayerStarts(std::vector<Pose> starts) { playerStarts_ = std::move(starts); }

    // Listens on the port (0: any free one, see port()); `bindAddress` empty listens on every interface.
    // False with lastError() when it cannot. The host's own player arrives on the next poll.
    bool StartHost(uint16_t port, const std::string& bindAddress = "");
    // Joins a host; the answer comes within connectTimeout (clientState() Ready, else Failed with
    // lastError()). False at once for an address that cannot be read.
    bool StartClient(const std::string& address, uint16_t port);
    // Ends the host: what was sent is flushed, the clients are told, every spawned object is destroyed.
    void StopHost();
    // Leaves the host (what was sent is flushed); the copies of networked objects are destroyed.
    void StopClient();
    // Stops whatever runs and waits (up to stopTimeout) for the peers to take the goodbyes; for the end of
    // the program.
    void Shutdown();

    bool isServer() const { return server_; }
    bool isHost() const { return server_ && localClient_; }
    // A client runs on this device: the host's own, or one that joins or has joined.
    bool isClient() const { return localClient_ || clientState_ == ClientState::Connecting || clientReady(); }
    bool clientReady() const { return localClient_ || clientState_ == ClientState::Ready; }
    ClientState clientState() const { return clientState_; }
    const std::string& lastError() const { return lastError_; }
    uint16_t port() const { return port_; }

    // ---- server ----
    // Gives the object a network id and makes it on every ready client; `owner` gets authority over it.
    // The object's root must carry a NetworkIdentity of a spawnable template. False with an error logged
    // when this device runs no server or the object cannot be spawned.
    bool Spawn(GameObject* object, ConnectionId owner = 0);
    // Connections with a player, the host's own first.
    std::vector<ConnectionId> Connections() const;
    GameObject* PlayerObject(ConnectionId connection) const;
    size_t PlayerCount() const;

    // ---- both ----
    // This device's copy of the object with that network id, or none.
    NetworkIdentity* Find(uint32_t netId) const;
    GameObject* FindObject(uint32_t netId) const;
    size_t SpawnedCount() const { return objects_.size(); }

    bool SendCommand(NetworkBehaviour& from, std::span<const uint8_t> frame);
    bool SendRpc(NetworkBehaviour& from, std::span<const uint8_t> frame);

    // Decodes a packet of frames as if it came from `from` (a remote connection on a server; any value on
    // a client, where only the host speaks); what the poll does with each received packet.
    void HandlePacket(ConnectionId from, std::span<const uint8_t> bytes);

    const NetworkStats& stats() const { return stats_; }
    // The reason of the last dropped frame, for tests and logs.
    const std::string& lastDrop() const { return lastDrop_; }

    // Raised on the server when a client has joined (it has a player) and when it has left.
    std::function<void(ConnectionId)> onServerConnect, onServerDisconnect;
    // Raised on a joining client when the host accepted it, and when the connection ended or failed
    // (with a sentence saying why).
    std::function<void()> onClientConnect;
    std::function<void(const std::string&)> onClientDisconnect;

    // Whether the game shows the layer's own host and join controls; the match hides them.
    bool showConnectionControls = true;

    // ---- System ----
    void PollInput() override;
    void Render() override;
    // Sends the state updates that are due (all marked ones when `now`) and flushes every connection.
    void SendUpdates(bool now = false);

    // ---- used by the layer's own classes ----
    void IdentityDestroyed(NetworkIdentity& identity);

  private:
    struct Connection {
        ConnectionId id = 0;
        uint32_t peer = 0;
        bool ready = false;
        uint32_t player = 0; // network id of its player object
        std::string address;
        NetWriter out;
    };

    void ResetState();
    void ServiceTransport();
    void HandleFrame(ConnectionId from, NetMessageKind kind, std::span<const uint8_t> body);
    void ServerHello(Connection& c, NetReader& r);
    void ServerCommand(ConnectionId from, NetReader& r);
    void ClientSpawn(NetReader& r);
    void ClientDestroy(NetReader& r);
    void ClientRpc(NetReader& r);
    void ClientStateUpdate(NetReader& r);
    void ClientAccepted();
    void AddPlayer(Connection& c);
    bool SpawnInternal(GameObject* object, ConnectionId owner, ConnectionId playerOf);
    void WriteSpawn(NetWriter& w, NetworkIdentity& id, ConnectionId to);
    void StartOnLocalClient(NetworkIdentity& id);
    void QueueTo(NetWriter& out, uint32_t peer, std::span<const uint8_t> frame);
    void SendToReady(std::span<const uint8_t> frame);
    uint32_t PlayerOf(ConnectionId id) const;
    void CloseTransport(uint32_t reason);
    void Flush();
    void Drop(ConnectionId from, const std::string& reason);
    void ClientFailed(const std::string& why);
    void ForgetAll();
    void ServerDisconnected(ConnectionId id);
    Connection* Conn(ConnectionId id);
    const Connection* Conn(ConnectionId id) const;

    NetworkConfig config_;
    std::unordered_map<uint32_t, std::string> spawnable_;
    std::string playerTemplate_;
    std::vector<Pose> playerStarts_;
    size_t playersMade_ = 0;

    std::unique_ptr<NetTransport> transport_;
    bool server_ = false;
    bool localClient_ = false;
    bool localPlayerPending_ = false;
    ClientState clientState_ = ClientState::Stopped;
    std::string clientAddress_;
    double connectDeadline_ = 0;
    uint16_t port_ = 0;
    std::string lastError_;

    std::vector<Connection> connections_; // remote ones; the host's own is not a peer
    ConnectionId nextConnection_ = kLocalConnection + 1;
    uint32_t localPlayer_ = 0;
    uint32_t nextNetId_ = 1;
    std::unordered_map<uint32_t, Ref<NetworkIdentity>> objects_;
    std::vector<std::vector<uint8_t>> localRpcs_;
    uint32_t serverPeer_ = 0;
    NetWriter clientOut_;
    struct Closing {
        std::unique_ptr<NetTransport> transport;
        double deadline;
    };
    std::vector<Closing> closing_;
    NetWriter scratch_;
    float lastUpdate_ = -1e9f;

    NetworkStats stats_;
    std::string lastDrop_;
    int dropLines_ = 0;
};

// Adds the game's manager to the frame (once).
void InstallNetworking();

// Reads "HOST:PORT" or "HOST" (then the port is `defaultPort`): a host name or IPv4 address of letters,
// digits, dots and dashes, and a port from 1 to 65535. False with `error` saying what is wrong.
bool ParseHostAndPort(std::string_view text, uint16_t defaultPort, std::string& host, uint16_t& port,
                      std::string& error);

} // namespace engine
