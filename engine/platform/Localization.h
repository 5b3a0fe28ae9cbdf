#pragma once
#include <any>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Stand-in for a localisation package: texts and assets by key, one table per language, and the
// language in force. Languages are named by their codes ("EN"). The first language added is the current
// one until another is selected. Main thread only.
class Localization {
  public:
    Localization() = delete;

    // Reads a TOML file holding one table per language code, each of key = "text" pairs, adding to what is
    // loaded. False, changing nothing, when the file cannot be read or holds anything else; `error` then
    // names the file and the entry at fault.
    static bool LoadTexts(const std::filesystem::path& file, std::string* error = nullptr);

    static void AddLanguage(std::string_view code);
    static bool HasLanguage(std::string_view code);
    // In the order they were added.
    static const std::vector<std::string>& Languages();
    static void SetText(std::string_view language, std::string_view key, std::string_view text);
    static void SetAsset(std::string_view language, std::string_view key, std::any asset);

    // Empty while no language is loaded.
    static const std::string& CurrentLanguage();
    // False, keeping the current language, for a code that is not loaded.
    static bool SetCurrentLanguage(std::string_view code);

    // The text of `key` in the current language, or in `language`; none when it has no such text.
    static std::optional<std::string> FindText(std::string_view key);
    static std::optional<std::string> FindText(std::string_view language, std::string_view key);
    // The text of `key` in the current language; the key itself (and one logged line per key) when missing.
    static std::string GetTranslation(std::string_view key);
    // The asset of `key` in the current language when it holds a T; none otherwise.
    template <class T> static const T* GetAsset(std::string_view key) {
        const std::any* a = FindAsset(key);
        return a ? std::any_cast<T>(a) : nullptr;
    }

    // Forgets every language, text and asset.
    static void Clear();

  private:
    static const std::any* FindAsset(std::string_view key);
};

} // namespace engine
