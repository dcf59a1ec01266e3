// The executable's --screenshot: the real game played headless to a game time, that frame saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/screenshot_run.hpp"
#include "app/session.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/app/png_reader.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = holdline::testing::FreshTestFolder("holdline_shot_");
    out = std::tmpfile();
    err = std::tmpfile();
    // Nobody touches the screen: the home screen stays up.
    std::ofstream(root / "idle.txt") << "# idle\n";
  }
  void TearDown() override {
    std::fclose(out);
    std::fclose(err);
    fs::remove_all(root);
  }
  static std::string Text(std::FILE* f) { return holdline::testing::Text(f); }
  // A fresh profile for every run, so two runs to the same time see the same game.
  app::AppOptions Options(double at, int width, int height) {
    app::AppOptions o;
    o.screenshotFile = (root / "shot.png").string();
    o.screenshotAt = at;
    o.width = width;
    o.height = height;
    o.seed = 3;
    o.dataDir = (root / ("data" + std::to_string(runs++))).string();
    return o;
  }
  int Shoot(const app::AppOptions& o) {
    return app::RunScreenshot(o, {out, err, [](const char*) -> const char* { return nullptr; }, {}});
  }

  engine::LogCapture quiet;
  fs::path root;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
  int runs = 0;
};

TEST_F(ScreenshotTest, WritesThePngAtTheSizeAskedFor) {
  app::AppOptions o = Options(6.0, 270, 480);
  ASSERT_EQ(Shoot(o), 0) << Text(err);
  EXPECT_NE(Text(out).find("Saved " + o.screenshotFile + " (270x480) at 6.00 s of game time"), std::string::npos)
      << Text(out);
  const engine::PixelImage image = apptest::ReadPng(o.screenshotFile);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(image.width, 270);
  EXPECT_EQ(image.height, 480);
  // A drawn frame, not one flat colour: sample a grid and count the colours.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height; y += 8)
    for (int x = 0; x < image.width; x += 8) colours.insert(image.At(x, y));
  EXPECT_GT(colours.size(), 20u);
}

// Mean colour of a rectangle of the image (pixels from the bottom left).
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean MeanOf(const engine::PixelImage& image, int x0, int y0, int x1, int y1) {
  Mean m;
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x, ++n) {
      m.r += image.Channel(x, y, 0);
      m.g += image.Channel(x, y, 1);
      m.b += image.Channel(x, y, 2);
    }
  if (n > 0) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

TEST_F(ScreenshotTest, HomeScreenShowsTheTapToPlayButton) {
  // Where the button is and when it is live: the same game, headless, half a second after the
  // button became usable.
  double at = 0.0;
  engine::Rect button;
  {
    app::SessionDesc desc;
    desc.player = app::Player::Person;
    desc.seed = 3;
    app::GameSession session(std::move(desc));
    ASSERT_TRUE(session.Start());
    UIManager* ui = nullptr;
    const auto homeIsLive = [&] {
      ui = nullptr;
      for (const auto& object : session.engine().objects())
        if (object && object->activeInHierarchy())
          if (auto* found = object->GetComponent<UIManager>()) ui = found;
      return ui && ui->homePanel && ui->homePanel->activeSelf() && ui->tapButton && ui->tapButton->interactable();
    };
    ASSERT_TRUE(session.driver().StepUntil(homeIsLive, 30.0f)) << "the home screen shows";
    session.driver().StepSeconds(0.5f);
    at = session.time();
    const auto* rect = ui->tapButton->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    button = rect->ScreenRect();
  }
  ASSERT_GT(button.width, 20.0f);
  ASSERT_GT(button.height, 20.0f);

  app::AppOptions o = Options(at, 540, 960);
  o.inputFile = (root / "idle.txt").string();
  ASSERT_EQ(Shoot(o), 0) << Text(err);
  const engine::PixelImage image = apptest::ReadPng(o.screenshotFile);
  ASSERT_EQ(image.width, 540);

  // The button's middle against a band of the same height beside it, on both sides.
  const int x0 = static_cast<int>(button.x), x1 = static_cast<int>(button.x + button.width);
  const int y0 = static_cast<int>(button.y + button.height * 0.3f);
  const int y1 = static_cast<int>(button.y + button.height * 0.7f);
  const Mean inside = MeanOf(image, x0 + 8, y0, x1 - 8, y1);
  const Mean left = MeanOf(image, 0, y0, x0 - 4, y1);
  const Mean right = MeanOf(image, x1 + 4, y0, image.width, y1);
  const auto distance = [](const Mean& a, const Mean& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  EXPECT_GT(distance(inside, left), 60.0) << "button " << inside.r << "," << inside.g << "," << inside.b;
  EXPECT_GT(distance(inside, right), 60.0);
}

}  // namespace
