/*
 * Checks where a setting's value comes from: the environment first, then a settings file, which is
 * either chosen with SetFile or found in the user's config folder. The tests write real files into
 * the fixture's data folder and read them back through Settings::Get. Environment variables and
 * the chosen file are process-wide, so they are put back after use.
 */
#include "engine/platform/Settings.h"
#include "PlatformFixture.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace engine::platform_test {
namespace {

class SettingsTest : public PlatformTest {
  protected:
    // The file choice is dropped before the base class removes the folder the file lies in.
    void TearDown() override {
        unsetenv("PINFOLK_TEST_ID");
        Settings::SetFile({});
        PlatformTest::TearDown();
    }
    std::filesystem::path WriteFile(const std::string& text) {
        const std::filesystem::path file = data_->path() / "settings.toml";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // SetFile is called.
        std::ofstream(file) << text;
        Settings::SetFile(file);
        return file;
    }
};

TEST_F(SettingsTest, TheEnvironmentComesFirstThenTheFile) {
    WriteFile("PINFOLK_TEST_ID = \"from-file\"\nPINFOLK_TEST_OTHER = \"other\"\nPINFOLK_TEST_EMPTY = \"\"\n");
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_ID"), "from-file");
    setenv("PINFOLK_TEST_ID", "from-env", 1);
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_ID"), "from-env");
    // An empty variable counts as unset.
    setenv("PINFOLK_TEST_ID", "", 1);
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_ID"), "from-file");
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_OTHER"), "other");
    // An empty text in the file counts as unset too, just as an empty variable does.
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_EMPTY"), std::nullopt);
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_MISSING"), std::nullopt);
}

TEST_F(SettingsTest, ABadFileIsReportedWithoutItsValues) {
    LogCapture log;
    WriteFile("PINFOLK_TEST_ID = \"secret-one\"\nPINFOLK_TEST_NUMBER = 42\n");
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_ID"), "secret-one");
    // One unusable value does not spoil the file: the line before it is still read.
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_NUMBER"), std::nullopt);
    EXPECT_TRUE(log.Contains("PINFOLK_TEST_NUMBER is not a text in quotes"));

    // The closing quote is missing, so the line cannot be read. The report gives file and line
    // number but not the text, which might be a secret.
    WriteFile("PINFOLK_TEST_ID = \"secret-two\n");
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_ID"), std::nullopt);
    EXPECT_TRUE(log.Contains("settings.toml:1: not a valid settings line"));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(SettingsTest, WithoutAChosenFileTheUsersConfigFolderIsRead) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the pointer from getenv may no longer hold the old value after setenv.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", data_->path().c_str(), 1);
    DataDir::SetApplicationName("settings-test");
    std::filesystem::create_directories(data_->path() / "settings-test");
    std::ofstream(data_->path() / "settings-test" / "settings.toml") << "PINFOLK_TEST_ID = \"configured\"\n";
    Settings::SetFile({});
    EXPECT_EQ(Settings::File(), data_->path() / "settings-test" / "settings.toml");
    EXPECT_EQ(Settings::Get("PINFOLK_TEST_ID"), "configured");
    DataDir::SetApplicationName("game");
    // A variable that was not set is removed again rather than left as an empty one.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace engine::platform_test
