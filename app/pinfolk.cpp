// The game: a window, or with --headless the same game without window or sound.
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Options.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Runner.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
    engine::Options opts;
    using K = engine::Options::Kind;
    opts.Declare("help", K::Flag, "show this text");
    engine::DeclareRunOptions(opts);
    opts.Declare("seed", K::Int, "seed of the random stream (default 1)");
    opts.Declare("data-dir", K::String, "folder for stored progress (default $XDG_DATA_HOME/pinfolk)");
    engine::RunConfig config;
    std::string error;
    if (!opts.Parse(argc, argv) || !engine::ReadRunOptions(opts, config, error)) {
        std::fprintf(stderr, "pinfolk: %s\nTry 'pinfolk --help'.\n", error.empty() ? opts.error().c_str() : error.c_str());
        return 2;
    }
    if (opts.Has("help")) {
        std::fputs(opts.Usage("pinfolk", "Pinfolk, a stick-figure battle game.").c_str(), stdout);
        return 0;
    }
    if (opts.Has("data-dir")) engine::DataDir::Set(opts.String("data-dir"));
    engine::PlayerPrefs::Open(engine::DataDir::Get() / engine::PlayerPrefs::kFileName);
    engine::Random::InitState(static_cast<uint64_t>(opts.Int("seed", 1)));
    if (config.headless && config.frames < 0 && config.inputScript.empty()) config.frames = 600;

    int code = engine::Run(config, [] {
        engine::SceneManager::Register("Empty", [] {
            engine::GameObject* cam = engine::GameObject::Create("Main Camera");
            cam->set_tag("MainCamera");
            cam->AddComponent<engine::Camera>();
        });
        engine::World::Get().LoadSceneNow("Empty");
        return true;
    });
    engine::PlayerPrefs::Close();
    return code;
}
