#pragma once
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/networking/NetworkBehaviour.h"
#include "engine/networking/NetworkManager.h"
#include "net/NetMessages.h"

namespace pinfolk {

// The sending and receiving rules of the two-player battle's commands and remote calls, for the
// components that carry them:
//
//   class CharacterManagerMultiplayer : public engine::NetworkBehaviour {
//       static constexpr const char* kNetClassName = "CharacterManagerMultiplayer";
//       using NetMessagesCarried = std::tuple<CmdSpawnUnitArgs, RpcAddTagsArgs, ...>;
//       CharacterManagerMultiplayer() { RegisterNetCarrier<CharacterManagerMultiplayer>(); }
//       void CallCmdSpawnUnit(Vector3 p, int troop) { SendNetCommand(*this, CmdSpawnUnitArgs{p, troop},
//                                                                    [&] { CmdSpawnUnit(p, troop); }); }
//       void OnNetCommand(const CmdSpawnUnitArgs& a) { CmdSpawnUnit(a.position, a.troopIndex); }
//   };

// A command's sending operation. With no client on this device it logs "Command function NAME called on
// server."; on the host the body runs at once and nothing is sent; otherwise the frame goes to the
// layer, which sends it only for the sender's own player object or an object it has authority over.
template <class Args, class Body>
void SendNetCommand(engine::NetworkBehaviour& sender, const Args& args, Body&& body) {
    const NetMessageInfo& info = Info(Args::kMessage);
    if (!sender.isClient()) {
        engine::Log::Error(std::string("Command function ") + info.name + " called on server.");
        return;
    }
    if (sender.isServer()) {
        body();
        return;
    }
    engine::NetWriter w;
    if (!WriteFrame(w, sender.netId(), args)) {
        engine::Log::Error(std::string("network: ") + info.name + " was not sent: an argument is too long");
        return;
    }
    sender.SendCommandFrame(w.data());
}

// A remote call's sending operation. With no server on this device it logs "RPC Function NAME called on
// client."; otherwise the layer delivers it to every client, the host's own on the next frame.
template <class Args> void SendNetRpc(engine::NetworkBehaviour& sender, const Args& args) {
    const NetMessageInfo& info = Info(Args::kMessage);
    engine::NetworkManager* manager = sender.identity() ? sender.identity()->manager() : nullptr;
    if (!manager || !manager->isServer()) {
        engine::Log::Error(std::string("RPC Function ") + info.name + " called on client.");
        return;
    }
    engine::NetWriter w;
    if (!WriteFrame(w, sender.netId(), args)) {
        engine::Log::Error(std::string("network: ") + info.name + " was not sent: an argument is too long");
        return;
    }
    sender.SendRpcFrame(w.data());
}

// Commands come first in NetMessage: a carrier defines OnNetCommand only for those, OnNetRpc for the rest.
template <class Args> inline constexpr bool kIsNetCommand = Args::kMessage <= NetMessage::CmdShoot;

// Receiving handler: reads every argument (false, nothing run, when they are malformed), then runs
// `T::OnNetCommand(args)` or `T::OnNetRpc(args)` where the message belongs; elsewhere it logs
// "Command NAME called on client." or "RPC NAME called on server." and runs nothing.
template <class T, class Args>
bool ReceiveNetMessage(engine::NetworkBehaviour& target, engine::NetReader& r) {
    const NetMessageInfo& info = Info(Args::kMessage);
    Args args;
    if (!ReadArgs(r, args)) return false;
    T& self = static_cast<T&>(target);
    engine::NetworkManager* manager = target.identity() ? target.identity()->manager() : nullptr;
    if constexpr (kIsNetCommand<Args>) {
        if (!manager || !manager->isServer()) {
            engine::Log::Error(std::string("Command ") + info.name + " called on client.");
            return true;
        }
        self.OnNetCommand(args);
    } else {
        if (!manager || !manager->isClient()) {
            engine::Log::Error(std::string("RPC ") + info.name + " called on server.");
            return true;
        }
        self.OnNetRpc(args);
    }
    return true;
}

// Registers one message's handler for the carrying class T, under T's class name.
template <class T, class Args> void RegisterNetMessage() {
    const NetMessageInfo& info = Info(Args::kMessage);
    auto kind =
        info.command ? engine::NetworkRegistry::Kind::Command : engine::NetworkRegistry::Kind::RemoteCall;
    engine::NetworkRegistry::Register<T>(kind, info.id, T::kNetClassName, info.name,
                                         &ReceiveNetMessage<T, Args>);
}

// Registers the class with channel 0 and each message it carries, once; call it where the class's
// templates are registered (before the network starts) as well as in its constructor.
// T names itself (T::kNetClassName) and lists its messages (T::NetMessagesCarried is a std::tuple of Args).
template <class T> void RegisterNetCarrier() {
    static const bool done = [] {
        engine::NetworkRegistry::RegisterClass(T::kNetClassName, 0);
        std::apply([](auto... args) { (RegisterNetMessage<T, decltype(args)>(), ...); },
                   typename T::NetMessagesCarried{});
        return true;
    }();
    (void)done;
}

// This device's object with that network id (an object reference or network id received), or none.
inline engine::GameObject* ResolveNetObject(const engine::NetworkBehaviour& receiver, uint32_t netId) {
    engine::NetworkManager* manager = receiver.identity() ? receiver.identity()->manager() : nullptr;
    return manager ? manager->FindObject(netId) : nullptr;
}

// The network id to write for an object reference: 0 for none or an object that is not networked.
inline uint32_t NetReference(const engine::GameObject* object) {
    auto* id = object ? object->GetComponent<engine::NetworkIdentity>() : nullptr;
    return id ? id->netId() : 0;
}

} // namespace pinfolk
