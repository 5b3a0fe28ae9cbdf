#include "model/StoredFlags.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <set>
#include <string>

namespace pinfolk {
namespace {

// A damaged store would otherwise repeat the same warning at every read.
void WarnOnce(std::string_view key, const std::string& problem) {
    static std::set<std::string, std::less<>> warned;
    if (warned.contains(key)) return;
    warned.emplace(key);
    engine::Log::Warning("Stored value \"" + std::string(key) + "\" " + problem);
}

} // namespace

bool StoredFlags::SetBool(std::string_view key, bool value) {
    return engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

bool StoredFlags::GetBool(std::string_view key, bool defaultValue) {
    const int stored = GetInt(key, defaultValue ? 1 : 0);
    if (stored != 0 && stored != 1) {
        WarnOnce(key, "holds " + std::to_string(stored) + ", not 1 or 0: read as no");
        return false;
    }
    return stored == 1;
}

int StoredFlags::GetInt(std::string_view key, int defaultValue) {
    const int stored = engine::PlayerPrefs::GetInt(key, defaultValue);
    // The store answers the default for a value of another type; a second default tells the two cases apart.
    if (stored == defaultValue && engine::PlayerPrefs::HasKey(key) &&
        engine::PlayerPrefs::GetInt(key, defaultValue ^ 1) != stored) {
        WarnOnce(key, "is not a whole number: read as " + std::to_string(defaultValue));
    }
    return stored;
}

} // namespace pinfolk
