// The game: a window, or with --headless the same game without window or sound.
#include <cstdio>

#include "content/GameContent.h"
#include "content/TwoPlayerScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Options.h"
#include "engine/core/Profiler.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/networking/NetworkManager.h"
#include "engine/platform/Runner.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/Analytics.h"
#include "model/GameEvents.h"
#include "model/StoredConsent.h"
#include "net/GameManagerMultiplayer.h"

int main(int argc, char** argv) {
    engine::Options opts;
    using K = engine::Options::Kind;
    opts.Declare("help", K::Flag, "show this text");
    engine::DeclareRunOptions(opts);
    opts.Declare("seed", K::Int, "seed of the random stream (default 1)");
    opts.Declare("data-dir", K::String, "folder for stored progress (default $XDG_DATA_HOME/pinfolk)");
    opts.Declare("scene", K::String, "open this scene instead of the first one (Game, Map, units)");
    opts.Declare("profile", K::Flag, "time each phase of the frame and print a table of them at exit");
    opts.Declare("host", K::Int, "host a two-player game on PORT (1 to 65535)");
    opts.Declare("join", K::String, "join the two-player game hosted at ADDRESS:PORT");
    engine::RunConfig config;
    config.title = "Pinfolk";
    std::string error;
    if (!opts.Parse(argc, argv) || !engine::ReadRunOptions(opts, config, error)) {
        std::fprintf(stderr, "pinfolk: %s\nTry 'pinfolk --help'.\n",
                     error.empty() ? opts.error().c_str() : error.c_str());
        return 2;
    }
    std::string joinHost;
    uint16_t joinPort = 0;
    const long long hostPort = opts.Int("host", 0);
    if (opts.Has("host") && opts.Has("join")) error = "options '--host' and '--join' do not go together";
    if (opts.Has("host") && (hostPort < 1 || hostPort > 65535))
        error = "option '--host' needs a port from 1 to 65535, not " + std::to_string(hostPort);
    std::string joinError;
    if (opts.Has("join") && opts.String("join").find(':') == std::string::npos)
        error = "option '--join' needs ADDRESS:PORT, not '" + opts.String("join") + "'";
    else if (opts.Has("join") &&
             !engine::ParseHostAndPort(opts.String("join"), 0, joinHost, joinPort, joinError))
        error = "option '--join': " + joinError;
    if (!error.empty()) {
        std::fprintf(stderr, "pinfolk: %s\nTry 'pinfolk --help'.\n", error.c_str());
        return 2;
    }
    if (opts.Has("help")) {
        std::fputs(opts.Usage("pinfolk", "Pinfolk, a stick-figure battle game.").c_str(), stdout);
        return 0;
    }
    engine::DataDir::SetApplicationName("pinfolk");
    if (opts.Has("data-dir")) engine::DataDir::Set(opts.String("data-dir"));
    engine::PlayerPrefs::SetNoticeHandler(
        [](std::string_view notice) { pinfolk::GameEvents::ShowStoreNotice(notice); });
    engine::PlayerPrefs::Open(engine::DataDir::Get() / engine::PlayerPrefs::kFileName);
    // Nothing is recorded before the stored consent allows it, not even the first scene's first event.
    pinfolk::Analytics::ApplyConsent(!pinfolk::StoredConsent::OptedOut());
    engine::Random::InitState(static_cast<uint64_t>(opts.Int("seed", 1)));
    if (config.headless && config.frames < 0 && config.inputScript.empty()) config.frames = 600;

    const std::string scene = opts.String("scene");
    engine::Profiler::SetEnabled(opts.Has("profile"));
    const bool networked = opts.Has("host") || opts.Has("join");
    int netCode = 0;
    engine::NetworkManager& net = engine::NetworkManager::Get();
    // A headless client has nothing left to do once its connection ends.
    net.onClientDisconnect = [&](const std::string& why) {
        std::fprintf(stderr, "pinfolk: %s\n", why.c_str());
        // In a window the player is taken back to the connection panel, unless a result is up to read.
        if (!config.headless) {
            // Only a match under way: a join that failed keeps the panel and its message.
            if (pinfolk::GameManagerMultiplayer::connectionPanel &&
                !pinfolk::GameManagerMultiplayer::battleEnded)
                engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
            return;
        }
        if (why != "the host ended the game") netCode = 1;
        engine::Application::Quit();
    };
    if (config.headless) pinfolk::GameManagerMultiplayer::onHostStopped = [] { engine::Application::Quit(); };
    int code = engine::Run(config, [&] {
        if (!pinfolk::RegisterGameContent()) return false;
        engine::InstallNetworking();
        std::string first = !scene.empty() ? scene
                            : networked    ? pinfolk::kTwoPlayerScene
                                           : pinfolk::FirstScene();
        if (!engine::SceneManager::Has(first)) {
            std::fprintf(stderr, "pinfolk: there is no scene '%s'\n", engine::Log::Cut(first).c_str());
            return false;
        }
        engine::World::Get().LoadSceneNow(first);
        if (opts.Has("host") && !net.StartHost(static_cast<uint16_t>(hostPort))) {
            std::fprintf(stderr, "pinfolk: %s\n", net.lastError().c_str());
            return false;
        }
        if (opts.Has("join") && !net.StartClient(joinHost, joinPort)) {
            std::fprintf(stderr, "pinfolk: %s\n", net.lastError().c_str());
            return false;
        }
        return true;
    });
    net.Shutdown();
    engine::PlayerPrefs::Close();
    if (engine::Profiler::enabled()) std::fputs(engine::Profiler::Table().c_str(), stdout);
    return code != 0 ? code : netCode;
}
