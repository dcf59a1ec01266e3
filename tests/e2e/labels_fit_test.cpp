// Every label of the screens keeps its text on one line inside its box, for the largest values
// the store can hold: levels to 9999, coins to the top of their range.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/gl/default_font.hpp"
#include "engine/gl/text_layout.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/stored_keys.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

class LabelsFit : public GameSceneTest {
 protected:
  // The static local bakes the atlas on first use, and later labels and moments share it.
  static engine::FontAtlas& Font() {
    static engine::FontAtlas atlas = [] {
      engine::FontAtlas a;
      EXPECT_TRUE(a.Bake(engine::gl::DefaultFontData()));
      return a;
    }();
    return atlas;
  }

  // Lays out every visible label as the renderer would, in canvas units.
  void ExpectEveryLabelFits(const std::string& moment) {
    engine::TextLayout layout;
    std::vector<engine::GlyphQuad> glyphs;
    int seen = 0;
    for (const auto& o : engine().objects()) {
      if (!o || !o->IsAlive() || !o->activeInHierarchy()) continue;
      const auto* text = o->GetComponent<engine::Text>();
      const auto* rect = o->GetComponent<engine::RectTransform>();
      // An empty label has nothing to measure, and it must not count towards the minimum at the
      // end.
      if (!text || !rect || text->text().empty()) continue;
      ++seen;
      const engine::Rect box = rect->rect();
      // Passing the label's own shrink setting matters: text that fits only by shrinking is
      // measured at its shrunken size.
      layout.Layout(Font(), {text->text(), static_cast<float>(text->fontSize()), text->alignment(),
                             {box.width, box.height}, text->shrinkToFit()},
                    glyphs);
      // Starting from opposite extremes lets the first glyph set both. With no glyphs the
      // difference is hugely negative and passes the height check.
      float top = -1e9f, bottom = 1e9f;
      for (const engine::GlyphQuad& g : glyphs) {
        // One unit of slack on each side: in a box 200 wide, glyphs may span from -1 to 201.
        EXPECT_GE(g.x0, -1.0f) << moment << ": '" << text->text() << "' spills left of " << o->name();
        EXPECT_LE(g.x1, box.width + 1.0f) << moment << ": '" << text->text() << "' spills right of " << o->name();
        top = std::max(top, g.y1);
        bottom = std::min(bottom, g.y0);
      }
      // Wrapping is inferred from the height of all glyphs together: at font size 40 they must
      // span less than 64, which a second line would exceed.
      EXPECT_LT(top - bottom, 1.6f * static_cast<float>(text->fontSize()))
          << moment << ": '" << text->text() << "' wraps in " << o->name();
    }
    // Keeps the test from passing on an empty screen: at least four labels must have been
    // measured.
    EXPECT_GT(seen, 3) << moment << ": no labels found";
  }
};

TEST_F(LabelsFit, AtTheLargestLevelAndBalance) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, 9998);  // shown as "Level 9999"
    engine::Prefs::SetInt(keys::Coins, std::numeric_limits<int>::max());
    engine::Prefs::SetInt(keys::SpeedPrice, std::numeric_limits<int>::max());
    engine::Prefs::SetInt(keys::CurrentCapacity, 999);
  });
  driver().Step();
  ExpectEveryLabelFits("home");
  ASSERT_NO_FATAL_FAILURE(Play());
  // Frames run before measuring so that the labels laid out are those of the running game, after
  // Play has seen the state change.
  driver().Step(2);
  ExpectEveryLabelFits("gameplay");
}

}  // namespace
}  // namespace holdline::e2e
