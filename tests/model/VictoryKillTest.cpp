#include "model/GameModel.h"
#include "model/LocationInfo.h"

#include "StoreFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace pinfolk {
namespace {

using engine::PlayerPrefs;

constexpr int kOldKeys = 40;
constexpr int kKills = 120;

LocationInfo Location(int n) {
    return LocationInfo("9_" + std::to_string(n), 0, 0, 0, 0, "test location", 2, false);
}

// The child wins one battle after another, each stored as the game stores a victory, and reports every
// victory stored; the parent kills it at moments spread over its writes (after 0 to 2 reported victories,
// then 0 to 3 ms on). After every kill the store must open whole, keep every old key, and hold each victory
// all or nothing: the level counts exactly the locations completed, and those are the first ones in order.
TEST(VictoryKillTest, KilledRunKeepsEachVictoryWholeAndEveryOldKey) {
    engine::Log::SetQuiet(true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pinfolk-victory-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / PlayerPrefs::kFileName;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    GameModel::SetLevel(1);
    for (int i = 0; i < kOldKeys; ++i)
        PlayerPrefs::SetString("OLD" + std::to_string(i), "value " + std::to_string(i));
    PlayerPrefs::Close();

    int storedVictories = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            if (!PlayerPrefs::Open(file)) _exit(2);
            for (int level = GameModel::Level();; ++level) {
                const LocationInfo location = Location(level - 1);
                GameModel::StoreVictory(level + 1, &location, false);
                if (write(fds[1], &level, sizeof level) != sizeof level) _exit(4);
            }
        }
        close(fds[1]);
        const int waitVictories = round % 3;
        const auto delay = std::chrono::microseconds((round * 251) % 3000);
        int reports = 0, value = 0;
        while (reports < waitVictories && read(fds[0], &value, sizeof value) == sizeof value)
            ++reports;
        const auto until = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(child, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) {
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended early, status " << status;

        engine::LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(file));
        ASSERT_FALSE(log.Contains("moved aside")) << "the store was damaged";
        for (int i = 0; i < kOldKeys; ++i)
            ASSERT_EQ(PlayerPrefs::GetString("OLD" + std::to_string(i)), "value " + std::to_string(i));
        const int level = GameModel::Level();
        ASSERT_GE(level - 1, storedVictories) << "a stored victory was lost";
        storedVictories = level - 1;
        for (int n = 0; n < storedVictories; ++n)
            ASSERT_TRUE(Location(n).IsComplete()) << "level raised, location " << n << " not completed";
        ASSERT_FALSE(Location(storedVictories).IsComplete()) << "location completed, level not raised";
        PlayerPrefs::Close();
    }
    EXPECT_GT(storedVictories, 0);
    std::filesystem::remove_all(dir);
    engine::Log::SetQuiet(false);
}

} // namespace
} // namespace pinfolk
