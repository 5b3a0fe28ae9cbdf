/*
 * Ensures that a music object exists and hangs it on this one. Both paths end with the object as a
 * child at local zero.
 */
#include "ui/CreateMusic.h"

#include "battle/TemplateSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pinfolk {

void CreateMusic::Start() {
    engine::GameObject* music = engine::GameObject::Find("Music");
    engine::Log::Info(std::string("music == null = ") + (music ? "False" : "True"));
    if (!music) {
        music = TemplateSpawner::Spawn("Music/Music", transform().position(), engine::Quaternion(1, 0, 0, 0));
        if (!music) return;
        music->transform().SetParent(&transform());
        music->transform().set_localPosition({0, 0, 0});
        // Start searches by this name, so a later run can adopt this object instead of spawning
        // another.
        music->set_name("Music");
        return;
    }
    music->transform().SetParent(&transform());
    music->transform().set_localPosition({0, 0, 0});
}

} // namespace pinfolk
