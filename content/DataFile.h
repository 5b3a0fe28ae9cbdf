#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace pinfolk {

// The text of a data file; none, with "<name>: cannot be read (<path>)" added to `errors`, when it can't be.
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::vector<std::string>& errors);

// The parsed TOML; none, with "<file>:<line>:<column>: <what>" added to `errors`, for malformed text.
std::optional<toml::table> ParseDataFile(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors);

} // namespace pinfolk
