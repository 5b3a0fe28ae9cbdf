#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Typed key-value store kept in one SQLite file, "prefs.sqlite3" in DataDir unless Open() names another.
// Every set is its own committed transaction before it returns, so a process killed at any moment leaves
// the last completed set readable. A file that is not a readable store is renamed to
// "<file>.corrupt-<UTC time>" with a warning, and the game goes on with defaults.
// All of it is for the main thread. Values are cached in memory; reads never touch the file.
class PlayerPrefs {
  public:
    // A value keeps the type it was set with: reading it as another type gives the default, as a missing key.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Setting replaces the key's value and type. False when the value could not be stored (logged, or logged
    // once at Open for a store in memory only): it then still reads back for the rest of the run.
    // A NaN float is refused and not kept.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Nothing to do: every set is already on disk.
    static void Save() {}

    // Opens (or creates) the store at path, closing any open one. Any operation before Open() opens
    // DataDir::Get() / kFileName. False when the file cannot be used at all: the store then lives in memory
    // only for this run (after a corrupt file is moved aside, the fresh store counts as usable).
    static bool Open(const std::filesystem::path& path);
    // Closes the file; the next operation opens the default one again.
    static void Close();

    static constexpr std::string_view kFileName = "prefs.sqlite3";
};

} // namespace engine
