// The game: a window, or with --headless the same game without window or sound.
#include <cstdio>

#include "content/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Options.h"
#include "engine/core/Profiler.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Runner.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "model/Analytics.h"
#include "model/GameEvents.h"
#include "model/StoredConsent.h"

int main(int argc, char** argv) {
    engine::Options opts;
    using K = engine::Options::Kind;
    opts.Declare("help", K::Flag, "show this text");
    engine::DeclareRunOptions(opts);
    opts.Declare("seed", K::Int, "seed of the random stream (default 1)");
    opts.Declare("data-dir", K::String, "folder for stored progress (default $XDG_DATA_HOME/pinfolk)");
    opts.Declare("scene", K::String, "open this scene instead of the first one (Game, Map, units)");
    opts.Declare("profile", K::Flag, "time each phase of the frame and print a table of them at exit");
    engine::RunConfig config;
    config.title = "Pinfolk";
    std::string error;
    if (!opts.Parse(argc, argv) || !engine::ReadRunOptions(opts, config, error)) {
        std::fprintf(stderr, "pinfolk: %s\nTry 'pinfolk --help'.\n",
                     error.empty() ? opts.error().c_str() : error.c_str());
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
    int code = engine::Run(config, [&scene] {
        if (!pinfolk::RegisterGameContent()) return false;
        std::string first = scene.empty() ? pinfolk::FirstScene() : scene;
        if (!engine::SceneManager::Has(first)) {
            std::fprintf(stderr, "pinfolk: there is no scene '%s'\n", engine::Log::Cut(first).c_str());
            return false;
        }
        engine::World::Get().LoadSceneNow(first);
        return true;
    });
    engine::PlayerPrefs::Close();
    if (engine::Profiler::enabled()) std::fputs(engine::Profiler::Table().c_str(), stdout);
    return code;
}
