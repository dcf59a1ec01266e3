// When the player's data folder cannot be used the game still plays, and its home screen says
// that progress is not being saved; with a folder that works, or a store kept in memory on
// purpose (tests, the balance), it says nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "app/session.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace holdline::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLine = "Progress is not being saved";

// The notice's line when it shows on the live home screen, else empty.
std::string NoticeShown() {
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy() && o->name() == "UnsavedNoticeLine")
      if (const auto* text = o->GetComponent<engine::Text>()) return text->text();
  return {};
}

struct FolderCase {
  const char* name;
  bool persistent;    // the store on the profile folder, else in memory from the start
  bool folderIsFile;  // the profile's path is taken by a regular file
  bool notice;
};

class UnsavedNoticeTest : public GameSceneTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UnsavedNoticeTest, TheHomeScreenSaysProgressIsNotSavedOnlyWhenTheFolderCannotBeUsed) {
  const FolderCase& c = GetParam();
  if (c.folderIsFile) std::ofstream(profile) << "not a folder\n";
  StartProcess(c.persistent);
  LoadGame();
  driver().Step();
  ASSERT_EQ(State(), GameState::Home);
  EXPECT_EQ(NoticeShown(), c.notice ? kLine : "");
  // The game plays on regardless; the notice belongs to the home screen alone.
  ASSERT_NO_FATAL_FAILURE(Play());
  EXPECT_EQ(NoticeShown(), "");
  // And it is back on the next visit home.
  LoadGame();
  driver().Step();
  EXPECT_EQ(NoticeShown(), c.notice ? kLine : "");
}

INSTANTIATE_TEST_SUITE_P(Folders, UnsavedNoticeTest,
                         ::testing::Values(FolderCase{"a_usable_folder", true, false, false},
                                           FolderCase{"a_file_in_its_place", true, true, true},
                                           FolderCase{"a_store_in_memory", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnsavedNoticeLayout : public GameSceneTest {};

// Readable and clear of the rest of the home screen on a phone, a tablet and a wide window.
TEST_F(UnsavedNoticeLayout, ItFitsBetweenTheLevelLineAndTheCardsOnEveryScreen) {
  std::ofstream(profile) << "not a folder\n";
  StartProcess();
  LoadGame();
  for (const engine::Vec2 screen : {engine::Vec2{390, 844}, engine::Vec2{820, 1180}, engine::Vec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    driver().SetScreenSize(screen);
    driver().Step();
    const engine::GameObject* notice = Named("UnsavedNotice");
    ASSERT_NE(notice, nullptr);
    const auto* rect = notice->GetComponent<engine::RectTransform>();
    const engine::Rect on = rect->ScreenRect();
    EXPECT_GE(on.x, 0.0f);
    EXPECT_GE(on.y, 0.0f);
    EXPECT_LE(on.x + on.width, screen.x);
    EXPECT_LE(on.y + on.height, screen.y);
    // Its letters at least 12 pixels high on the screen.
    const float pixelsPerUnit = on.height / rect->rect().height;
    const auto* line = Named("UnsavedNoticeLine")->GetComponent<engine::Text>();
    EXPECT_GE(static_cast<float>(line->fontSize()) * pixelsPerUnit, 12.0f);
    for (const char* other : {"Title", "LevelLinePill", "Speed", "Capacity", "Income", "HomeMusic", "HomeSound"}) {
      const engine::GameObject* o = Named(other);
      if (!o) continue;
      const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
      const bool apart = on.x + on.width <= r.x || r.x + r.width <= on.x || on.y + on.height <= r.y ||
                         r.y + r.height <= on.y;
      EXPECT_TRUE(apart) << "the notice overlaps " << other;
    }
  }
}

// Through the executable's own choice of folder: the default one is unusable (HOME is a file), so
// the run plays on, says so once on stderr and shows it at home; a usable one shows nothing.
TEST(UnsavedNoticeRun, AnUnusableDefaultFolderPlaysOnAndTheHomeScreenSaysSo) {
  const fs::path root = holdline::testing::FreshTestFolder("holdline_unsaved_");
  std::ofstream(root / "home") << "a file, not a folder\n";
  for (const bool usable : {false, true}) {
    SCOPED_TRACE(usable ? "a usable folder" : "HOME is a file");
    const std::string home = (root / (usable ? "good-home" : "home")).string();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    app::RunEnvironment environment;
    environment.err = err;
    environment.env = [&](const char* name) -> const char* { return std::string(name) == "HOME" ? home.c_str() : nullptr; };
    app::PreparedSession prepared = app::PrepareSession(app::AppOptions{}, environment, app::Player::Person);
    ASSERT_TRUE(prepared.desc) << "exit " << prepared.exitCode;
    {
      engine::LogCapture quiet;
      app::GameSession session(std::move(*prepared.desc));
      ASSERT_TRUE(session.Start()) << session.error();
      ASSERT_TRUE(session.driver().StepUntil(
          [] {
            for (const auto& o : engine::Engine::Get().objects())
              if (o && o->IsAlive())
                if (const auto* ui = o->GetComponent<UIManager>(); ui && ui->homePanel && ui->homePanel->activeSelf())
                  return true;
            return false;
          },
          10.0f));
      session.driver().Step();
      EXPECT_EQ(NoticeShown(), usable ? "" : kLine);
    }
    std::rewind(err);
    std::string said;
    for (int ch; (ch = std::fgetc(err)) != EOF;) said.push_back(static_cast<char>(ch));
    std::fclose(err);
    int lines = 0;
    for (std::size_t at = said.find("progress is not being saved"); at != std::string::npos;
         at = said.find("progress is not being saved", at + 1))
      ++lines;
    EXPECT_EQ(lines, usable ? 0 : 1) << said;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace holdline::e2e
