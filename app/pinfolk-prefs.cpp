// Prints stored progress of a data folder, for scripted checks: one line a key, "KEY=value" or "KEY missing".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Options.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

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
    opts.Declare("keys", K::String, "the keys to print, separated by commas (required)");
    const bool parsed = opts.Parse(argc, argv);
    if (parsed && opts.Has("help")) {
        std::fputs(opts.Usage("pinfolk-prefs", "Prints stored values of the game's progress.").c_str(),
                   stdout);
        return 0;
    }
    if (!parsed || !opts.Has("data-dir") || !opts.Has("keys")) {
        std::fprintf(stderr, "pinfolk-prefs: %s\nTry 'pinfolk-prefs --help'.\n",
                     parsed ? "--data-dir and --keys are required" : opts.error().c_str());
        return 2;
    }
    const std::filesystem::path file =
        std::filesystem::path(opts.String("data-dir")) / engine::PlayerPrefs::kFileName;
    // Opening creates a store: a folder without one is an error here, not an empty store.
    if (!std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "pinfolk-prefs: there is no stored progress at %s\n", file.string().c_str());
        return 1;
    }
    if (!engine::PlayerPrefs::Open(file)) {
        std::fprintf(stderr, "pinfolk-prefs: %s cannot be read\n", file.string().c_str());
        return 1;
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
