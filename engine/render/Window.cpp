/*
 * Opens an SDL window with an OpenGL context and owns both, along with the current custom cursor.
 * Open builds everything in order, video subsystem, attributes, window, context, and undoes the
 * finished steps when a later one fails, so a Window that a caller receives has both. The other
 * methods rely on that and do not check for null.
 */
#include "engine/render/Window.h"

#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Cursor* cursor = nullptr;
    bool fullScreen = false;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Open(const RenderOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before either call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Frames without multisampling are drawn straight into the window, which needs its own depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // No high-DPI drawable: pointer positions and screen pixels stay the same units.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!w->impl_->window) {
        Log::Warning(std::string("No window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        Log::Warning(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w->impl_->window);
        // The window is already destroyed and the subsystem is released just below; with the
        // pointer cleared, ~Window does neither a second time.
        w->impl_->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    w->impl_->fullScreen = options.fullScreen;
    return w;
}

// Releases in reverse order of creation: the context goes before its window, and the video
// subsystem last. The subsystem is released only along with a window, which pairs it with the one
// SDL_InitSubSystem in Open.
Window::~Window() {
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

bool Window::fullScreen() const {
    return impl_->fullScreen;
}

void Window::SetFullScreen(bool on) {
    if (on == impl_->fullScreen) return;
    // The desktop variant keeps the screen's resolution and stretches the window over it. The flag
    // below changes only on success, so after a failure fullScreen() still tells the old state and
    // the call can be repeated.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen could not be changed: ") + SDL_GetError());
        return;
    }
    impl_->fullScreen = on;
}

void Window::SetSize(int width, int height) {
    if (width > 0 && height > 0) SDL_SetWindowSize(impl_->window, width, height);
}

void Window::SetVSync(int count) {
    // Adaptive sync first where it is offered, then plain sync.
    if (count > 0) {
        // An interval of -1 asks for adaptive sync and fails where the driver lacks it.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::SetCursor(const Texture2D* texture, Vector2 hotspot) {
    SDL_Cursor* next = nullptr;
    if (texture && texture->width() > 0) {
        const int w = texture->width(), h = texture->height();
        const auto* px = TextureStore::Pixels(texture->handle());
        if (px) {
            // Texture rows run bottom-up and SDL wants the top row first, so for a height of 3,
            // row 0 here is row 2 of the texture.
            std::vector<uint8_t> topDown(px->size());
            for (int y = 0; y < h; ++y)
                std::copy_n(px->data() + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                            topDown.data() + static_cast<size_t>(y) * w * 4);
            // The surface borrows topDown's memory without copying it, so the vector has to
            // outlive the surface.
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
            if (s) {
                next = SDL_CreateColorCursor(s, static_cast<int>(hotspot.x), static_cast<int>(hotspot.y));
                SDL_FreeSurface(s);
            }
        }
    }
    // The new cursor is put in place before the old one is freed, so the cursor in use is not the
    // one being freed. If any step above failed, next is null and the default arrow shows.
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->cursor = next;
}

} // namespace engine
