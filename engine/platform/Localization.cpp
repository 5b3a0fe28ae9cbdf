/*
 * Keeps the texts and assets of the loaded languages in one state object, made on first use.
 * Writers go through Ensure, which adds an unknown language, while readers go through Find and
 * report a missing one without adding it. A lookup needs the exact key and does not fall back to
 * another language. References and pointers handed out show the live state, not a copy.
 */
#include "engine/platform/Localization.h"

#include <map>
#include <set>
#include <toml++/toml.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Language {
    std::string code;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::any, std::less<>> assets;
};

struct State {
    std::vector<Language> languages;
    // Repeats the codes of `languages` in the same order, so that Languages() can return a plain
    // list; whatever adds a language must add to both.
    std::vector<std::string> codes;
    std::string current;
    std::set<std::string, std::less<>> warned;
};

State& S() {
    static State s;
    return s;
}

Language* Find(std::string_view code) {
    for (Language& l : S().languages)
        if (l.code == code) return &l;
    return nullptr;
}

// The reference holds only until another language is added, since the vector may then move its
// elements. Use it at once, as the callers here do.
Language& Ensure(std::string_view code) {
    if (Language* l = Find(code)) return *l;
    State& s = S();
    s.languages.push_back({std::string(code), {}, {}});
    s.codes.emplace_back(code);
    if (s.current.empty()) s.current = std::string(code);
    return s.languages.back();
}

} // namespace

bool Localization::LoadTexts(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& what) {
        const std::string line = file.string() + ": " + what;
        Log::Error(line);
        if (error) *error = line;
        return false;
    };
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        return fail(std::string(e.description()));
    }
    // Everything is read and checked into this list first. A bad entry near the end of the file
    // therefore returns before any language has been touched.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> read;
    for (const auto& [code, node] : root) {
        const toml::table* table = node.as_table();
        if (!table) return fail("\"" + std::string(code.str()) + "\" is not a table of texts");
        auto& entries =
            read.emplace_back(std::string(code.str()), std::vector<std::pair<std::string, std::string>>{});
        for (const auto& [key, value] : *table) {
            const auto* text = value.as_string();
            if (!text) return fail(std::string(code.str()) + "." + std::string(key.str()) + " is not a text");
            entries.second.emplace_back(std::string(key.str()), text->get());
        }
    }
    // toml++ keeps the keys of a table sorted, so languages are added by code and not by their
    // place in the file: with nothing loaded, a file with FR before EN makes EN current. A key
    // already loaded takes the new text.
    for (auto& [code, entries] : read) {
        Language& language = Ensure(code);
        for (auto& [key, text] : entries)
            language.texts[key] = std::move(text);
    }
    return true;
}

void Localization::AddLanguage(std::string_view code) {
    Ensure(code);
}

bool Localization::HasLanguage(std::string_view code) {
    return Find(code) != nullptr;
}

const std::vector<std::string>& Localization::Languages() {
    return S().codes;
}

void Localization::SetText(std::string_view language, std::string_view key, std::string_view text) {
    Ensure(language).texts[std::string(key)] = std::string(text);
}

void Localization::SetAsset(std::string_view language, std::string_view key, std::any asset) {
    Ensure(language).assets[std::string(key)] = std::move(asset);
}

const std::string& Localization::CurrentLanguage() {
    return S().current;
}

bool Localization::SetCurrentLanguage(std::string_view code) {
    if (!Find(code)) return false;
    S().current = std::string(code);
    return true;
}

std::optional<std::string> Localization::FindText(std::string_view key) {
    return FindText(S().current, key);
}

std::optional<std::string> Localization::FindText(std::string_view language, std::string_view key) {
    const Language* l = Find(language);
    if (!l) return std::nullopt;
    auto it = l->texts.find(key);
    if (it == l->texts.end()) return std::nullopt;
    return it->second;
}

std::string Localization::GetTranslation(std::string_view key) {
    if (auto text = FindText(key)) return *text;
    State& s = S();
    // The language is part of the id, so a key missing in both EN and FR is logged once for each.
    const std::string id = s.current + "/" + std::string(key);
    if (s.warned.insert(id).second)
        Log::Warning("Localization: no text for \"" + std::string(key) + "\" in language \"" + s.current +
                     "\"");
    return std::string(key);
}

const std::any* Localization::FindAsset(std::string_view key) {
    const Language* l = Find(S().current);
    if (!l) return nullptr;
    auto it = l->assets.find(key);
    return it == l->assets.end() ? nullptr : &it->second;
}

void Localization::Clear() {
    // This also empties the current language and the record of warnings, so the next language
    // added becomes current and missing keys are logged again.
    S() = State{};
}

} // namespace engine
