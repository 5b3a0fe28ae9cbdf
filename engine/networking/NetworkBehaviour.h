#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/networking/NetBuffer.h"
#include "engine/networking/NetworkIdentity.h"

namespace engine {

// A behaviour of a networked object: synchronised state with dirty bits, commands (client to server) and
// remote calls (server to every client). Beside the lifecycle of Behaviour, the layer calls:
//  OnStartServer       on the server, when the object is spawned.
//  OnStartClient       on every client (the host's included) when the object is known there, after
//                      its initial state was read; before Start.
//  OnStartAuthority    after OnStartClient, on the client with authority over the object.
//  OnStartLocalPlayer  after that, on this device's own player object; before Start.
//  OnStopClient        when a client forgets the object (destroyed by the server or the client stops).
class NetworkBehaviour : public Behaviour {
  public:
    NetworkIdentity* identity() const;
    uint32_t netId() const;
    bool isServer() const;
    bool isClient() const;
    bool isLocalPlayer() const;
    bool hasAuthority() const;

    virtual void OnStartServer() {}
    virtual void OnStartClient() {}
    virtual void OnStartAuthority() {}
    virtual void OnStartLocalPlayer() {}
    virtual void OnStopClient() {}

    // Writes the state: all of it when `initialState` (the spawn), else what changed since the last
    // update. True when something changed (the layer sends the update only then).
    virtual bool OnSerialize(NetWriter& writer, bool initialState) { return false; }
    // Reads what OnSerialize wrote; a malformed block fails the reader and the layer drops the message.
    virtual void OnDeserialize(NetReader& reader, bool initialState) {}

    // Dirty bits of the synchronised variables; the server collects them at its send interval.
    uint32_t syncVarDirtyBits() const { return dirtyBits_; }
    void SetSyncVarDirtyBit(uint32_t bits) { dirtyBits_ |= bits; }
    void ClearAllDirtyBits() { dirtyBits_ = 0; }
    // Stores the value; when it differs from the stored one the bit is marked.
    template <class T> void SetSyncVar(const T& value, T& field, uint32_t bit) {
        if (field == value) return;
        field = value;
        SetSyncVarDirtyBit(bit);
    }

    // Hands a command frame (built by the caller, carrying this object's network id) to the layer; false,
    // with a warning, when this client may not send it.
    bool SendCommandFrame(std::span<const uint8_t> frame);
    // Hands a remote-call frame to the layer; false, with a warning, unless the object is spawned on this
    // device's server.
    bool SendRpcFrame(std::span<const uint8_t> frame);

  private:
    mutable NetworkIdentity* identity_ = nullptr;
    uint32_t dirtyBits_ = 0;
};

// The command and remote-call tables and the list of networked classes, filled once per class before its
// first object is used and never changed afterwards.
class NetworkRegistry {
  public:
    enum class Kind { Command, RemoteCall };
    // Reads the arguments and runs the body; false when the arguments were malformed (nothing ran).
    using Handler = bool (*)(NetworkBehaviour& target, NetReader& args);
    // The behaviour of the registering class on an object, or none.
    using Finder = NetworkBehaviour* (*)(NetworkIdentity& object);

    struct Entry {
        uint32_t id;
        Kind kind;
        std::string className;
        std::string messageName;
        Finder find;
        Handler handler;
    };

    // A class name and its channel, for the check that both devices run the same networked classes.
    static void RegisterClass(std::string className, int channel);
    static const std::vector<std::pair<std::string, int>>& Classes();

    template <class T>
    static void Register(Kind kind, uint32_t id, std::string className, std::string messageName,
                         Handler handler) {
        Add(Entry{id, kind, std::move(className), std::move(messageName),
                  [](NetworkIdentity& object) -> NetworkBehaviour* {
                      return object.gameObject().GetComponentInChildren<T>(true);
                  },
                  handler});
    }
    // Every entry of the kind under the id (one per class that registered it).
    static std::vector<const Entry*> Find(Kind kind, uint32_t id);
    static bool Has(Kind kind, uint32_t id, std::string_view className);

  private:
    static void Add(Entry entry);
};

} // namespace engine
