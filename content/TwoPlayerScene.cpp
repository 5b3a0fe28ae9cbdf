/*
 * Registers two scenes by name, each with the function that builds it: the two-player battle, and
 * a bare scene for probing the network.
 */
#include "content/TwoPlayerScene.h"

#include "content/GameGlobals.h"
#include "content/TwoPlayerBattle.h"
#include "engine/core/GameObject.h"
#include "engine/networking/NetworkManager.h"
#include "engine/render/Camera.h"
#include "net/NetProbe.h"
#include "ui/ConnectionPanel.h"

namespace pinfolk {

namespace {

void BuildNetProbeScene() {
    engine::NetworkManager& net = engine::NetworkManager::Get();
    // The probe is registered before the connection controls appear, so it is known to the manager
    // before anyone can connect.
    RegisterNetProbe(net);
    net.showConnectionControls = true;

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform().set_position({0.0f, 30.0f, -40.0f});
    cameraObject->transform().LookAt(engine::Vector3(0.0f, 0.0f, 0.0f));
    cameraObject->AddComponent<engine::Camera>();

    engine::GameObject::Create("Network controls")->AddComponent<ConnectionPanel>();
}

} // namespace

void RegisterTwoPlayerScene() {
    RegisterScene(kTwoPlayerScene, BuildTwoPlayerBattle);
    RegisterScene(kNetProbeScene, BuildNetProbeScene);
}

} // namespace pinfolk
