/*
 * Turns the text of an input script into a time-ordered list of InputCommand values, or into one
 * error with its line number. ReadInputScript loads a file and passes its text to
 * ParseInputScript, which cuts it into lines, strips comments, splits each line into tokens and
 * has ParseLine fill one command. Throughout the parsing helpers an empty string means success and
 * any other string is the message to report. The first error ends parsing and empties the command
 * list.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// A view into the line plus its start there. The offset lets object names be taken from the raw
// line with their inner spaces; the view is valid only while the script text lives.
struct Token {
    std::string_view text;
    size_t offset;
};

std::vector<Token> Split(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        // Counting '\r' as a blank lets files with CRLF line ends parse like those with LF.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) out.push_back({line.substr(start, i - start), start});
    }
    return out;
}

std::optional<float> Number(std::string_view s) {
    float v = 0.0f;
    const char* end = s.data() + s.size();
    if (!s.empty() && s[0] == '+') return std::nullopt;
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // The whole token must be used up, so "1.5x" fails at the x. from_chars also accepts "inf" and
    // "nan", which the finite check turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Quoted(std::string_view s) {
    return "'" + Log::Cut(s) + "'";
}

// Parses one non-blank line into `cmd`; the error text on failure.
std::string ParseLine(std::string_view line, const std::vector<Token>& t, InputCommand& cmd) {
    // t[0] exists because the caller skips lines without tokens. On failure `cmd` may be half
    // filled, so the caller must drop it.
    if (t[0].text != "at") return "expected 'at TIME COMMAND ...', found " + Quoted(t[0].text);
    if (t.size() < 3) return "expected 'at TIME COMMAND ...'";
    const auto time = Number(t[1].text);
    if (!time || *time < 0.0f) return "bad time " + Quoted(t[1].text);
    cmd.time = *time;
    std::string_view name = t[2].text;
    // Arguments begin after "at", the time and the command name: "at 1 key W" has four tokens, so
    // argc is 1 and arg(0) is "W".
    const size_t argc = t.size() - 3;
    auto arg = [&](size_t i) { return t[3 + i].text; };
    auto count = [&](size_t n, const char* usage) -> std::string {
        return argc == n ? std::string() : "'" + std::string(t[2].text) + "' takes " + usage;
    };
    auto numbers = [&](size_t first, size_t n, float* out, bool nonNegative) -> std::string {
        for (size_t i = 0; i < n; ++i) {
            const auto v = Number(arg(first + i));
            if (!v || (nonNegative && *v < 0.0f)) return "bad number " + Quoted(arg(first + i));
            out[i] = *v;
        }
        return {};
    };
    auto keyName = [&](std::string_view s) -> std::string {
        const auto k = KeyCodeFromName(s);
        if (!k || *k == KeyCode::None) return "unknown key " + Quoted(s);
        cmd.key = *k;
        return {};
    };
    using K = InputCommand::Kind;
    const int button = name.starts_with("right-") ? 1 : name.starts_with("middle-") ? 2 : 0;
    // Drops the prefix, 6 characters for "right-" and 7 for "middle-", so that "right-tap" goes on
    // as "tap" with button 1.
    if (button != 0) name.remove_prefix(button == 1 ? 6 : 7);
    cmd.button = button;
    // Only tap and drag take a button prefix. The message quotes the token as written, since
    // `name` has lost its prefix by now.
    if (button != 0 && name != "tap" && name != "drag") return "unknown command " + Quoted(t[2].text);
    if (name == "tap") {
        cmd.kind = K::Tap;
        if (auto e = count(2, "X Y"); !e.empty()) return e;
        float v[2] = {};
        if (auto e = numbers(0, 2, v, true); !e.empty()) return e;
        cmd.from = {v[0], v[1]};
        return {};
    }
    if (name == "tap-object" || name == "wait-object" || name == "wait-gone") {
        cmd.kind = name == "tap-object" ? K::TapObject : name == "wait-object" ? K::WaitObject : K::WaitGone;
        if (argc == 0) return Quoted(name) + " takes NAME";
        // Takes the rest of the raw line instead of joining tokens, so spaces inside a name
        // survive. In "at 2 tap-object Play Button" the fourth token starts at offset 16 and the
        // text becomes "Play Button".
        std::string_view rest = line.substr(t[3].offset);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.remove_suffix(1);
        cmd.text = std::string(rest);
        return {};
    }
    // Drag and pinch both take two pairs and a duration: the ends of a drag, a pinch's centre and spreads.
    auto pairsAndSeconds = [&](K kind, const char* usage) -> std::string {
        cmd.kind = kind;
        if (auto e = count(5, usage); !e.empty()) return e;
        float v[5] = {};
        if (auto e = numbers(0, 5, v, true); !e.empty()) return e;
        // "at 1 drag 10 20 110 20 0.5" gives from (10, 20), to (110, 20) and seconds 0.5. For a
        // pinch, `to` holds the two spreads and is not a point.
        cmd.from = {v[0], v[1]};
        cmd.to = {v[2], v[3]};
        cmd.seconds = v[4];
        return {};
    };
    if (name == "drag") return pairsAndSeconds(K::Drag, "X1 Y1 X2 Y2 SECONDS");
    if (name == "pinch") return pairsAndSeconds(K::Pinch, "X Y FROM TO SECONDS");
    if (name == "key") {
        cmd.kind = K::Key;
        if (auto e = count(1, "KEY"); !e.empty()) return e;
        return keyName(arg(0));
    }
    if (name == "hold") {
        cmd.kind = K::Hold;
        if (auto e = count(2, "KEY SECONDS"); !e.empty()) return e;
        if (auto e = keyName(arg(0)); !e.empty()) return e;
        // Starts at argument 1, because argument 0 is the key name.
        return numbers(1, 1, &cmd.seconds, true);
    }
    if (name == "scroll") {
        cmd.kind = K::Scroll;
        if (auto e = count(1, "AMOUNT"); !e.empty()) return e;
        // The one number that may be negative, so that a script can scroll both ways.
        return numbers(0, 1, &cmd.amount, false);
    }
    if (name == "screenshot") {
        cmd.kind = K::Screenshot;
        if (auto e = count(1, "FILE.png"); !e.empty()) return e;
        // Five characters is the least that leaves a name before ".png". The ending is
        // case-sensitive.
        if (arg(0).size() < 5 || !arg(0).ends_with(".png")) return "screenshot file must end in .png";
        cmd.text = std::string(arg(0));
        return {};
    }
    if (name == "quit") {
        cmd.kind = K::Quit;
        return count(0, "no arguments");
    }
    return "unknown command " + Quoted(name);
}

} // namespace

InputScript ParseInputScript(std::string_view text) {
    InputScript script;
    int number = 0;
    size_t pos = 0;
    // With "<=" a text ending in a newline gets one last empty line, which is skipped. The loop
    // still ends, because pos is then set to size + 1.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Blank and comment lines count too, so reported numbers match the file.
        ++number;
        // Everything from the first '#' on is dropped before splitting, so an object name cannot
        // contain that character.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<Token> tokens = Split(line);
        if (tokens.empty()) continue;
        InputCommand cmd;
        cmd.line = number;
        std::string error = ParseLine(line, tokens, cmd);
        // Equal times are allowed and keep their written order. The comparison is with the last
        // command, so blank lines between do not matter.
        if (error.empty() && !script.commands.empty() && cmd.time < script.commands.back().time)
            error = "time " + std::string(tokens[1].text) + " is before the time of the line above";
        if (!error.empty()) {
            // Commands that parsed well before the error go too, so a failed script cannot be run
            // in part.
            script.commands.clear();
            script.error = std::move(error);
            script.line = number;
            return script;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

InputScript ReadInputScript(const std::string& path) {
    std::error_code ec;
    // Checked first because on some platforms opening a folder as a stream succeeds. The
    // error_code overload does not throw for a missing path; that case falls through to the failed
    // open below.
    if (std::filesystem::is_directory(path, ec)) {
        InputScript script;
        script.error = "input script " + Log::Cut(path) + " is a folder, not a file";
        return script;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript script;
        script.error = "cannot read input script " + path;
        return script;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives an empty text and so a good script with no commands.
    return ParseInputScript(buffer.str());
}

} // namespace engine
