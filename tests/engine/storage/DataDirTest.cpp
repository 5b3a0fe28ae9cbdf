/*
 * Checks which data folder the environment leads to, and that asking for the folder creates it on
 * disk. The application name and the chosen folder are static state shared by both tests, so each
 * test sets what it relies on, while a scoped guard puts changed environment variables back.
 */
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::DataDir;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied, because the setenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, DefaultFollowsXdgDataHomeThenHome) {
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/xdg/data/pinfolk"},
        {nullptr, "/home/tester/.local/share/pinfolk"},
        {"", "/home/tester/.local/share/pinfolk"},
        {"relative/data", "/home/tester/.local/share/pinfolk"},
    };
    DataDir::SetApplicationName("pinfolk");
    EnvVar home("HOME", "/home/tester");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Made inside the loop, so one case's value is undone before the next is set.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataDir::Default(), fs::path(c.expected));
    }
}

TEST(DataDirTest, GetCreatesTheDefaultOrTheChosenFolder) {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, which then holds the real
    // path.
    std::string tmpl = (fs::path(testing::TempDir()) / "datadir-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    {
        EnvVar xdg("XDG_DATA_HOME", tmpl.c_str());
        DataDir::SetApplicationName("pinfolk");
        // An empty path drops a chosen folder, so Get falls back to the default.
        DataDir::Set({});
        EXPECT_EQ(DataDir::Get(), fs::path(tmpl) / "pinfolk");
        EXPECT_TRUE(fs::is_directory(fs::path(tmpl) / "pinfolk"));
    }
    const fs::path chosen = fs::path(tmpl) / "a" / "b";
    DataDir::Set(chosen);
    EXPECT_EQ(DataDir::Get(), chosen);
    EXPECT_TRUE(fs::is_directory(chosen));
    DataDir::Set({});
    fs::remove_all(tmpl);
}

} // namespace
