// A UI text: a string in a font size, colour, style and alignment within its rectangle.
// revision() rises whenever something that changes the glyph layout changes, so a renderer can
// keep its layout until then.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class FontStyle : std::uint8_t { Normal, Bold, Italic, BoldItalic };

struct TextDesc {
  std::string text{};
  int fontSize = 40;  // canvas units, at least 1
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  FontStyle fontStyle = FontStyle::Normal;
  std::string font{};  // empty: the renderer's default font
  bool raycastTarget = true;
  bool blocksPointer = false;
  bool shrinkToFit = false;  // one line per '\n', the font made smaller until it fits the rectangle
};

class Text : public Graphic {
 public:
  explicit Text(TextDesc desc = {});

  const std::string& text() const { return text_; }
  // Raises changed when the text differs from the one shown.
  void SetText(std::string text);
  // After the text changed, with the new text (for watchers of what the screen says).
  Event<const std::string&> changed;
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);  // below 1 is logged and made 1
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s);
  const std::string& font() const { return font_; }
  void SetFont(std::string font);
  bool shrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool on);

  std::uint64_t revision() const { return revision_; }

  void OnCreate() override;

 private:
  std::string text_;
  int fontSize_;
  TextAnchor alignment_;
  FontStyle fontStyle_;
  std::string font_;
  bool shrinkToFit_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
