// Prints stored progress of a data folder, for scripted checks: one line a key, "KEY=value" or "KEY missing".
// Sets values first when asked, so that a check can start the game from a given store.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Options.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

// Each "KEY=VALUE" of a comma-separated list; false for an entry without "=" or with an empty key.
template <class Set> bool SetEach(const std::string& list, Set set) {
    if (list.empty()) return true;
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string entry = list.substr(start, comma - start);
        const size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0 ||
            !set(entry.substr(0, equals), entry.substr(equals + 1))) {
            std::fprintf(stderr, "pinfolk-prefs: cannot set '%s'\n", entry.c_str());
            return false;
        }
        start = comma + 1;
    }
    return true;
}

std::string Value(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return key + " missing";
    constexpr int kNoInt = std::numeric_limits<int>::min();
    if (const int i = engine::PlayerPrefs::GetInt(key, kNoInt); i != kNoInt)
        return key + "=" + std::to_string(i);
    if (const float f = engine::PlayerPrefs::GetFloat(key, std::nanf("")); !std::isnan(f))
        return key + "=" + std::to_string(f);
    return key + "=\"" + engine::PlayerPrefs::GetString(key) + "\"";
}

} // namespace

int main(int argc, char** argv) {
    engine::Options opts;
    using K = engine::Options::Kind;
    opts.Declare("help", K::Flag, "show this text");
    opts.Declare("data-dir", K::String, "folder of the stored progress (required)");
    opts.Declare("keys", K::String, "the keys to print, separated by commas");
    opts.Declare("set-int", K::String,
                 "store KEY=N,... (whole numbers) before printing; makes a missing store");
    opts.Declare("set-text", K::String, "store KEY=TEXT,... before printing; makes a missing store");
    const bool parsed = opts.Parse(argc, argv);
    if (parsed && opts.Has("help")) {
        std::fputs(opts.Usage("pinfolk-prefs", "Prints stored values of the game's progress.").c_str(),
                   stdout);
        return 0;
    }
    const bool setting = opts.Has("set-int") || opts.Has("set-text");
    if (!parsed || !opts.Has("data-dir") || (!opts.Has("keys") && !setting)) {
        std::fprintf(stderr, "pinfolk-prefs: %s\nTry 'pinfolk-prefs --help'.\n",
                     parsed ? "--data-dir and --keys (or a --set option) are required"
                            : opts.error().c_str());
        return 2;
    }
    const std::filesystem::path file =
        std::filesystem::path(opts.String("data-dir")) / engine::PlayerPrefs::kFileName;
    // Opening creates a store: a folder without one is an error here, not an empty store.
    if (!setting && !std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "pinfolk-prefs: there is no stored progress at %s\n", file.string().c_str());
        return 1;
    }
    if (setting) std::filesystem::create_directories(file.parent_path());
    if (!engine::PlayerPrefs::Open(file)) {
        std::fprintf(stderr, "pinfolk-prefs: %s cannot be read\n", file.string().c_str());
        return 1;
    }
    const bool set = SetEach(opts.String("set-int"),
                             [](const std::string& key, const std::string& value) {
                                 int number = 0;
                                 const auto [end, error] =
                                     std::from_chars(value.data(), value.data() + value.size(), number);
                                 return error == std::errc() && end == value.data() + value.size() &&
                                        engine::PlayerPrefs::SetInt(key, number);
                             }) &&
                     SetEach(opts.String("set-text"), [](const std::string& key, const std::string& value) {
                         return engine::PlayerPrefs::SetString(key, value);
                     });
    if (!set) {
        engine::PlayerPrefs::Close();
        return 2;
    }
    const std::string keys = opts.String("keys");
    for (size_t start = 0; start <= keys.size();) {
        const size_t comma = std::min(keys.find(',', start), keys.size());
        if (comma > start) std::printf("%s\n", Value(keys.substr(start, comma - start)).c_str());
        start = comma + 1;
    }
    engine::PlayerPrefs::Close();
    return 0;
}
