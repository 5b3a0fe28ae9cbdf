#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The folder that holds everything the game keeps between runs (stored prefs, the analytics events file).
class DataDir {
  public:
    // Chosen by the app (--data-dir); an empty path goes back to Default().
    static void Set(const std::filesystem::path& dir);
    // The chosen folder, or Default() when none was set; created when missing (an error is logged once if
    // it cannot be, and the path is returned all the same).
    static std::filesystem::path Get();
    // $XDG_DATA_HOME/<application> when that is an absolute path, else $HOME/.local/share/<application>.
    static std::filesystem::path Default();
    // The folder name Default() uses; the app sets it once at start-up ("game" until then).
    static void SetApplicationName(std::string name);
    static const std::string& ApplicationName();
    // $HOME, else the user's home from the password database, else the working folder.
    static std::filesystem::path HomeDir();
};

} // namespace engine
