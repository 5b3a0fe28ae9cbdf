// Prints stored progress of a data folder, for scripted checks: one line a key, "KEY=value" or "KEY missing";
// and sets stored values, so that a check can start from a given level or setting.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Options.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/StoredSettings.h"

namespace {

// Passed to GetInt as the default: getting it back means that the key holds no whole number.
constexpr int kNoInt = std::numeric_limits<int>::min();

// TypeFor picks one of these for a pair, and Set then parses and stores the value accordingly.
enum class Type { Int, Float, String };

// The type is found by probing: whole number first, then number, and text as what remains. A
// stored 5 prints as KEY=5, 0.5 as KEY=0.500000 and a text as KEY="abc"; the quotes tell the text
// "5" from the number.
std::string Value(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return key + " missing";
    if (const int i = engine::PlayerPrefs::GetInt(key, kNoInt); i != kNoInt)
        return key + "=" + std::to_string(i);
    // NaN can mark "no number here" because Number refuses it, so this tool does not store one.
    if (const float f = engine::PlayerPrefs::GetFloat(key, std::nanf("")); !std::isnan(f))
        return key + "=" + std::to_string(f);
    return key + "=\"" + engine::PlayerPrefs::GetString(key) + "\"";
}

// Each "KEY=VALUE" of a comma-separated list; false for an entry without "=" or with an empty key.
template <class Set> bool SetEach(const std::string& list, Set set) {
    // An empty list has nothing to set and succeeds. Without this test the loop would see one
    // empty entry and report it as an error.
    if (list.empty()) return true;
    // The bound includes the end of the list, so "A=1," has a second, empty entry and is refused.
    for (size_t start = 0; start <= list.size();) {
        // Without a further comma, find gives npos and min turns it into the end of the list; the
        // next start then lies past the end and the loop stops.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string entry = list.substr(start, comma - start);
        const size_t equals = entry.find('=');
        // The split is at the first "=", so "A=b=c" hands over the key A and the value "b=c". The
        // callback runs only for a well-formed entry, and the first failure ends the list after
        // earlier entries have already been set.
        if (equals == std::string::npos || equals == 0 ||
            !set(entry.substr(0, equals), entry.substr(equals + 1))) {
            std::fprintf(stderr, "pinfolk-prefs: cannot set '%s'\n", entry.c_str());
            return false;
        }
        start = comma + 1;
    }
    return true;
}

// Unlike SetEach, this drops empty pieces: "A,,B," gives A and B, and an empty list gives nothing.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// The whole text must be used up: "12" passes, while "12x", "+12", " 12", an empty text and
// 99999999999, which does not fit an int, give no value.
std::optional<int> WholeNumber(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// As strict as WholeNumber, but "1e3" passes as 1000. The parser also accepts "inf" and "nan", so
// those need the finite test; the NaN default used for probing relies on it.
std::optional<float> Number(const std::string& s) {
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A stored key keeps its type; a game setting not yet stored takes the setting's type; any other new key is
// a whole number, a number or a text by what the value looks like.
Type TypeFor(const std::string& key, const std::string& value) {
    // Probes in the same order as Value, so a key is written as the type it is printed as.
    if (engine::PlayerPrefs::HasKey(key)) {
        if (engine::PlayerPrefs::GetInt(key, kNoInt) != kNoInt) return Type::Int;
        if (!std::isnan(engine::PlayerPrefs::GetFloat(key, std::nanf("")))) return Type::Float;
        return Type::String;
    }
    if (const pinfolk::StoredSetting* s = pinfolk::StoredSettings::Find(key))
        return s->type == pinfolk::StoredSetting::Type::Int ? Type::Int : Type::Float;
    // Whole numbers are tried first because Number would accept them too: "5" becomes Int, "5.0"
    // Float and "5a" String.
    if (WholeNumber(value)) return Type::Int;
    if (Number(value)) return Type::Float;
    return Type::String;
}

// The error line, or empty when the value was stored.
std::string Set(const std::string& pair) {
    const size_t eq = pair.find('=');
    // The key may not be empty, but the value may: "A=" goes on with an empty text.
    if (eq == std::string::npos || eq == 0) return "'" + pair + "' is not KEY=VALUE";
    const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
    bool stored = false;
    // A value that does not suit the key's type is refused and the type stays as it was: a key
    // holding 3 rejects "1.5", while a key holding 0.5 takes "2" as a float.
    switch (TypeFor(key, value)) {
    case Type::Int: {
        const auto v = WholeNumber(value);
        if (!v) return key + " holds a whole number; '" + value + "' is not one";
        stored = engine::PlayerPrefs::SetInt(key, *v);
        break;
    }
    case Type::Float: {
        const auto v = Number(value);
        if (!v) return key + " holds a number; '" + value + "' is not one";
        stored = engine::PlayerPrefs::SetFloat(key, *v);
        break;
    }
    case Type::String:
        stored = engine::PlayerPrefs::SetString(key, value);
        break;
    }
    return stored ? std::string() : key + " could not be stored";
}

} // namespace

// Values are stored before keys are printed, so --keys shows what the same call has just set.
// Status 2 stands for a bad command line or a value that was not set, 1 for a store that is
// absent, damaged or not writable.
int main(int argc, char** argv) {
    engine::Options opts;
    using K = engine::Options::Kind;
    opts.Declare("help", K::Flag, "show this text");
    opts.Declare("data-dir", K::String, "folder of the stored progress (required)");
    opts.Declare("keys", K::String, "the keys to print, separated by commas");
    opts.Declare("set", K::String,
                 "KEY=VALUE pairs to store first, separated by commas, each as its stored key's type (a game "
                 "setting's type when not stored yet)");
    opts.Declare("set-int", K::String,
                 "store KEY=N,... (whole numbers) before printing; makes a missing store");
    opts.Declare("set-text", K::String, "store KEY=TEXT,... before printing; makes a missing store");
    const bool parsed = opts.Parse(argc, argv);
    // Help is answered before the required options are checked, so it works without a data folder.
    if (parsed && opts.Has("help")) {
        std::fputs(
            opts.Usage("pinfolk-prefs", "Prints and sets stored values of the game's progress.").c_str(),
            stdout);
        return 0;
    }
    const bool setting = opts.Has("set") || opts.Has("set-int") || opts.Has("set-text");
    if (!parsed || !opts.Has("data-dir") || (!opts.Has("keys") && !setting)) {
        std::fprintf(stderr, "pinfolk-prefs: %s\nTry 'pinfolk-prefs --help'.\n",
                     parsed ? "--data-dir and --keys (or a --set option) are required"
                            : opts.error().c_str());
        return 2;
    }
    const std::filesystem::path dir(opts.String("data-dir"));
    const std::filesystem::path file = dir / engine::PlayerPrefs::kFileName;
    // Only setting makes a store: printing from a folder without one is an error, not an empty store.
    if (!setting && !std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "pinfolk-prefs: there is no stored progress at %s\n", file.string().c_str());
        return 1;
    }
    // A tool never mends, moves or creates the player's file on reading: a damaged store is refused, and
    // only setting writes.
    std::error_code ec;
    // The error_code form returns false on failure and does not throw. When setting, such trouble
    // then shows up in the writable Open below.
    if (std::filesystem::exists(file, ec)) {
        // The engine's log is silenced around this trial opening because the tool prints its own
        // line with the reason.
        engine::Log::SetQuiet(true);
        // This runs before setting as well, so a damaged file is turned away before anything opens
        // it for writing.
        const bool opened = engine::PlayerPrefs::Open(file, engine::PlayerPrefs::Access::ReadOnly);
        engine::Log::SetQuiet(false);
        if (!opened) {
            std::fprintf(stderr, "pinfolk-prefs: %s %s (%s); nothing was changed\n", file.string().c_str(),
                         engine::PlayerPrefs::Damaged() ? "is damaged" : "cannot be read",
                         engine::PlayerPrefs::Problem().c_str());
            return 1;
        }
    }
    if (setting) {
        // A failure to make the folder is not reported at this point; the Open that follows fails
        // then and gives the message.
        std::filesystem::create_directories(dir, ec);
        if (!engine::PlayerPrefs::Open(file) || !engine::PlayerPrefs::Writable()) {
            std::fprintf(stderr, "pinfolk-prefs: %s cannot be written\n", file.string().c_str());
            engine::PlayerPrefs::Close();
            return 1;
        }
    }
    // The two lists are joined with &&, so a bad --set-int entry keeps --set-text from being
    // tried, and the run ends without printing any keys.
    const bool set = SetEach(opts.String("set-int"),
                             [](const std::string& key, const std::string& value) {
                                 const auto v = WholeNumber(value);
                                 return v && engine::PlayerPrefs::SetInt(key, *v);
                             }) &&
                     SetEach(opts.String("set-text"), [](const std::string& key, const std::string& value) {
                         return engine::PlayerPrefs::SetString(key, value);
                     });
    if (!set) {
        engine::PlayerPrefs::Close();
        return 2;
    }
    int code = 0;
    // In contrast to the two lists above, a bad pair does not stop the rest: each gets its error
    // line, the other pairs are stored, the keys are still printed and the exit status becomes 2.
    for (const std::string& pair : Split(opts.String("set")))
        if (const std::string error = Set(pair); !error.empty()) {
            std::fprintf(stderr, "pinfolk-prefs: %s\n", error.c_str());
            code = 2;
        }
    // Keys come out in the order they were asked for, one line each, and a key named twice is
    // printed twice.
    for (const std::string& key : Split(opts.String("keys")))
        std::printf("%s\n", Value(key).c_str());
    engine::PlayerPrefs::Close();
    return code;
}
