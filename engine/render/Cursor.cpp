/*
 * Remembers the pointer image and its hotspot in one static state and passes them on to the
 * renderer when there is a render system.
 */
#include "engine/render/Cursor.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

struct State {
    std::shared_ptr<Texture2D> texture;
    Vector2 hotspot{0, 0};
};

State& S() {
    static State s;
    return s;
}

} // namespace

void Cursor::SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot, CursorMode) {
    S().texture = std::move(texture);
    S().hotspot = hotspot;
    // The renderer gets a raw pointer; the state's shared reference keeps the texture alive
    // meanwhile.
    if (RenderSystem* rs = RenderSystem::Get()) rs->renderer().SetCursor(S().texture.get(), hotspot);
}

const std::shared_ptr<Texture2D>& Cursor::current() {
    return S().texture;
}
Vector2 Cursor::hotspot() {
    return S().hotspot;
}

} // namespace engine
