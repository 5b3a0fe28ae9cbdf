/*
 * Looks a name up in the process environment first, then in a TOML file parsed on demand. One
 * static store holds the chosen path, a loaded flag and the parsed texts. Get fills it through
 * Load; SetFile and Reload drop the flag, so the next lookup that gets past the environment parses
 * again.
 */
#include "engine/platform/Settings.h"

#include <cstdlib>
#include <map>
#include <system_error>
#include <toml++/toml.h>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

namespace engine {
namespace {

struct Store {
    std::filesystem::path chosenFile;
    bool loaded = false;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Reads the file once; a value that is not text is reported by its name alone.
void Load(Store& store) {
    if (store.loaded) return;
    // Set before reading, so a missing or malformed file is not tried or reported again until
    // Reload.
    store.loaded = true;
    // Reload leaves the old values in place; without this, names deleted from the file would live
    // on, and emplace would keep their old texts.
    store.values.clear();
    const std::filesystem::path file = Settings::File();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    toml::table parsed;
    try {
        parsed = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        // The parser's description may quote the text, which may be a secret: only the line is named.
        Log::Error("Settings: " + file.string() + ":" + std::to_string(e.source().begin.line) +
                   ": not a valid settings line; the file is not used");
        return;
    }
    for (const auto& [key, node] : parsed) {
        if (const auto* text = node.as_string()) {
            store.values.emplace(std::string(key.str()), text->get());
        } else {
            Log::Error("Settings: " + file.string() + ": " + std::string(key.str()) +
                       " is not a text in quotes; it is left out");
        }
    }
}

} // namespace

std::optional<std::string> Settings::Get(std::string_view name) {
    // getenv needs a terminating null, which a string_view does not promise.
    const std::string variable(name);
    if (const char* value = std::getenv(variable.c_str()); value && *value) return std::string(value);
    Store& store = TheStore();
    Load(store);
    if (auto it = store.values.find(name); it != store.values.end() && !it->second.empty()) return it->second;
    return std::nullopt;
}

void Settings::SetFile(const std::filesystem::path& file) {
    TheStore().chosenFile = file;
    Reload();
}

std::filesystem::path Settings::File() {
    const Store& store = TheStore();
    // Giving SetFile an empty path returns to the default location.
    if (!store.chosenFile.empty()) return store.chosenFile;
    // Relative values of XDG_CONFIG_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / DataDir::ApplicationName() / kFileName;
    return DataDir::HomeDir() / ".config" / DataDir::ApplicationName() / kFileName;
}

void Settings::Reload() {
    TheStore().loaded = false;
}

} // namespace engine
