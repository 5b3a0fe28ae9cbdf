/*
 * Checks command-line arguments against the declared options and keeps the accepted values as
 * text. Declare must run before Parse, which stops at the first bad argument and leaves its
 * message in error_. The typed getters parse the stored text again with the same helpers Parse
 * used to check it, and return the fallback when the option is absent or its text does not fit the
 * type.
 */
#include "engine/core/Options.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
// The end-pointer test demands that the whole text is used, so "12px" fails, as do empty text and
// a number too large for long long.
bool ParseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool ParseDouble(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan"; isfinite turns them away.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
} // namespace

// Splits at the first lowercase x, so "1x2x3" fails because "2x3" is no integer. The outputs are
// written only on success.
bool ParseSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    long long w, h;
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    // Checked while still long long, so the casts to int below cannot lose anything.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void Options::Declare(std::string name, Kind kind, std::string help) {
    decls_.push_back({std::move(name), kind, std::move(help)});
}

// Values accepted before a failure stay in values_, and a second call adds to them. When an option
// is repeated, the last one wins.
bool Options::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // The length test also rejects a bare "--", which would leave an empty name.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            error_ = "unexpected argument '" + Log::Cut(arg) + "'";
            return false;
        }
        std::string name(arg.substr(2));
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits: "--a=b=c" gives name "a" and value "b=c".
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Decl* decl = nullptr;
        for (const auto& d : decls_)
            if (d.name == name) decl = &d;
        if (!decl) {
            error_ = "unknown option '--" + Log::Cut(name) + "'";
            return false;
        }
        if (decl->kind == Kind::Flag) {
            if (inlineValue) {
                error_ = "option '--" + name + "' takes no value";
                return false;
            }
            // Stored as the text 1, so Has sees the flag and Int reads it as 1.
            values_[name] = std::string(1, '1');
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error_ = "option '--" + name + "' needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, even one starting with "--", and
            // moves i past it so it is not read as an option.
            value = argv[++i];
        }
        // These receive results only for the check; the original text is what gets stored.
        long long iv;
        double dv;
        int w, h;
        bool ok = true;
        switch (decl->kind) {
        case Kind::Int:
            ok = ParseInt(value, iv) && iv >= 0;
            break;
        case Kind::Float:
            ok = ParseDouble(value, dv) && dv > 0;
            break;
        case Kind::Size:
            ok = ParseSize(value, w, h);
            break;
        case Kind::String:
            ok = !value.empty();
            break;
        case Kind::Flag:
            // Flags have already left through the continue above.
            break;
        }
        if (!ok) {
            const char* want = decl->kind == Kind::Int     ? "a whole number of 0 or more"
                               : decl->kind == Kind::Float ? "a number above 0"
                               : decl->kind == Kind::Size  ? "a size such as 1280x720"
                                                           : "a value";
            error_ = "option '--" + name + "' needs " + want + ", not '" + Log::Cut(value) + "'";
            return false;
        }
        values_[name] = value;
    }
    return true;
}

std::string Options::Usage(std::string_view program, std::string_view summary) const {
    std::ostringstream out;
    out << "Usage: " << program << " [options]\n" << summary << "\n\nOptions:\n";
    for (const auto& d : decls_) {
        std::string left = "--" + d.name;
        switch (d.kind) {
        case Kind::Int:
            left += " N";
            break;
        case Kind::Float:
            left += " S";
            break;
        case Kind::Size:
            left += " WxH";
            break;
        case Kind::String:
            left += " VALUE";
            break;
        case Kind::Flag:
            break;
        }
        out << "  " << left;
        // Pads to 24 characters so the help texts line up: "--size WxH" has 10 and gets 14 spaces.
        // A longer entry still gets the single space below.
        for (size_t i = left.size(); i < 24; ++i)
            out << ' ';
        out << ' ' << d.help << '\n';
    }
    return out.str();
}

std::string Options::String(std::string_view name, std::string fallback) const {
    auto it = values_.find(std::string(name));
    return it == values_.end() ? fallback : it->second;
}

long long Options::Int(std::string_view name, long long fallback) const {
    auto it = values_.find(std::string(name));
    long long v;
    return it != values_.end() && ParseInt(it->second, v) ? v : fallback;
}

double Options::Float(std::string_view name, double fallback) const {
    auto it = values_.find(std::string(name));
    double v;
    return it != values_.end() && ParseDouble(it->second, v) ? v : fallback;
}

std::pair<int, int> Options::Size(std::string_view name, std::pair<int, int> fallback) const {
    auto it = values_.find(std::string(name));
    int w, h;
    return it != values_.end() && ParseSize(it->second, w, h) ? std::pair{w, h} : fallback;
}

} // namespace engine
