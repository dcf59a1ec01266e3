/*
 * Holds a drawn string and its style, and raises revision_ only when a setter receives a value
 * that differs from the stored one, so setting the same value again costs no new layout. SetText
 * also raises changed, after the text is stored, so a listener that reads text() gets the new
 * string.
 */
#include "engine/ui/text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

Text::Text(TextDesc desc)
    : Graphic(desc.color, desc.raycastTarget, desc.blocksPointer),
      text_(std::move(desc.text)),
      fontSize_(desc.fontSize),
      alignment_(desc.alignment),
      fontStyle_(desc.fontStyle),
      font_(std::move(desc.font)),
      shrinkToFit_(desc.shrinkToFit) {}

void Text::OnCreate() {
  Graphic::OnCreate();
  // The constructor stores desc.fontSize unchecked, so the lower limit is applied here: a size of
  // 0 becomes 1 and raises revision_, while 40 returns early.
  SetFontSize(fontSize_);
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
  changed.Raise(text_);
}

void Text::SetFontSize(int size) {
  if (size < 1) {
    log::Warning("Text on '" + gameObject().name() + "': font size " + std::to_string(size) +
                 " is below 1; using 1");
    size = 1;
  }
  if (size == fontSize_) return;
  fontSize_ = size;
  ++revision_;
}

void Text::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  ++revision_;
}

void Text::SetShrinkToFit(bool on) {
  if (on == shrinkToFit_) return;
  shrinkToFit_ = on;
  ++revision_;
}

void Text::SetFontStyle(FontStyle s) {
  if (s == fontStyle_) return;
  fontStyle_ = s;
  ++revision_;
}

void Text::SetFont(std::string font) {
  if (font == font_) return;
  font_ = std::move(font);
  ++revision_;
}

}  // namespace engine
