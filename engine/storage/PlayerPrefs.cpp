/*
 * Keeps typed key-value prefs in memory and mirrors them to a SQLite file. The first access opens
 * the store through Ready, which loads every row into Store::values; reads are then answered from
 * there alone. A write changes values, notes the key in unsaved and calls Flush, which stores all
 * noted keys in one SQL transaction, at once or when the outermost Transaction ends. If the file
 * cannot be used, the same calls go on working in memory and the setters return false. All state
 * is one unlocked static Store, so calls must not overlap between threads.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>
#include <variant>

namespace engine {
namespace {

// Marks the file as ours in the SQLite header, so that another program's database is not taken for a store.
constexpr int kApplicationId = 0x50464b31;
// Must match the file's user_version exactly: TryOpen takes any other number for a foreign file,
// and Open then moves that file aside. Raising it without a migration would set every player's
// progress aside.
constexpr int kSchemaVersion = 1;

using Value = std::variant<int, float, std::string>;

// is_transparent, together with std::equal_to<>, lets values be searched by string_view without
// building a std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The v2 close also accepts a connection that still has statements open, and frees it once they
// are finalised.
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Closed makes the next access open the default file. File is the only state in which changes are
// stored; in ReadOnly and MemoryOnly they last until Close, and the two differ in whether the
// values were loaded from a file.
enum class State { Closed, File, ReadOnly, MemoryOnly };

struct Store {
    State state = State::Closed;
    std::filesystem::path path;
    Db db; // declared before the statements, so that they are finalised first
    Stmt upsert;
    Stmt remove;
    Stmt removeAll;
    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values;
    // Keys changed in memory and not yet in the file (a deleted key is absent from values).
    std::set<std::string, std::less<>> unsaved;
    // DeleteAll was called and the file's rows are still to be removed; keys in unsaved were
    // changed after that.
    bool clearAll = false;
    int transactionDepth = 0;
    // Saving has failed since the last save that succeeded; the player has been told.
    bool failing = false;
    std::string problem;
    bool damaged = false;
    PlayerPrefs::NoticeHandler notice = nullptr;

    void Disconnect() {
        upsert.reset();
        remove.reset();
        removeAll.reset();
        db.reset();
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

enum class OpenResult { Ok, NotAStore, Failed };

// What an error code says about the file: damaged or foreign (move it aside), or merely unusable now
// (busy, no permission, disk error: leave it alone).
OpenResult Classify(int rc) {
    // The low byte is the primary code and the higher bits give detail: 779 (a corrupt index) &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::NotAStore : OpenResult::Failed;
}

Stmt Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return Stmt(st);
}

// Runs a statement that yields one value in its first row.
int QueryInt(sqlite3* db, const char* sql, int& out) {
    int rc = SQLITE_OK;
    Stmt st = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.get());
    // No row at all, where one value is certain in a sound file, counts as corruption.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int(st.get(), 0);
    return SQLITE_OK;
}

std::string QuotedKey(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// Takes one row of key and value into memory; the SQLite storage class decides the type. A value
// that fits none of the three types is left out of values, but its row stays in the file until the
// key is written or deleted.
void LoadRow(Store& s, sqlite3_stmt* st) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text is fetched before its byte count, as fetching may convert the value and change the
    // count. Using the count keeps any zero bytes inside the key.
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        // SQLite integers have 64 bits: 3000000000 would not fit an int, so it is reported below
        // rather than cut short.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            s.values.emplace(std::move(key), static_cast<int>(v));
            return;
        }
        break;
    }
    case SQLITE_FLOAT:
        s.values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(st, 1)));
        return;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        s.values.emplace(std::move(key),
                         std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1))));
        return;
    }
    default:
        break;
    }
    Log::Warning("Stored prefs " + s.path.string() + ": key " + QuotedKey(key) +
                 " holds no int, float or string value; it reads as missing");
}

// A file: URI naming the path, for opening it read-only.
std::string FileUri(const std::filesystem::path& path, bool immutable) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Everything else is written as its hex code. A '?' (0x3F) becomes %3F; left as it is,
            // it would end the path and begin the URI's options.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    // Without a journal beside it the file holds everything, and immutable reading needs no file of its own.
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Connects to s.path, checks that the file is a sound store of ours, creates the table in an empty
// one, and loads the values. It leaves s.state alone; Open sets that from the result. On failure
// s.db may still hold a connection, so the caller has to call Disconnect before it moves the file.
OpenResult TryOpen(Store& s, std::string& reason, bool readOnly) {
    sqlite3* raw = nullptr;
    int rc = SQLITE_OK;
    if (readOnly) {
        std::error_code ec;
        const bool journal = std::filesystem::exists(s.path.string() + "-wal", ec);
        rc = sqlite3_open_v2(FileUri(s.path, !journal).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    } else {
        rc = sqlite3_open_v2(s.path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    // Taken over even when opening failed: SQLite usually hands back a handle then too, which
    // carries the error text and has to be closed.
    s.db.reset(raw);
    sqlite3* db = s.db.get();
    auto fail = [&](int code, std::string what) {
        reason = std::move(what);
        if (db) reason += std::string(": ") + sqlite3_errmsg(db);
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    // SQLite quietly opens a write-protected file read-only and reports success, so this has to be
    // asked separately.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file cannot be written";
        return OpenResult::Failed;
    }
    // Another running copy of the game may hold the lock for the moment of its own write.
    sqlite3_busy_timeout(db, 1000);

    {
        // A sound database answers with the single row "ok"; otherwise the first row describes the
        // damage.
        Stmt check = Prepare(db, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return fail(rc, "unreadable");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, "unreadable");
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            reason = std::string("damaged: ") + (verdict ? verdict : "no verdict");
            return OpenResult::NotAStore;
        }
    }

    int appId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return fail(rc, "unreadable header");

    // No id, no version and no tables mean a new or empty file. Tables without our id fall through
    // to the next case and are not touched.
    if (appId == 0 && version == 0 && objects == 0 && readOnly) {
        // An empty file holds no values; there is nothing to load.
        return OpenResult::Ok;
    } else if (appId == 0 && version == 0 && objects == 0) {
        // One transaction, so a kill midway leaves an empty file and not a table without its id.
        // IF NOT EXISTS covers another copy of the game creating the store between the check and
        // the lock. The value column has no type, so SQLite keeps ints, floats and text as they
        // were bound.
        const std::string create =
            std::string("BEGIN IMMEDIATE;") +
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);" +
            "PRAGMA application_id = " + std::to_string(kApplicationId) + ";" +
            "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";" + "COMMIT;";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            OpenResult r = fail(rc, "cannot create the store");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    } else if (appId != kApplicationId) {
        reason = "not a prefs store (another program's database)";
        return OpenResult::NotAStore;
    } else if (version != kSchemaVersion) {
        reason = "unknown store version " + std::to_string(version);
        return OpenResult::NotAStore;
    }

    // Prepared before the journal mode is changed, so that a file with the wrong tables is
    // recognised before anything is written to it.
    Stmt load = Prepare(db, "SELECT key, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        OpenResult r = fail(rc, "wrong layout");
        // A missing table or column gives the general SQLITE_ERROR, which Classify takes for a
        // passing failure; here it means that the layout is not ours.
        return r == OpenResult::Failed && (rc & 0xff) == SQLITE_ERROR ? OpenResult::NotAStore : r;
    }

    // WAL with a synced commit: a completed set survives a kill, and a power cut as well.
    if (!readOnly &&
        ((rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
         (rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK))
        return fail(rc, "cannot set the journal");

    while ((rc = sqlite3_step(load.get())) == SQLITE_ROW)
        LoadRow(s, load.get());
    if (rc != SQLITE_DONE) {
        // Drops the rows read so far, so that half a store is not taken for the whole one.
        s.values.clear();
        return fail(rc, "unreadable rows");
    }

    if (readOnly) return OpenResult::Ok;
    s.upsert = Prepare(db,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       rc);
    if (rc == SQLITE_OK) s.remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1", rc);
    if (rc == SQLITE_OK) s.removeAll = Prepare(db, "DELETE FROM prefs", rc);
    if (rc != SQLITE_OK) {
        s.values.clear();
        return fail(rc, "cannot prepare statements");
    }
    return OpenResult::Ok;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Renames the file and its journal out of the way; a stale journal left beside a fresh file would be
// replayed into it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::error_code& ec) {
    const std::filesystem::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
    aside = base;
    // Finds a free name, so that an earlier set-aside file of the same second is not overwritten:
    // the plain name first, then "-2", "-3" and so on.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(base, "-" + std::to_string(n));
    std::filesystem::rename(file, aside, ec);
    // If the main file stays, its journals stay with it, since they may hold commits the main file
    // lacks.
    if (ec) return false;
    for (std::string_view side : {"-wal", "-journal"}) {
        std::error_code sideEc;
        if (std::filesystem::exists(WithSuffix(file, side), sideEc))
            std::filesystem::rename(WithSuffix(file, side), WithSuffix(aside, side), sideEc);
    }
    std::error_code shmEc;
    // The -shm file is only an index of the WAL, which SQLite rebuilds, so it is removed and not
    // kept.
    std::filesystem::remove(WithSuffix(file, "-shm"), shmEc);
    return true;
}

// Opens the default store at the first use. A failed open ends in MemoryOnly, not Closed, so it is
// not tried again at every access.
Store& Ready() {
    Store& s = TheStore();
    if (s.state == State::Closed) PlayerPrefs::Open(DataDir::Get() / PlayerPrefs::kFileName);
    return s;
}

template <class T> T Read(std::string_view key, T defaultValue) {
    Store& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // Types are not converted: after SetInt of 3, GetFloat with a default of 1.5 returns 1.5.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
}

int BindValue(sqlite3_stmt* st, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return sqlite3_bind_int(st, 2, *i);
    if (const float* f = std::get_if<float>(&v)) return sqlite3_bind_double(st, 2, *f);
    const auto& str = std::get<std::string>(v);
    // SQLITE_STATIC makes SQLite read the string in place, so the value must stay unchanged until
    // Step clears the bindings.
    return sqlite3_bind_text64(st, 2, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Notify(const Store& s, std::string_view message) {
    if (s.notice) s.notice(message);
}

// Steps a prepared write inside the open transaction.
int Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    // The statements are reused, so each is rewound and emptied here, after a failure as well.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Brings one row in line with memory: a key found in values is upserted, an absent one is deleted.
// Only the latest value counts, however often the key changed since the last save.
int StoreKey(Store& s, const std::string& key) {
    auto it = s.values.find(key);
    sqlite3_stmt* st = it == s.values.end() ? s.remove.get() : s.upsert.get();
    int rc = sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && it != s.values.end()) rc = BindValue(st, it->second);
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(st);
        return rc;
    }
    return Step(st);
}

// Writes every unsaved change in one transaction. On failure the file keeps its last committed state and
// the changes stay unsaved, to be tried again with the next write.
bool Flush(Store& s) {
    if (s.state != State::File) return false;
    if (s.unsaved.empty() && !s.clearAll) return true;
    sqlite3* db = s.db.get();
    // Takes the write lock at the start, so a store busy in another process fails here, after the
    // busy timeout, and not halfway through the writes.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::string failedKey;
    // The rows go first, then the keys set since: after DeleteAll and SetInt("a", 1) in one
    // transaction, the file holds just "a".
    if (rc == SQLITE_OK && s.clearAll) rc = Step(s.removeAll.get());
    for (auto it = s.unsaved.begin(); rc == SQLITE_OK && it != s.unsaved.end(); ++it)
        if ((rc = StoreKey(s, *it)) != SQLITE_OK) failedKey = *it;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Copied before the rollback, whose own result would replace the message.
        std::string what = sqlite3_errmsg(db);
        // Some errors make SQLite roll back by itself, and a failed BEGIN opens nothing;
        // autocommit is off only while a transaction is still open.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Stored prefs " + s.path.string() + ": saving " + std::to_string(s.unsaved.size()) +
                   " changed keys failed" + (failedKey.empty() ? "" : " at key " + QuotedKey(failedKey)) +
                   ": " + what + "; they are kept for this run and saved with the next change");
        // The player is told once per run of failures; the log gets a line for each.
        if (!s.failing) {
            s.failing = true;
            Notify(s, "Your progress could not be saved. The game will try again at the next save.");
        }
        return false;
    }
    s.unsaved.clear();
    s.clearAll = false;
    if (s.failing) {
        s.failing = false;
        Log::Info("Stored prefs " + s.path.string() + ": saved again");
    }
    return true;
}

// Inside a Transaction, true means that the change was noted, not that it is stored.
bool Changed(Store& s, std::string key) {
    if (s.state != State::File) return false;
    s.unsaved.insert(std::move(key));
    return s.transactionDepth > 0 || Flush(s);
}

bool Write(std::string_view key, Value v) {
    Store& s = Ready();
    if (auto it = s.values.find(key); it != s.values.end())
        it->second = std::move(v);
    else
        s.values.emplace(std::string(key), std::move(v));
    // Memory already holds the new value here, so a getter returns it even when this gives false.
    return Changed(s, std::string(key));
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Read<int>(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Write(key, value);
}
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    // SQLite keeps NaN as NULL, which is no value at all.
    if (std::isnan(value)) {
        Log::Error("Stored prefs: key " + QuotedKey(key) + " not set: a float value is NaN");
        // Refused before memory is touched, so the key keeps its earlier value.
        return false;
    }
    return Write(key, value);
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = Ready();
    return s.values.find(key) != s.values.end();
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = Ready();
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    // Noted even when the key was not in memory: the file may hold a row that LoadRow skipped, and
    // this removes it.
    return Changed(s, std::string(key));
}

bool PlayerPrefs::DeleteAll() {
    Store& s = Ready();
    s.values.clear();
    if (s.state != State::File) return false;
    // Earlier single changes no longer matter, since clearing the table covers them.
    s.unsaved.clear();
    s.clearAll = true;
    return s.transactionDepth > 0 || Flush(s);
}

bool PlayerPrefs::Save() {
    Store& s = Ready();
    return s.transactionDepth > 0 || Flush(s);
}

PlayerPrefs::Transaction::Transaction() {
    ++Ready().transactionDepth;
}

PlayerPrefs::Transaction::~Transaction() {
    Store& s = TheStore();
    // Only the outermost of nested transactions saves: with two open, the inner one takes the
    // depth from 2 to 1 and writes nothing. A failed save cannot be returned from here; its keys
    // stay in unsaved.
    if (--s.transactionDepth == 0) Flush(s);
}

// Replaces whatever store was open. A damaged or foreign file is moved aside for a fresh one, an
// unwritable one is tried again read-only, and what then still fails leaves an empty store in
// memory. True means that values could be read, not that changes will be kept; Writable tells
// that.
bool PlayerPrefs::Open(const std::filesystem::path& path, Access access) {
    assert(!path.empty() && "PlayerPrefs::Open needs a file path");
    Close();
    Store& s = TheStore();
    s.path = path;
    s.problem.clear();
    s.damaged = false;
    std::error_code ec;
    const bool readOnly = access == Access::ReadOnly;
    if (!readOnly && path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    std::string reason;
    OpenResult result = TryOpen(s, reason, readOnly);
    if (result == OpenResult::NotAStore && readOnly) {
        // A read-only open must not change the disk, so the file is reported as damaged and left
        // where it is.
        s.damaged = true;
        result = OpenResult::Failed;
    } else if (result == OpenResult::NotAStore) {
        // The connection is closed before its files are renamed, so that SQLite does not go on
        // using them under the new names.
        s.Disconnect();
        s.values.clear();
        std::filesystem::path aside;
        if (MoveAside(path, aside, ec)) {
            Log::Warning("Stored prefs " + path.string() + " are not a readable store (" + reason +
                         "); moved aside to " + aside.string() + ", starting with defaults");
            // The path is free now, so this creates an empty store. A second NotAStore counts as
            // Failed, which rules out moving files in a loop.
            result = TryOpen(s, reason, false) == OpenResult::Ok ? OpenResult::Ok : OpenResult::Failed;
        } else {
            reason += "; cannot move it aside: " + ec.message();
            s.damaged = true;
            result = OpenResult::Failed;
        }
    } else if (result == OpenResult::Failed && !readOnly) {
        // A store that cannot be written (a read-only folder or file) still holds the player's progress.
        s.Disconnect();
        s.values.clear();
        std::string readReason;
        if (TryOpen(s, readReason, true) == OpenResult::Ok) {
            s.problem = reason;
            // The state is set before Notify, so a handler that reads prefs finds an open store
            // and does not start another Open.
            s.state = State::ReadOnly;
            Log::Warning("Stored prefs " + path.string() + " can be read but not written (" + reason +
                         "); changes will not be kept");
            Notify(s, "Your progress can be read but not saved here: changes will not be kept.");
            return true;
        }
    }
    if (result == OpenResult::Ok && readOnly) {
        s.state = State::ReadOnly;
        s.problem = "opened read-only";
        return true;
    }
    if (result != OpenResult::Ok) {
        s.Disconnect();
        s.values.clear();
        s.state = State::MemoryOnly;
        s.problem = reason;
        Log::Error("Stored prefs " + path.string() + " cannot be used (" + reason +
                   "); changes are kept for this run only");
        if (!readOnly) Notify(s, "Your progress cannot be stored: changes will not be kept.");
        return false;
    }
    s.state = State::File;
    return true;
}

bool PlayerPrefs::Writable() {
    return Ready().state == State::File;
}

const std::string& PlayerPrefs::Problem() {
    // Asks TheStore and not Ready, so a query does not open the store; before the first open the
    // text is empty.
    return TheStore().problem;
}

bool PlayerPrefs::Damaged() {
    return TheStore().damaged;
}

void PlayerPrefs::SetNoticeHandler(NoticeHandler handler) {
    // Does not open the store either, so a handler set before the first access also hears of
    // trouble in that open.
    TheStore().notice = handler;
}

void PlayerPrefs::Close() {
    Store& s = TheStore();
    // A last try for changes an earlier save could not store.
    if (s.state == State::File && s.transactionDepth == 0) Flush(s);
    // Problem and Damaged are left as they are and can still be read after closing; the next Open
    // resets them.
    s.Disconnect();
    s.values.clear();
    s.unsaved.clear();
    s.clearAll = false;
    s.failing = false;
    s.state = State::Closed;
}

} // namespace engine
