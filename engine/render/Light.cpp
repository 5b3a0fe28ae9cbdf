/*
 * Enabled lights sit in one static list shared by the whole program; both queries read it, and
 * enabling and disabling keep it current through each light's slot.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/ComponentList.h"

namespace engine {
namespace {

ComponentList<Light>& Lights() {
    static ComponentList<Light> list;
    return list;
}

} // namespace

Vector3 Light::direction() const {
    return transform().forward();
}

const std::vector<Light*>& Light::allLights() {
    return Lights().items();
}

Light* Light::mainDirectional() {
    Light* best = nullptr;
    for (Light* l : Lights().items()) {
        if (l->type != LightType::Directional || l->IsBeingDestroyed()) continue;
        // Strictly greater, so among equally bright lights the first listed wins.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

void Light::OnEnable() {
    Lights().Add(this, slot_);
}
void Light::OnDisable() {
    Lights().Remove(slot_);
}

} // namespace engine
