#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "engine/core/Math.h"

namespace pinfolk {

// The folder the data files are read from: `dataDir`, or the game's content folder when it is empty.
std::filesystem::path DataDir(const std::filesystem::path& dataDir);

// Logs each problem as an error line of its own.
void LogErrors(const std::vector<std::string>& errors);

// The text of a data file; none, with "<name>: cannot be read (<path>)" added to `errors`, when it can't be.
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::vector<std::string>& errors);

// The parsed TOML; none, with "<file>:<line>:<column>: <what>" added to `errors`, for malformed text.
std::optional<toml::table> ParseDataFile(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors);

// A number as messages print it: "0.5", "100000", "1e+06".
std::string NumberText(double value);

// Reads the fields of one entry of a data file. Every problem becomes one line of `errors`,
// "<where> <field>: <what>", where `where` names the file and the entry ("units.toml: [Giant]"); a field
// is a key of the entry or a dotted path into its sub-tables ("agent.radius"). Every number has both
// bounds, so a typing slip such as 1e308 is refused by name. A wrong or missing value reads as the low
// bound (or empty), so that reading goes on and reports every problem of the entry at once.
class FieldReader {
  public:
    FieldReader(const toml::table& table, std::string where, std::vector<std::string>& errors);
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    void Fail(std::string_view field, std::string_view what);
    // Whether any problem was reported through this reader.
    bool failed() const { return errors_.size() > startErrors_; }
    const std::string& where() const { return where_; }

    // The node, or none with "missing" reported.
    const toml::node* Get(std::string_view field);
    bool Has(std::string_view field) const;
    // Counts the field (and everything under it) as read, for `ReportUnknown`.
    void MarkUsed(std::string_view field);

    // A number from `min` to `max`, both included.
    float Number(std::string_view field, double min, double max);
    // A number above `min`, at most `max`.
    float NumberAbove(std::string_view field, double min, double max);
    int32_t Integer(std::string_view field, int64_t min, int64_t max);
    bool Bool(std::string_view field);
    std::string Text(std::string_view field, bool allowEmpty = false);
    // "#rrggbb", or also "#rrggbbaa" when `withAlpha`.
    engine::Color Colour(std::string_view field, bool withAlpha = false);
    // Three numbers [x, y, z], each from -`limit` to `limit`.
    engine::Vector3 Vector(std::string_view field, double limit);
    // A list of texts that are not empty.
    std::vector<std::string> Texts(std::string_view field);
    // A list of numbers, each from `min` to `max`.
    std::vector<float> Numbers(std::string_view field, double min, double max);

    // One of the named choices; the first when wrong or missing.
    template <class Kind>
    Kind Choice(std::string_view field, std::initializer_list<std::pair<std::string_view, Kind>> choices) {
        const std::string text = Text(field);
        if (text.empty()) return choices.begin()->second;
        std::string names;
        for (const auto& [name, kind] : choices) {
            if (text == name) return kind;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        Fail(field, "expected one of " + names + ", not \"" + text + "\"");
        return choices.begin()->second;
    }
    // The same for a type with its own name lookup (`fromName` gives an optional); `names` lists them.
    template <class Kind, class FromName>
    Kind Choice(std::string_view field, FromName fromName, std::string_view names) {
        const std::string text = Text(field);
        if (text.empty()) return Kind{};
        if (std::optional<Kind> kind = fromName(text)) return *kind;
        Fail(field, "expected one of " + std::string(names) + ", not \"" + text + "\"");
        return Kind{};
    }

    // Reports every field of the entry that nobody read: typing slips in the file.
    void ReportUnknown();

  private:
    void Walk(const toml::table& table, const std::string& at);

    const toml::table& table_;
    std::string where_;
    std::vector<std::string>& errors_;
    size_t startErrors_;
    std::set<std::string, std::less<>> used_;
};

} // namespace pinfolk
