/*
 * Exercises the preference store against real files: typed values, deletion, transactions, failing
 * saves, read-only use, damaged files, locks and a killed writer. The store is static, so a test
 * closes the open one before it reads or replaces the file by hand, and reopens it to learn what
 * really reached the disk. Several tests look from two sides: the getters show the values of this
 * run, while a separate SQLite connection or the raw bytes show what the file holds. Notices and
 * log lines are captured to check what the player or maintainer is told.
 */
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PlayerPrefs;

namespace {

// Gives a test an open store in a fresh temporary folder of its own, so no values or side files
// carry over from one test to another.
class PlayerPrefsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::path(testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / PlayerPrefs::kFileName;
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    void TearDown() override {
        // Closing comes before the folder is removed, so that no open connection is left on
        // deleted files. The data folder is reset because a test may have pointed it inside this
        // one.
        PlayerPrefs::Close();
        engine::DataDir::Set({});
        fs::remove_all(dir);
    }
    // Forces the next reads to come from the file instead of the values held for this run. The
    // ASSERT leaves just this helper when it fails; the calling test goes on.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    // Lists the damaged stores that Open renamed. The list is complete before it is returned, so a
    // caller may delete the files while looping over it.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    fs::path file;
};

// The notice handler is a plain function with no state of its own, so messages land in this shared
// list. A test clears it before counting.
std::vector<std::string> notices;
void RecordNotice(std::string_view message) {
    notices.emplace_back(message);
}

// Reads a key through a connection of its own, as another process would find the file.
std::string FileValue(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Stays "missing" when the file cannot be opened or has no row for the key, so a failed read
    // cannot pass for a stored value.
    std::string out = "missing";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then, and
    // closing null does nothing.
    sqlite3_close(db);
    return out;
}

// Files stop growing past their present size plus a little, as on a full disk.
class FullDisk {
  public:
    explicit FullDisk(const fs::path& dir) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Going past the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored the write fails with an error instead, which is what the store has to
        // cope with.
        std::signal(SIGXFSZ, SIG_IGN);
        rlim_t largest = 0;
        // The limit holds for any file the process writes, so it starts from the largest one
        // present. If that is 100 KiB, files may grow to 164 KiB.
        for (const auto& e : fs::directory_iterator(dir))
            largest = std::max<rlim_t>(largest, fs::file_size(e.path()));
        rlimit full = saved_;
        // Lowering just the soft limit lets an unprivileged process raise it again in End.
        full.rlim_cur = largest + 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() { End(); }
    // Restoring the same saved limits twice does no harm, so a test may call this early and leave
    // the destructor to repeat it.
    void End() { setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PlayerPrefsTest, ValueKeepsItsTypeAndSurvivesReopening) {
    struct Case {
        const char* name;
        std::string key;
        std::function<void(const std::string&)> set;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // The length is passed because the text holds a NUL, where a plain C string would end. The
    // quote and the SQL would break a statement put together from text instead of bound values.
    const std::string text("ü\0'; DROP TABLE prefs; --", 27);
    // The last three columns are what the int, float and string getters return. -7, -7.5 and
    // "none" are the defaults passed in, so they mark a getter that found no value of its own
    // type. Nothing is converted: the string "42" still reads as -7 through GetInt, and the int 42
    // as -7.5 through GetFloat.
    const Case cases[] = {
        {"never set", "k", [](auto&) {}, -7, -7.5f, "none"},
        {"int", "k", [](auto& k) { PlayerPrefs::SetInt(k, 42); }, 42, -7.5f, "none"},
        {"int zero", "k", [](auto& k) { PlayerPrefs::SetInt(k, 0); }, 0, -7.5f, "none"},
        {"int min", "k", [](auto& k) { PlayerPrefs::SetInt(k, std::numeric_limits<int>::min()); },
         std::numeric_limits<int>::min(), -7.5f, "none"},
        {"float", "k", [](auto& k) { PlayerPrefs::SetFloat(k, 0.1f); }, -7, 0.1f, "none"},
        {"float infinity", "k", [](auto& k) { PlayerPrefs::SetFloat(k, -INFINITY); }, -7, -INFINITY, "none"},
        {"string of digits", "k", [](auto& k) { PlayerPrefs::SetString(k, "42"); }, -7, -7.5f, "42"},
        {"empty string", "k", [](auto& k) { PlayerPrefs::SetString(k, ""); }, -7, -7.5f, ""},
        {"string with quote and NUL", "k", [&](auto& k) { PlayerPrefs::SetString(k, text); }, -7, -7.5f,
         text},
        {"key with quote and NUL", std::string("a'b\0c", 5), [](auto& k) { PlayerPrefs::SetInt(k, 3); }, 3,
         -7.5f, "none"},
        {"empty key", "", [](auto& k) { PlayerPrefs::SetFloat(k, 2.5f); }, -7, 2.5f, "none"},
        {"int replaced by string", "k",
         [](auto& k) {
             // The second write replaces the value together with its type, so the int getter falls
             // back to its default.
             PlayerPrefs::SetInt(k, 1);
             PlayerPrefs::SetString(k, "x");
         },
         -7, -7.5f, "x"},
        {"string replaced by float", "k",
         [](auto& k) {
             PlayerPrefs::SetString(k, "x");
             PlayerPrefs::SetFloat(k, 1.0f);
         },
         -7, 1.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Most cases share the key "k", so a value left by the case before would hide a failed
        // set.
        PlayerPrefs::DeleteAll();
        c.set(c.key);
        // The first pass reads in the run that wrote, the second reads what came back from the
        // file. The Reopen ending the second pass leaves the store open for the next case.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "same run" : "after reopening");
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.asInt);
            // Compared exactly, so 0.1f has to return as the same float, not a near one.
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -7.5f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.asString);
            // A stored zero or empty string counts as present; a key is absent just in the case
            // that sets nothing.
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string_view(c.name) != "never set");
            Reopen();
        }
    }
}

TEST_F(PlayerPrefsTest, DefaultsWithoutArguments) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllAreStored) {
    EXPECT_TRUE(PlayerPrefs::SetInt("A", 1));
    EXPECT_TRUE(PlayerPrefs::SetString("B", "b"));
    EXPECT_TRUE(PlayerPrefs::SetFloat("C", 3.0f));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("A"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(PlayerPrefs::DeleteKey("never there"));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_EQ(PlayerPrefs::GetInt("A", 9), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));
    EXPECT_TRUE(PlayerPrefs::HasKey("C"));

    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    EXPECT_FALSE(PlayerPrefs::HasKey("C"));
    // The store stays usable after being emptied, and a key deleted earlier can be set again.
    EXPECT_TRUE(PlayerPrefs::SetInt("A", 2));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
}

TEST_F(PlayerPrefsTest, TransactionStoresItsWritesTogether) {
    // These two are stored at once, outside a transaction, and give the file the known state 3 and
    // 0 to compare with later.
    PlayerPrefs::SetInt("LEVEL", 3);
    PlayerPrefs::SetInt("0_2COMPLETE", 0);
    {
        PlayerPrefs::Transaction victory;
        // True here means the change was accepted; the file still holds 3 until the outer
        // transaction ends.
        EXPECT_TRUE(PlayerPrefs::SetInt("LEVEL", 4));
        {
            PlayerPrefs::Transaction nested;
            EXPECT_TRUE(PlayerPrefs::SetInt("0_2COMPLETE", 1));
            EXPECT_TRUE(PlayerPrefs::DeleteKey("gone"));
        }
        // FileValue has a connection of its own, so it sees committed data and not the pending
        // writes.
        EXPECT_EQ(FileValue(file, "0_2COMPLETE"), "0") << "a nested transaction waits for the outer one";
        EXPECT_EQ(FileValue(file, "LEVEL"), "3");
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 4) << "reads see the change at once";
    }
    // The outer transaction stores its writes when it goes out of scope, so both new values show
    // up together here.
    EXPECT_EQ(FileValue(file, "LEVEL"), "4");
    EXPECT_EQ(FileValue(file, "0_2COMPLETE"), "1");
}

// A full disk: the notice comes once, the file keeps its last whole state, the run keeps its values, and the
// next save after space returns stores everything that waited.
TEST_F(PlayerPrefsTest, FailedSaveIsToldOnceAndTriedAgainAtTheNextSave) {
    notices.clear();
    PlayerPrefs::SetNoticeHandler(&RecordNotice);
    PlayerPrefs::SetInt("LEVEL", 3);
    PlayerPrefs::SetInt("0_2COMPLETE", 0);
    // 2 << 20 is 2 MiB, far more than the 64 KiB of room that FullDisk leaves, so this value
    // cannot be stored.
    const std::string big(2 << 20, 'x');
    {
        // Made after the first two values are stored, so the limit is measured from files that
        // already hold them.
        FullDisk full(dir);
        {
            // Declared before the transaction and therefore destroyed after it: the failing commit
            // happens in the transaction's destructor, while the log is still being captured.
            LogCapture log;
            PlayerPrefs::Transaction victory;
            PlayerPrefs::SetInt("LEVEL", 4);
            // The oversized value sits between two small ones, so a store that kept part of the
            // transaction would show up as a new LEVEL or a new 0_2COMPLETE in the file.
            PlayerPrefs::SetString("replay", big);
            PlayerPrefs::SetInt("0_2COMPLETE", 1);
        }
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_EQ(FileValue(file, "LEVEL"), "3") << "a failed transaction stores none of its writes";
        EXPECT_EQ(FileValue(file, "0_2COMPLETE"), "0");
        // Even a small value is not stored while the large one waits. It joins the waiting writes,
        // and is read back as 2 after the reopening.
        EXPECT_FALSE(PlayerPrefs::SetInt("PLAYER_COLOR", 2));
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(notices.size(), 1u) << "told once, not at every failing save";
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 4);
        // Lifting the limit stands for space coming back. The Save that follows has no new value
        // to write, so its success comes from the writes that waited.
        full.End();
        EXPECT_TRUE(PlayerPrefs::Save());
    }
    EXPECT_EQ(notices.size(), 1u);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("0_2COMPLETE"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COLOR"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("replay").size(), big.size());
    // The handler is not reset by TearDown, so it is taken back here.
    PlayerPrefs::SetNoticeHandler(nullptr);
}

// The game opens a store in a folder it may not write: it plays with what is stored and says that changes
// will not be kept; the tool's read-only open does the same to any store and leaves every file as it was.
TEST_F(PlayerPrefsTest, StoreThatCannotBeWrittenIsReadAndLeftAlone) {
    // In this style the child starts the test binary anew and runs this test from the top as far
    // as the EXPECT_EXIT. It therefore has its own folder from SetUp, with LEVEL 7 stored in it as
    // here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PlayerPrefs::SetInt("LEVEL", 7);
    PlayerPrefs::SetString("name", "kept");
    PlayerPrefs::Close();
    // Read after Close, so whatever the store writes while closing is not counted as a change.
    const std::string bytes = ReadBytes(file);
    // Comparing the names as well as the bytes catches side files that an open might leave. They
    // are sorted because directory iteration has no fixed order.
    const auto listing = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    for (auto access : {PlayerPrefs::Access::ReadWrite, PlayerPrefs::Access::ReadOnly}) {
        SCOPED_TRACE(access == PlayerPrefs::Access::ReadOnly ? "read-only open" : "read-only folder");
        if (access == PlayerPrefs::Access::ReadOnly) {
            ASSERT_TRUE(PlayerPrefs::Open(file, access));
        } else {
            // Permissions bind everyone but root: a root run checks as nobody, in a child of its own.
            EXPECT_EXIT(
                {
                    if (geteuid() == 0) {
                        // The order matters: chown needs root, and setgid must come before setuid,
                        // after which the group can no longer be changed. Exit code 3 tells a
                        // failed switch of user from 1, a failed check.
                        const passwd* nobody = getpwnam("nobody");
                        if (!nobody || chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
                            setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                            _exit(3);
                    }
                    chmod(dir.c_str(), 0555);
                    notices.clear();
                    PlayerPrefs::SetNoticeHandler(&RecordNotice);
                    const bool opened = PlayerPrefs::Open(file);
                    const bool ok = opened && !PlayerPrefs::Writable() && PlayerPrefs::GetInt("LEVEL") == 7 &&
                                    !PlayerPrefs::SetInt("LEVEL", 8) && PlayerPrefs::GetInt("LEVEL") == 8 &&
                                    notices.size() == 1 &&
                                    notices[0].find("changes will not be kept") != std::string::npos;
                    PlayerPrefs::Close();
                    std::fprintf(stderr, "opened %d notices %zu\n", opened, notices.size());
                    _exit(ok ? 0 : 1);
                },
                testing::ExitedWithCode(0), "");
            // The folder has to be writable for the steps below and for TearDown, which removes
            // it.
            chmod(dir.c_str(), 0700);
            continue;
        }
        EXPECT_FALSE(PlayerPrefs::Writable());
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 7);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "kept");
        EXPECT_FALSE(PlayerPrefs::SetInt("LEVEL", 9));
        PlayerPrefs::Close();
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(listing(), before);

    // Damaged: the read-only open says so, and neither moves nor mends the file.
    WriteBytes(file, "not a store at all, just some bytes that are long enough to be read as a header");
    EXPECT_FALSE(PlayerPrefs::Open(file, PlayerPrefs::Access::ReadOnly));
    // Tells a damaged file apart from the other reasons for which Open returns false.
    EXPECT_TRUE(PlayerPrefs::Damaged());
    PlayerPrefs::Close();
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(ReadBytes(file).substr(0, 10), "not a stor");
    EXPECT_EQ(listing(), before);
}

TEST_F(PlayerPrefsTest, NanIsRefusedAndKeepsThePreviousValue) {
    PlayerPrefs::SetFloat("volume", 0.5f);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::SetFloat("volume", std::nanf("")));
    EXPECT_TRUE(log.Contains("\"volume\""));
    // After reopening, the old value must come from the file, so the refused NaN has neither
    // replaced nor removed it.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

TEST_F(PlayerPrefsTest, OpensLazilyInTheDataDirectory) {
    // Closes the fixture's store, so the SetInt below has to open one by itself.
    PlayerPrefs::Close();
    engine::DataDir::Set(dir / "data");
    EXPECT_TRUE(PlayerPrefs::SetInt("LEVEL", 4));
    // The "data" folder did not exist before; the first write made both the folder and the file.
    EXPECT_TRUE(fs::exists(dir / "data" / PlayerPrefs::kFileName));
    PlayerPrefs::Close();
    // A read opens the store as well. The default 1 differs from the stored 4, so a store that
    // failed to open would be noticed.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 1), 4);
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndTheGameStartsWithDefaults) {
    // A store big enough to span many pages, so that cutting it loses pages rather than the header.
    for (int i = 0; i < 300; ++i)
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'x'));
    PlayerPrefs::Close();
    const std::string good = ReadBytes(file);
    // With more than 8192 bytes, the half kept below is over 4096: SQLite's 100-byte header
    // survives and later pages are lost. The 60-byte case cuts into the header itself.
    ASSERT_GT(good.size(), 8192u);

    sqlite3* foreign = nullptr;
    const fs::path foreignFile = dir / "other.db";
    ASSERT_EQ(sqlite3_open(foreignFile.c_str(), &foreign), SQLITE_OK);
    // A valid database with a table of the same name. If it were taken for a store, LEVEL would
    // read 9 instead of the default 1 expected below.
    ASSERT_EQ(sqlite3_exec(foreign,
                           "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('LEVEL', 9)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(foreign);

    // Computed bytes rather than random ones keep the case the same in every run: 7, 138, then 269
    // cut to 13, and so on.
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(i * 131 + 7);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage bytes", garbage},
        {"cut inside the header", good.substr(0, 60)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"another program's database", ReadBytes(foreignFile)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case moved aside, so the single file counted below belongs to
        // this case.
        for (const auto& p : MovedAside())
            fs::remove(p);
        WriteBytes(file, c.bytes);
        {
            LogCapture log;
            // Open succeeds although the file was unusable: it was renamed and a new, empty store
            // took its place.
            EXPECT_TRUE(PlayerPrefs::Open(file));
            EXPECT_TRUE(log.Contains("Stored prefs " + file.string() + " are not a readable store"));
            EXPECT_TRUE(log.Contains("moved aside"));
        }
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 1), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
        const auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file keeps its exact bytes under the new name, so nothing in it is lost.
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);

        EXPECT_TRUE(PlayerPrefs::SetInt("LEVEL", 2));
        // A second open has to be quiet, which shows that the replacement is a proper store and is
        // not moved aside in turn.
        LogCapture log;
        Reopen();
        EXPECT_FALSE(log.Contains("moved aside"));
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 1), 2);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, FileThatCannotBeOpenedIsLeftAloneAndTheRunKeepsValuesInMemory) {
    PlayerPrefs::Close();
    const fs::path blocked = dir / "blocked";
    // A directory at the store's path cannot be opened as a database file, whoever runs the test.
    fs::create_directory(blocked);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(blocked));
    EXPECT_TRUE(log.Contains("Stored prefs " + blocked.string() + " cannot be used"));
    // False says the value was not stored, yet the next line reads it back from memory.
    EXPECT_FALSE(PlayerPrefs::SetInt("LEVEL", 3));
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 3);
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(PlayerPrefsTest, StoreLockedByAnotherProcessIsNotTakenForCorrupt) {
    PlayerPrefs::SetInt("LEVEL", 5);
    PlayerPrefs::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A second connection plays the other process. It holds the lock through an open transaction
    // whose value 6 is never committed.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 6",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(file));
    EXPECT_FALSE(log.Contains("moved aside"));
    EXPECT_TRUE(MovedAside().empty());
    // With the lock released by the rollback, the same file opens normally and still holds 5.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 5);
}

// The child counts up, one set at a time, and reports each completed set through a pipe; the parent kills it
// at an arbitrary moment. The store must open clean and hold the last reported value or the next one (a set
// that completed just before the report could be sent).
TEST_F(PlayerPrefsTest, KilledWriterLeavesTheLastCompletedWrite) {
    // An SQLite connection must not be carried across a fork, so the store is closed first and
    // parent and child open their own.
    PlayerPrefs::Close();
    // Carries the stored count into the next round. If the first round ends at 41, the second
    // kills the child once it reports 214 or more.
    int expected = 0;
    for (int killAfter : {40, 173, 311}) {
        SCOPED_TRACE(killAfter);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            engine::Log::SetQuiet(true);
            if (!PlayerPrefs::Open(file)) _exit(2);
            // Goes on from the stored value and never ends by itself. The child leaves through
            // _exit or the kill, so it does not run the fixture's TearDown, which would delete the
            // folder under the parent.
            for (int i = PlayerPrefs::GetInt("counter") + 1;; ++i) {
                if (!PlayerPrefs::SetInt("counter", i) ||
                    !PlayerPrefs::SetString("counter text", std::to_string(i)))
                    _exit(3);
                // A write this small to a pipe is not split, so the parent reads whole numbers.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // Without this the parent would itself hold a write end open, and the read loop would
        // never see the end of the pipe after the child dies.
        close(fds[1]);
        int reported = expected;
        int value = 0;
        bool killed = false;
        // Keeps reading after the kill, because reports sent before it may still be in the pipe
        // and the last one sets the lower bound.
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            reported = value;
            if (!killed && reported >= expected + killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // Codes 2, 3 and 4 mean the child gave up by itself on opening, storing or reporting, so
        // the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended early, status " << status;

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_FALSE(log.Contains("moved aside"));
        const int stored = PlayerPrefs::GetInt("counter");
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        const std::string text = PlayerPrefs::GetString("counter text");
        // The text is set after the counter, in a write of its own, so a kill between the two
        // leaves, for example, counter 41 with text "40".
        EXPECT_TRUE(text == std::to_string(stored) || text == std::to_string(stored - 1)) << text;
        PlayerPrefs::Close();
        expected = stored;
    }
}

} // namespace
