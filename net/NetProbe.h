#pragma once
#include <cstdint>

#include "engine/networking/NetworkBehaviour.h"
#include "engine/networking/NetworkManager.h"

namespace pinfolk {

// Stand-ins for the two-player battle's networked objects, for runs of two processes: a player object
// and a spawned object with one synchronised number. They write what crosses the network to the log
// ("net probe: ..."): the players present, the object's arrival and value, and, once a second, a command
// from the joining player that the server answers with a remote call.
class NetProbePlayer final : public engine::NetworkBehaviour {
  public:
    static constexpr uint32_t kCmdProbe = 0x7E0A0001, kRpcProbe = 0x7E0A0002;
    // Its class and messages in the layer's tables, before the network starts.
    static void RegisterNetClass();
    void OnStartLocalPlayer() override;
    void Update() override;

  private:
    static bool OnCommand(engine::NetworkBehaviour& target, engine::NetReader& r);
    static bool OnRpc(engine::NetworkBehaviour& target, engine::NetReader& r);
    size_t players_ = 0;
    bool objectSpawned_ = false;
    float nextCommand_ = 1.0f; // unscaled seconds
    uint32_t round_ = 0;
};

class NetProbeObject final : public engine::NetworkBehaviour {
  public:
    static void RegisterNetClass();
    int value() const { return value_; }
    void SetValue(int v) { SetSyncVar(v, value_, 1u); }
    void OnStartClient() override;
    bool OnSerialize(engine::NetWriter& w, bool initialState) override;
    void OnDeserialize(engine::NetReader& r, bool initialState) override;

  private:
    int value_ = 0; // synchronised, dirty bit 1
};

inline constexpr const char* kNetProbePlayerTemplate = "Net/ProbePlayer";
inline constexpr const char* kNetProbeObjectTemplate = "Net/ProbeObject";

// Registers both templates and makes the probe player the manager's player object.
void RegisterNetProbe(engine::NetworkManager& manager);

} // namespace pinfolk
