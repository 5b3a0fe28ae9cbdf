#include "content/DataFile.h"

#include <fstream>
#include <sstream>

namespace pinfolk {

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.filename().string() + ": cannot be read (" + file.string() + ")");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<toml::table> ParseDataFile(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors) {
    try {
        return toml::parse(text, fileName);
    } catch (const toml::parse_error& e) {
        const auto& at = e.source().begin;
        errors.push_back(std::string(fileName) + ":" + std::to_string(at.line) + ":" +
                         std::to_string(at.column) + ": " + std::string(e.description()));
        return std::nullopt;
    }
}

} // namespace pinfolk
