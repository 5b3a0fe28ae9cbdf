#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Before a renderer exists (tests that never install one) the screen is a plain 1280x720.
constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

Renderer* Current() {
    RenderSystem* rs = RenderSystem::Get();
    return rs ? &rs->renderer() : nullptr;
}

} // namespace

int Screen::width() {
    Renderer* r = Current();
    return r ? r->width() : kDefaultWidth;
}

int Screen::height() {
    Renderer* r = Current();
    return r ? r->height() : kDefaultHeight;
}

bool Screen::fullScreen() {
    Renderer* r = Current();
    return r && r->fullScreen();
}

void Screen::set_fullScreen(bool value) {
    if (Renderer* r = Current()) r->SetFullScreen(value);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (Renderer* r = Current()) {
        r->SetSize(width, height);
        r->SetFullScreen(fullScreen);
    }
}

} // namespace engine
