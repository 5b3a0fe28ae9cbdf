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
#include "engine/input/ScriptedInput.h"
#include "engine/networking/NetworkManager.h"
#include "engine/platform/Runner.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Button.h"
#include "model/Analytics.h"
#include "model/GameEvents.h"
#include "model/StoredConsent.h"
#include "net/GameManagerMultiplayer.h"
#include "ui/ConnectionPanel.h"

namespace {

// --matches N, for test runs: a headless two-player game goes from each result back to the connection
// panel by the result's MENU button, hosts or joins there again and plays its input script afresh, until
// it has played N matches.
class Rematches final : public engine::System {
  public:
    // A rematch passes through three flags. Next sets menu_ when a match ends, PollInput presses
    // the button and sets sceneDue_, SceneLoaded turns that into connect_, and PollInput then
    // hosts or joins. Retry goes straight back to connect_.
    Rematches(long long matches, bool host, uint16_t port, std::string address)
        : matches_(matches), host_(host), port_(port), address_(std::move(address)) {}

    // Read after the run, where it turns the exit status into 1.
    bool failed() const { return failed_; }
    // This device's match has ended; false when it was the last one.
    bool Next() {
        // With --matches 3 the first two calls return true and the third returns false, which lets
        // the caller quit.
        if (++played_ >= matches_) return false;
        menu_ = true;
        return true;
    }
    // A join for a new match found no host (it may not listen yet); false once it has tried enough.
    bool Retry() {
        // Before any match has been played a join is not retried, so a wrong address on the
        // command line fails at once. Later matches get three more attempts each, and the fourth
        // call returns false.
        if (played_ == 0 || ++retries_ > kRetries) return false;
        connect_ = true;
        return true;
    }

    // The network callbacks only raise flags; leaving the result and connecting again happen here,
    // in the input phase of a later pass.
    void PollInput() override {
        if (menu_) {
            menu_ = false;
            engine::GameObject* menu = engine::GameObject::Find(kMenuButton);
            engine::Button* button = menu ? menu->GetComponent<engine::Button>() : nullptr;
            // Without the button there is no way back to the panel, so the whole run fails and
            // does not wait for a scene that will not come.
            if (!button) return Fail("match " + std::to_string(played_) + " ended without a result to leave");
            // Set before the click, so that SceneLoaded recognises the load even if the click
            // brings it about at once.
            sceneDue_ = true;
            button->onClick.Invoke();
        }
        if (!connect_) return;
        auto* panel = engine::FindObjectOfType<pinfolk::ConnectionPanel>();
        // With no panel found, connect_ stays set and the search is repeated on the next call.
        if (!panel) return;
        if (host_) {
            // The last match's socket may hold the port for a moment.
            panel->port = port_;
            panel->Host();
            // Only a running server clears the flag. Until then each call tries the port again,
            // and the 501st failed try gives up.
            if (engine::NetworkManager::Get().isServer())
                connect_ = false;
            else if (++hostTries_ > kHostTries)
                Fail("cannot host match " + std::to_string(played_ + 1));
        } else {
            panel->address = address_;
            panel->Join();
            // A join is asked for once, since its outcome arrives later through the disconnect
            // callback, which may call Retry to set the flag again.
            connect_ = false;
        }
    }
    void SceneLoaded() override {
        // Loads that no menu click announced, such as the very first scene, are ignored: main
        // starts that first connection itself.
        if (!sceneDue_) return;
        sceneDue_ = false;
        connect_ = true;
        // Both allowances start afresh for each match, so trouble in one does not use up the tries
        // of the next.
        retries_ = hostTries_ = 0;
        engine::ScriptedInput::Replay();
    }

  private:
    static constexpr const char* kMenuButton = "Back to menu button";
    static constexpr int kRetries = 3, kHostTries = 500;

    // Clearing both flags stops further clicks and connections in the frames that may still run
    // before the application quits.
    void Fail(const std::string& why) {
        engine::Log::Error("--matches: " + why);
        failed_ = true;
        menu_ = connect_ = false;
        engine::Application::Quit();
    }

    long long matches_, played_ = 0;
    bool host_;
    uint16_t port_;
    std::string address_;
    bool menu_ = false, sceneDue_ = false, connect_ = false, failed_ = false;
    int retries_ = 0, hostTries_ = 0;
};

} // namespace

// The command line is checked completely before the store is opened or the engine runs. Bad
// options exit with 2; after that the status is the one from Run or, if that is 0, 1 for a
// connection or rematch that failed.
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
    opts.Declare("matches", K::Int,
                 "with --headless and --host or --join (test runs): play N matches, each result leading back "
                 "to the connection panel to host or join again with the input script played afresh");
    engine::RunConfig config;
    config.title = "Pinfolk";
    std::string error;
    if (!opts.Parse(argc, argv) || !engine::ReadRunOptions(opts, config, error)) {
        // An empty error means that Parse itself failed and its text is in opts; otherwise
        // ReadRunOptions filled error.
        std::fprintf(stderr, "pinfolk: %s\nTry 'pinfolk --help'.\n",
                     error.empty() ? opts.error().c_str() : error.c_str());
        return 2;
    }
    std::string joinHost;
    uint16_t joinPort = 0;
    const long long hostPort = opts.Int("host", 0);
    // From here on the checks share one string and a later failure overwrites an earlier one, so a
    // single message is printed.
    if (opts.Has("host") && opts.Has("join")) error = "options '--host' and '--join' do not go together";
    if (opts.Has("host") && (hostPort < 1 || hostPort > 65535))
        error = "option '--host' needs a port from 1 to 65535, not " + std::to_string(hostPort);
    std::string joinError;
    // The colon is looked for before the parser is called, so an address without a port is refused
    // with the expected form in the message.
    if (opts.Has("join") && opts.String("join").find(':') == std::string::npos)
        error = "option '--join' needs ADDRESS:PORT, not '" + opts.String("join") + "'";
    else if (opts.Has("join") &&
             !engine::ParseHostAndPort(opts.String("join"), 0, joinHost, joinPort, joinError))
        error = "option '--join': " + joinError;
    // One match is the default. In that case the rematch system is never added, and the first call
    // of Next already says that there is no more to play.
    const long long matches = opts.Int("matches", 1);
    if (opts.Has("matches") && (matches < 1 || matches > 1'000'000))
        error = "option '--matches' needs a count from 1 to 1000000, not " + std::to_string(matches);
    else if (opts.Has("matches") && (!config.headless || !(opts.Has("host") || opts.Has("join"))))
        error = "option '--matches' needs '--headless' and '--host' or '--join'";
    if (!error.empty()) {
        std::fprintf(stderr, "pinfolk: %s\nTry 'pinfolk --help'.\n", error.c_str());
        return 2;
    }
    if (opts.Has("help")) {
        std::fputs(opts.Usage("pinfolk", "Pinfolk, a stick-figure battle game.").c_str(), stdout);
        return 0;
    }
    // The name and any chosen folder must be in place before DataDir::Get is asked for the store's
    // path below.
    engine::DataDir::SetApplicationName("pinfolk");
    if (opts.Has("data-dir")) engine::DataDir::Set(opts.String("data-dir"));
    // The handler is installed before Open, so notices raised while the store is being opened
    // reach the game too.
    engine::PlayerPrefs::SetNoticeHandler(
        [](std::string_view notice) { pinfolk::GameEvents::ShowStoreNotice(notice); });
    engine::PlayerPrefs::Open(engine::DataDir::Get() / engine::PlayerPrefs::kFileName);
    // Nothing is recorded before the stored consent allows it, not even the first scene's first event.
    pinfolk::Analytics::ApplyConsent(!pinfolk::StoredConsent::OptedOut());
    // Seeding comes before any content or scene exists, so what those draw from the stream depends
    // on the seed as well.
    engine::Random::InitState(static_cast<uint64_t>(opts.Int("seed", 1)));
    // Without a frame limit or an input script a headless run would have no set end, so it gets
    // 600 frames. This also holds for a headless --host or --join without a script.
    if (config.headless && config.frames < 0 && config.inputScript.empty()) config.frames = 600;

    const std::string scene = opts.String("scene");
    engine::Profiler::SetEnabled(opts.Has("profile"));
    const bool networked = opts.Has("host") || opts.Has("join");
    int netCode = 0;
    engine::NetworkManager& net = engine::NetworkManager::Get();
    // Built in every run because the callbacks below refer to it. The port cast loses nothing: a
    // given port was checked against 65535, and one not given is 0.
    Rematches rematches(matches, opts.Has("host"), static_cast<uint16_t>(hostPort),
                        joinHost + ":" + std::to_string(joinPort));
    // A headless client has nothing left to do once its connection ends (or its last match has).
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
        // The reason is compared as text, here and in the prefix test below, so these words must
        // stay equal to what the network code sends. The host's ending the game is the normal
        // finish and keeps the status at 0; other reasons set 1 unless a retry is granted.
        const bool ended = why == "the host ended the game";
        if (ended && rematches.Next()) return;
        if (why.starts_with("no host answered") && rematches.Retry()) return;
        if (!ended) netCode = 1;
        engine::Application::Quit();
    };
    // The host learns of a match's end through this callback instead, and takes the same decision:
    // another match, or quit.
    if (config.headless)
        pinfolk::GameManagerMultiplayer::onHostStopped = [&] {
            if (!rematches.Next()) engine::Application::Quit();
        };
    int code = engine::Run(config, [&] {
        if (!pinfolk::RegisterGameContent()) return false;
        engine::InstallNetworking();
        // The world gets a pointer to a local of main, so the system is removed again before main
        // returns.
        if (matches > 1) engine::World::Get().AddSystem(&rematches);
        // A scene named with --scene wins even in a networked run; otherwise a networked run opens
        // the two-player scene and a plain one the game's first.
        std::string first = !scene.empty() ? scene
                            : networked    ? pinfolk::kTwoPlayerScene
                                           : pinfolk::FirstScene();
        if (!engine::SceneManager::Has(first)) {
            std::fprintf(stderr, "pinfolk: there is no scene '%s'\n", engine::Log::Cut(first).c_str());
            return false;
        }
        // Loaded at once, so the scene is already there when the host or client starts just below.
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
    // The network is stopped while the callbacks and the rematch system still exist.
    net.Shutdown();
    if (matches > 1) engine::World::Get().RemoveSystem(&rematches);
    if (rematches.failed()) netCode = 1;
    engine::PlayerPrefs::Close();
    if (engine::Profiler::enabled()) std::fputs(engine::Profiler::Table().c_str(), stdout);
    // A failure of the run itself takes precedence over a network failure.
    return code != 0 ? code : netCode;
}
