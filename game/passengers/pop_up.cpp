/*
 * Hands a popup back to its pool and writes its label, skipping whichever of the two is absent.
 */
#include "game/passengers/pop_up.hpp"

#include "engine/ui/text.hpp"
#include "game/ui/number_format.hpp"

namespace Olvesta {

void PopUp::FreePool() {
  if (pool) pool->Free(this);
}

void PopUp::Settext(float value) {
  if (revenueText) revenueText->SetText("+" + holdline::text::General(value));
}

}  // namespace Olvesta
