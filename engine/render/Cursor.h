#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

enum class CursorMode { Auto, ForceSoftware };

// The pointer image over the window.
class Cursor {
  public:
    // None restores the system arrow. hotspot in pixels from the image's top-left corner.
    static void SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot,
                          CursorMode mode = CursorMode::Auto);
    static const std::shared_ptr<Texture2D>& current();
    static Vector2 hotspot();
};

} // namespace engine
