#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Command-line options of the form --name VALUE or --flag, declared up front so that anything else is an
// error.
class Options {
  public:
    enum class Kind { Flag, Int, Float, String, Size };
    void Declare(std::string name, Kind kind, std::string help);
    // False with `error()` naming the offending argument.
    bool Parse(int argc, const char* const* argv);
    const std::string& error() const { return error_; }
    std::string Usage(std::string_view program, std::string_view summary) const;

    bool Has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
    std::string String(std::string_view name, std::string fallback = "") const;
    long long Int(std::string_view name, long long fallback = 0) const;
    double Float(std::string_view name, double fallback = 0) const;
    // WxH, both at least 1.
    std::pair<int, int> Size(std::string_view name, std::pair<int, int> fallback) const;

  private:
    struct Decl {
        std::string name;
        Kind kind;
        std::string help;
    };
    std::vector<Decl> decls_;
    std::map<std::string, std::string> values_;
    std::string error_;
};

bool ParseSize(std::string_view text, int& width, int& height);

} // namespace engine
