// The profile's folder: the flag over the environment over the default, and a store written there
// that a later run reads back.
#include "content/profile_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// One row of the table: flag and env go in, expected must come out. The what text becomes the
// test's name, so it has to be unique and made of letters, digits and underscores only.
struct FolderCase {
  const char* what;
  std::string flag;
  std::map<std::string, std::string> env;
  fs::path expected;
};

class ProfileFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProfileFolderChoice, PicksTheFirstThatIsSet) {
  const auto& c = GetParam();
  // Looks names up in the row's map, so variables set on the machine that runs the test cannot
  // change the result. An absent name gives nullptr, while one set to "" gives an empty string,
  // which keeps the two cases apart. The pointer stays valid because the map belongs to the row.
  const content::EnvReader env = [&](const char* name) -> const char* {
    const auto it = c.env.find(name);
    return it == c.env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(content::ChooseProfileFolder(c.flag, env), c.expected);
}

const std::map<std::string, std::string> kAll = {
    {"HOLDLINE_DATA", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

// A flag or HOLDLINE_DATA is taken as it stands, while XDG_DATA_HOME gets "holdline" added and
// HOME gets ".local/share/holdline". With XDG_DATA_HOME at "rel" the choice falls through to HOME.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileFolderChoice,
    ::testing::Values(FolderCase{"flag", "/flag/dir", kAll, "/flag/dir"},
                      FolderCase{"environment", "", kAll, "/env/data"},
                      FolderCase{
                          "xdg", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/holdline"},
                      FolderCase{"relative_xdg_ignored",
                                 "",
                                 {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
                                 "/home/p/.local/share/holdline"},
                      FolderCase{"empty_counts_as_unset",
                                 "",
                                 {{"HOLDLINE_DATA", ""}, {"HOME", "/home/p"}},
                                 "/home/p/.local/share/holdline"},
                      FolderCase{"nothing_set", "", {}, "holdline-data"}),
    [](const auto& info) { return std::string(info.param.what); });

class ProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = holdline::testing::FreshTestFolder("holdline_profile_", false);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(ProfileStoreTest, StoreWrittenThroughTheFolderSurvivesARestart) {
  const fs::path folder = root / "a" / "b";  // made on open
  {
    // The inner block is the first run. Its engine and store are gone before the second engine
    // opens the folder, so 42 and "bus" can only come back from the file.
    engine::LogCapture log;
    engine::Engine engine;
    auto& store = engine.System<engine::PrefsStore>();
    ASSERT_TRUE(content::OpenProfile(store, folder));
    store.SetInt("Coins", 42);
    store.SetString("Name", "bus");
    engine.Frame(1.0f / 60.0f);  // the end of the frame writes the store
  }
  EXPECT_TRUE(fs::exists(content::ProfileStoreFile(folder)));
  engine::LogCapture log;
  engine::Engine engine;
  auto& store = engine.System<engine::PrefsStore>();
  ASSERT_TRUE(content::OpenProfile(store, folder));
  EXPECT_EQ(store.GetInt("Coins"), 42);
  EXPECT_EQ(store.GetString("Name"), "bus");
}

TEST_F(ProfileStoreTest, UnusableFolderKeepsTheStoreInMemoryWithOneLine) {
  fs::create_directories(root);
  // A plain file stands where a parent directory is needed, so "profile" cannot be made under it
  // whatever rights the test runs with.
  const fs::path file = root / "plain-file";
  std::ofstream(file) << "x";
  engine::LogCapture log;
  engine::Engine engine;
  auto& store = engine.System<engine::PrefsStore>();
  EXPECT_FALSE(content::OpenProfile(store, file / "profile"));
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(store.backend().Describe(), "memory (progress is not being saved)");
  EXPECT_TRUE(content::ProgressIsNotSaved());  // what the home screen shows
  store.SetInt("Coins", 1);  // still usable
  EXPECT_EQ(store.GetInt("Coins"), 1);
}

}  // namespace
