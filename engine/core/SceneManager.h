#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// Scenes are builders registered by name. A load takes effect at the end of the frame: every root object
// not kept with DontDestroyOnLoad is destroyed, then the builder runs and the level clock restarts.
class SceneManager {
  public:
    static void Register(std::string name, std::function<void()> build);
    static void LoadScene(std::string_view name); // unknown names log an error and change nothing
    static Scene GetActiveScene();
    static bool Has(std::string_view name);
    static void Clear();
    // Called by the loader after each load; for systems that rebuild scene-wide data (navigation mesh).
    static void AddLoadedListener(std::function<void(const Scene&)> listener);

  private:
    friend class World;
    // Runs the builder of a registered scene and makes it the active one; false for an unknown name.
    static bool Build(std::string_view name);
    static void NotifyLoaded();
};

} // namespace engine
