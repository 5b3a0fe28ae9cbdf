#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace engine {

// One ENet host with one reliable ordered channel: a listening server, or a client with one peer.
// Peers are named by numbers that are never reused while the transport lives; 0 is none.
class NetTransport {
  public:
    struct Event {
        enum class Type { None, Connect, Disconnect, Receive } type = Type::None;
        uint32_t peer = 0;
        uint32_t data = 0; // a disconnect's reason
        std::vector<uint8_t> bytes;
    };

    ~NetTransport();

    // `peers` slots; an empty bindAddress listens on every interface. False with `error`.
    bool Listen(uint16_t port, const std::string& bindAddress, size_t peers, std::string& error);
    // Starts connecting; the outcome arrives as a Connect or Disconnect event.
    bool Connect(const std::string& host, uint16_t port, std::string& error);
    uint16_t port() const { return port_; }

    bool Poll(Event& out);
    void Send(uint32_t peer, std::span<const uint8_t> bytes);
    void Flush();
    // Closes once what was queued is sent; the peer hears the reason.
    void Disconnect(uint32_t peer, uint32_t reason);
    // Tells every peer the reason once what was queued has been taken; Closing() then serves the
    // goodbyes (waiting up to `waitMs` for the next word) and is false once every peer has answered;
    // ForceClose ends the rest.
    void BeginClose(uint32_t reason);
    bool Closing(uint32_t waitMs = 0);
    void ForceClose(uint32_t reason);
    // All three, waiting up to `waitSeconds`.
    void Close(uint32_t reason, float waitSeconds);
    std::string Address(uint32_t peer) const;

  private:
    _ENetPeer* PeerOf(uint32_t id) const;
    uint32_t Name(_ENetPeer* peer);
    _ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    uint32_t nextPeer_ = 1;
    std::unordered_map<uint32_t, _ENetPeer*> peers_;
};

} // namespace engine
