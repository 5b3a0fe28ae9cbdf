/*
 * Loads content files, parses them as TOML and gives checked access to the fields of a table. Text
 * goes from ReadDataFile to ParseDataFile, then a FieldReader serves one table; problems are
 * appended to a vector the caller owns instead of being thrown. The typed readers here go through
 * Get, which records the field's name and reports it if missing, then check type and range and
 * return a fallback on failure. A fallback looks like any other value, so callers must check the
 * error list before using what they read. ReportUnknown compares the recorded names with the
 * table, so it belongs after the last read.
 */
#include "content/DataFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace pinfolk {

std::filesystem::path DataDir(const std::filesystem::path& dataDir) {
    return dataDir.empty() ? std::filesystem::path(PINFOLK_CONTENT_DIR) : dataDir;
}

void LogErrors(const std::vector<std::string>& errors) {
    for (const std::string& line : errors)
        engine::Log::Error(line);
}

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::error_code ec;
    std::ifstream in;
    // Opening a directory as a stream succeeds on some platforms, so it is ruled out first. The
    // error_code overload keeps a bad path from throwing, and binary mode leaves line endings as
    // they are.
    if (!std::filesystem::is_directory(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open() || !in) {
        errors.push_back(file.filename().string() + ": cannot be read (" + file.string() + ")");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

std::optional<toml::table> ParseDataFile(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors) {
    // A syntax error ends the parse at its first place, so it gives a single line, in the form
    // "castles.toml:12:5: ...".
    try {
        return toml::parse(text, fileName);
    } catch (const toml::parse_error& e) {
        const auto& at = e.source().begin;
        errors.push_back(std::string(fileName) + ":" + std::to_string(at.line) + ":" +
                         std::to_string(at.column) + ": " + std::string(e.description()));
        return std::nullopt;
    }
}

// Default stream format drops trailing zeros and keeps six significant digits: 60.0 prints as "60"
// and 1000000 as "1e+06".
std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Keeps the vector's length at the start, so lines that were there before can be told from those
// added since.
FieldReader::FieldReader(const toml::table& table, std::string where, std::vector<std::string>& errors)
    : table_(table), where_(std::move(where)), errors_(errors), startErrors_(errors.size()) {}

// The line reads like "castles.toml: [player.0] towers: expected a whole number from 1 to 6".
void FieldReader::Fail(std::string_view field, std::string_view what) {
    errors_.push_back(where_ + " " + std::string(field) + ": " + std::string(what));
}

const toml::node* FieldReader::Get(std::string_view field) {
    // Marked before the lookup. The name may be a dotted path into a subtable, and it is recorded
    // in that form, which Walk relies on.
    MarkUsed(field);
    const toml::node* node = table_.at_path(field).node();
    if (!node) Fail(field, "missing");
    return node;
}

// Neither marks the field as used nor reports it, so it can be asked without side effects.
bool FieldReader::Has(std::string_view field) const {
    return table_.at_path(field).node() != nullptr;
}

void FieldReader::MarkUsed(std::string_view field) {
    used_.insert(std::string(field));
}

float FieldReader::Number(std::string_view field, double min, double max) {
    const toml::node* node = Get(field);
    if (!node) return static_cast<float>(min);
    const std::optional<double> v = node->is_number() ? node->value<double>() : std::nullopt;
    // TOML allows nan and inf. A nan would slip through both comparisons, so isfinite is needed.
    // Both bounds are allowed values.
    if (!v || !std::isfinite(*v) || *v < min || *v > max) {
        Fail(field, "expected a number from " + NumberText(min) + " to " + NumberText(max));
        return static_cast<float>(min);
    }
    return static_cast<float>(*v);
}

// Here `min` is refused but still returned on failure, so the fallback lies outside the allowed
// range.
float FieldReader::NumberAbove(std::string_view field, double min, double max) {
    const toml::node* node = Get(field);
    if (!node) return static_cast<float>(min);
    const std::optional<double> v = node->is_number() ? node->value<double>() : std::nullopt;
    if (!v || !std::isfinite(*v) || !(*v > min) || *v > max) {
        Fail(field, "expected a number above " + NumberText(min) + " and at most " + NumberText(max));
        return static_cast<float>(min);
    }
    return static_cast<float>(*v);
}

int32_t FieldReader::Integer(std::string_view field, int64_t min, int64_t max) {
    const toml::node* node = Get(field);
    if (!node) return static_cast<int32_t>(min);
    // A float such as 3.0 is refused, not rounded. The result is cast to 32 bits, so callers must
    // pass bounds that fit.
    const std::optional<int64_t> v = node->is_integer() ? node->value<int64_t>() : std::nullopt;
    if (!v || *v < min || *v > max) {
        Fail(field, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return static_cast<int32_t>(min);
    }
    return static_cast<int32_t>(*v);
}

bool FieldReader::Bool(std::string_view field) {
    const toml::node* node = Get(field);
    if (!node) return false;
    if (!node->is_boolean()) {
        Fail(field, "expected true or false");
        return false;
    }
    return *node->value<bool>();
}

std::string FieldReader::Text(std::string_view field, bool allowEmpty) {
    const toml::node* node = Get(field);
    if (!node) return {};
    if (!node->is_string() || (!allowEmpty && node->value<std::string>()->empty())) {
        Fail(field, allowEmpty ? "expected a text" : "expected a text that is not empty");
        return {};
    }
    return *node->value<std::string>();
}

engine::Color FieldReader::Colour(std::string_view field, bool withAlpha) {
    const toml::node* node = Get(field);
    if (!node) return engine::Color::White();
    // Any other type becomes an empty text, which fails the shape test and is called "this value"
    // in the message.
    const std::string text = node->is_string() ? *node->value<std::string>() : std::string();
    const bool shape = (text.size() == 7 || (withAlpha && text.size() == 9)) && text[0] == '#' &&
                       text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shape) {
        Fail(field, "expected a colour such as \"#a0522d\", not " +
                        (node->is_string() ? "\"" + text + "\"" : std::string("this value")));
        return engine::Color::White();
    }
    // The shape test has left only hex digits, so stoi can't throw. "#a0522d" gives 160/255,
    // 82/255 and 45/255, about 0.63, 0.32 and 0.18, with alpha 1.
    auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

engine::Vector3 FieldReader::Vector(std::string_view field, double limit) {
    const toml::node* node = Get(field);
    if (!node) return {0, 0, 0};
    const toml::array* array = node->as_array();
    float v[3] = {0, 0, 0};
    bool ok = array && array->size() == 3;
    // `ok` in the condition keeps the loop from indexing a list that is absent or not three long,
    // and stops it at the first bad number.
    for (size_t i = 0; ok && i < 3; ++i) {
        const std::optional<double> value = (*array)[i].value<double>();
        ok = value && std::isfinite(*value) && std::abs(*value) <= limit;
        if (ok) v[i] = static_cast<float>(*value);
    }
    if (!ok)
        Fail(field, "expected three numbers [x, y, z], each from " + NumberText(-limit) + " to " +
                        NumberText(limit));
    return {v[0], v[1], v[2]};
}

// One bad item empties the whole result. An empty list is no error here, so callers that need an
// item check for it, as Kinds and Colours do.
std::vector<std::string> FieldReader::Texts(std::string_view field) {
    std::vector<std::string> out;
    const toml::node* node = Get(field);
    if (!node) return out;
    const toml::array* array = node->as_array();
    if (!array) {
        Fail(field, "expected a list of texts");
        return out;
    }
    for (const toml::node& item : *array) {
        if (!item.is_string() || item.value<std::string>()->empty()) {
            Fail(field, "expected a list of texts that are not empty");
            return {};
        }
        out.push_back(*item.value<std::string>());
    }
    return out;
}

std::vector<float> FieldReader::Numbers(std::string_view field, double min, double max) {
    std::vector<float> out;
    const toml::node* node = Get(field);
    if (!node) return out;
    const toml::array* array = node->as_array();
    bool ok = array != nullptr;
    for (size_t i = 0; ok && i < array->size(); ++i) {
        const toml::node& item = (*array)[i];
        const std::optional<double> v = item.is_number() ? item.value<double>() : std::nullopt;
        ok = v && std::isfinite(*v) && *v >= min && *v <= max;
        if (ok) out.push_back(static_cast<float>(*v));
    }
    // Drops the numbers read before the bad one, so callers get the full list or none. An empty
    // list passes.
    if (!ok) {
        Fail(field, "expected a list of numbers, each from " + NumberText(min) + " to " + NumberText(max));
        return {};
    }
    return out;
}

void FieldReader::ReportUnknown() {
    Walk(table_, "");
}

void FieldReader::Walk(const toml::table& table, const std::string& at) {
    for (const auto& [key, node] : table) {
        const std::string path = at.empty() ? std::string(key.str()) : at + "." + std::string(key.str());
        // A field read as a whole covers what lies below it, so its contents are not walked.
        if (used_.count(path)) continue;
        if (const toml::table* sub = node.as_table()) {
            // A table nobody read into at all is one unknown field, not one a key.
            const auto below = used_.lower_bound(path + ".");
            // used_ is sorted, so the first name not before "light." shows whether any name starts
            // with it. If "light.color" was read, the walk goes into "light" and reports only its
            // unread keys.
            if (below != used_.end() && below->rfind(path + ".", 0) == 0) {
                Walk(*sub, path);
                continue;
            }
        }
        Fail(path, "not a field of this entry");
    }
}

} // namespace pinfolk
