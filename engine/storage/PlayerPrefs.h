#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Typed key-value store kept in one SQLite file, "prefs.sqlite3" in DataDir unless Open() names another.
// Every set is its own committed transaction before it returns, unless a Transaction is open: then the sets
// and deletes wait for the outermost one to end and reach the file together, or none of them does. A
// process killed at any moment leaves the last completed transaction readable. A write that fails (a full
// disk) stays in memory and is tried again with the next one. A file that is not a readable store is
// renamed to "<file>.corrupt-<UTC time>" with a warning, and the game goes on with defaults; a store that
// can be read but not written is read, and changes are kept for the run only.
// All of it is for the main thread. Values are cached in memory; reads never touch the file.
class PlayerPrefs {
  public:
    // A value keeps the type it was set with: reading it as another type gives the default, as a missing key.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Setting replaces the key's value and type. False when the value could not be stored (logged, or logged
    // once at Open for a store in memory only): it then still reads back for the rest of the run.
    // A NaN float is refused and not kept.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Tries again to store what an earlier write could not; true when nothing is left unstored.
    static bool Save();

    // Groups the writes made while it lives (and while nested ones live) into one transaction.
    class Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    enum class Access { ReadWrite, ReadOnly };

    // Opens (or creates) the store at path, closing any open one. Any operation before Open() opens
    // DataDir::Get() / kFileName. False when the file cannot be read at all: the store then lives in memory
    // only for this run (after a corrupt file is moved aside, the fresh store counts as usable).
    // ReadWrite falls back to reading a store it cannot write. ReadOnly changes no file: it never creates,
    // moves aside or writes one, and fails on a missing or damaged store.
    static bool Open(const std::filesystem::path& path, Access access = Access::ReadWrite);
    // Whether sets reach the open store's file.
    static bool Writable();
    // Why the last Open gave no writable file ("" when it did); Damaged(): the file is no readable store.
    static const std::string& Problem();
    static bool Damaged();
    // Called with a line for the player when the store opens read-only or unusable, and when saving starts
    // to fail (once, until a save succeeds again).
    using NoticeHandler = void (*)(std::string_view message);
    static void SetNoticeHandler(NoticeHandler handler);
    // Closes the file; the next operation opens the default one again.
    static void Close();

    static constexpr std::string_view kFileName = "prefs.sqlite3";
};

} // namespace engine
