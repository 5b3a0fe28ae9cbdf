#pragma once

namespace engine {

// The size of what the renderer draws to: the window's drawable, or the size a headless run was given.
class Screen {
  public:
    static int width();  // pixels
    static int height(); // pixels
    static float aspect() {
        return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
    }
    static bool fullScreen();
    static void set_fullScreen(bool value);
    // Asks the window for a new size; headless runs take it as their screen size.
    static void SetResolution(int width, int height, bool fullScreen);
};

} // namespace engine
