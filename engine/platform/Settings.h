#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Settings of the build that stay outside the repository (account ids, keys): read from the environment,
// else from a settings file of `NAME = "value"` lines (TOML). Values are handed to the caller only: nothing
// here logs or writes them. Main thread only.
class Settings {
  public:
    Settings() = delete;

    // The variable's value when set and not empty, else the file's; none when neither holds it.
    static std::optional<std::string> Get(std::string_view name);

    // The file read after the environment: the one set here, else $XDG_CONFIG_HOME/<application>/kFileName
    // (or $HOME/.config/<application>/kFileName), with the application name that DataDir was given.
    static void SetFile(const std::filesystem::path& file);
    static std::filesystem::path File();
    // Reads the file again on the next Get.
    static void Reload();

    static constexpr std::string_view kFileName = "settings.toml";
};

} // namespace engine
