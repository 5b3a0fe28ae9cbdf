/*
 * Works out which folder the game's data goes in and creates it on demand. A folder given to Set
 * wins over Default, which builds one from the environment and the application name. Get works the
 * path out again at each call, so a later Set or SetApplicationName moves what the next Get
 * returns, but not files already written.
 */
#include "engine/storage/DataDir.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {
std::filesystem::path chosenDir;
std::string applicationName = "game";
std::filesystem::path failedDir; // the last folder we could not create, so that the error is logged once
} // namespace

std::filesystem::path DataDir::HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

const std::string& DataDir::ApplicationName() {
    return applicationName;
}

void DataDir::Set(const std::filesystem::path& dir) {
    chosenDir = dir;
}

void DataDir::SetApplicationName(std::string name) {
    applicationName = std::move(name);
}

std::filesystem::path DataDir::Default() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / applicationName;
    return HomeDir() / ".local" / "share" / applicationName;
}

std::filesystem::path DataDir::Get() {
    std::filesystem::path dir = chosenDir.empty() ? Default() : chosenDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        // Get may be called often; a folder that keeps failing is logged at its first failure, and
        // a different one is logged anew.
        if (ec && dir != failedDir) {
            failedDir = dir;
            Log::Error("Data directory " + dir.string() + " cannot be created: " + ec.message());
        }
    }
    return dir;
}

} // namespace engine
