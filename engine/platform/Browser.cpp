/*
 * Checks a web address, records it and passes it to the desktop through SDL. With no renderer, or
 * a headless one, it only logs the address and reports success.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/ServiceRecord.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

std::string lastOpened;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix;
}

} // namespace

// The scheme must be in lower case. Spaces, control characters, quotes, backslashes and angle
// brackets are refused anywhere in the address.
bool Browser::IsOpenable(std::string_view address) {
    if (!StartsWith(address, "https://") && !StartsWith(address, "http://")) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>';
    });
}

bool Browser::Open(std::string_view address) {
    if (!IsOpenable(address)) {
        Log::Warning("Browser: refused an address that is not a plain http or https address");
        return false;
    }
    // Kept before the attempt, so LastOpened also names an address the desktop failed to open; a
    // refused one leaves it unchanged. The copy also supplies the terminating null that
    // SDL_OpenURL needs.
    lastOpened.assign(address);
    ServiceRecord::Write("browser", "open " + lastOpened);
    RenderSystem* render = RenderSystem::Get();
    if (!render || render->renderer().headless()) {
        Log::Info("Browser: would open " + lastOpened + " (no window)");
        return true;
    }
    Log::Info("Browser: opening " + lastOpened);
    if (SDL_OpenURL(lastOpened.c_str()) == 0) return true;
    Log::Error("Browser: the desktop could not open " + lastOpened + ": " + SDL_GetError());
    return false;
}

const std::string& Browser::LastOpened() {
    return lastOpened;
}

} // namespace engine
