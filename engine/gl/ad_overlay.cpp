/*
 * Turns the state of the simulated ad network into shapes and labels in the UI batch. Add first
 * resets what the accessors report, then adds a strip and card for each visible banner, and last
 * the interstitial if one is showing. Nothing carries over between calls, so the accessors
 * describe the latest Add only. Coordinates are pixels with y running up from the lower left, and
 * sizes are fractions of the card or of the screen's shorter side, so the layout scales with the
 * resolution.
 */
#include "engine/gl/ad_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/gl/ui_pass.hpp"
#include "engine/services/services.hpp"

namespace engine {

namespace {

constexpr Color kCard{0.97f, 0.97f, 0.97f, 1.0f};
constexpr Color kInk{0.15f, 0.15f, 0.17f, 1.0f};
constexpr Color kBadge{1.0f, 0.72f, 0.10f, 1.0f};
constexpr Color kHero{0.26f, 0.55f, 0.95f, 1.0f};
constexpr Color kAction{0.15f, 0.70f, 0.35f, 1.0f};
constexpr const char* kCloseMark = "\xC3\x97";  // the multiplication sign

bool AtTop(BannerPosition p) {
  return p == BannerPosition::TopLeft || p == BannerPosition::TopCenter || p == BannerPosition::TopRight;
}
bool AtMiddle(BannerPosition p) {
  return p == BannerPosition::Centered || p == BannerPosition::CenterLeft || p == BannerPosition::CenterRight;
}
bool AtLeft(BannerPosition p) {
  return p == BannerPosition::TopLeft || p == BannerPosition::CenterLeft || p == BannerPosition::BottomLeft;
}
bool AtRight(BannerPosition p) {
  return p == BannerPosition::TopRight || p == BannerPosition::CenterRight ||
         p == BannerPosition::BottomRight;
}

// The "Ad" mark: a yellow tag with dark letters.
void AddBadge(UiPass& ui, const Rect& r) {
  ui.AddShape(r, SpriteShape::Rounded, kBadge, r.height * 0.3f);
  ui.AddLabel(r, "Ad", r.height * 0.7f, kInk);
}

}  // namespace

AdOverlay::AdOverlay(const AdOverlayDesc& desc) : desc_(desc) {
  // Keeps the strip between 2% and 50% of the shorter side, whatever the caller asked for.
  desc_.bannerHeight = std::clamp(desc_.bannerHeight, 0.02f, 0.5f);
}

void AdOverlay::Add(Engine& engine, UiPass& ui, int width, int height) {
  // Reset before the early return below, so that a frame without ads does not report the ads of an
  // earlier one.
  bannerShown_ = false;
  interstitialShown_ = false;
  countdown_ = 0;
  closeButton_ = {};
  Services* services = engine.FindSystem<Services>();
  const LocalAdNetwork* ads = services ? services->localAds() : nullptr;
  if (!ads || width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Rounded to whole pixels: 0.14 of a 1080 x 1920 screen is 151.2, so the strip is 151 high.
  const float stripHeight = std::round(desc_.bannerHeight * std::min(w, h));
  for (const LocalAdNetwork::BannerState& banner : ads->banners()) {
    if (!banner.visible) continue;
    bannerShown_ = true;
    // y runs up, so a top banner starts one strip height below h and a bottom banner starts at 0.
    const float y = AtTop(banner.position)      ? h - stripHeight
                    : AtMiddle(banner.position) ? (h - stripHeight) * 0.5f
                                                : 0.0f;
    // A fully transparent background counts as none set.
    const Color background = banner.background.a > 0.0f ? banner.background : desc_.bannerBackground;
    const Rect strip{0.0f, y, w, stripHeight};
    ui.AddShape(strip, SpriteShape::Rect, background);
    // The creative: a standard banner's 320 x 50 shape, as wide as fits.
    const float margin = stripHeight * 0.08f;
    // On a 1080 wide screen with a 151 strip the margin is 12.08, so the card is 126.84 high and
    // 126.84 * 6.4 = 811.8 wide. A narrow screen limits it to the width between the margins
    // instead.
    const float cardWidth = std::min(w - 2.0f * margin, (stripHeight - 2.0f * margin) * 6.4f);
    const float x = AtLeft(banner.position)    ? margin
                    : AtRight(banner.position) ? w - margin - cardWidth
                                               : (w - cardWidth) * 0.5f;
    AddBanner(ui, {x, y + margin, cardWidth, stripHeight - 2.0f * margin});
  }

  if (ads->IsInterstitialShowing()) {
    interstitialShown_ = true;
    countdown_ = ads->CloseCountdown();
    // Added after the banners, and after countdown_ is set, which the close button's label reads.
    AddInterstitial(ui, {w, h});
  }
}

void AdOverlay::AddBanner(UiPass& ui, const Rect& card) {
  ui.AddShape(card, SpriteShape::Rounded, kCard, card.height * 0.18f);
  const float pad = card.height * 0.2f;
  const Rect badge{card.x + pad, card.y + card.height * 0.25f, card.height * 0.9f, card.height * 0.5f};
  AddBadge(ui, badge);
  // The three pads are the gaps left of the badge, between badge and words, and right of the
  // words.
  const Rect words{badge.x + badge.width + pad, card.y, card.width - badge.width - 3.0f * pad, card.height};
  ui.AddLabel(words, "Test ad", card.height * 0.42f, kInk);
}

void AdOverlay::AddInterstitial(UiPass& ui, Vec2 screen) {
  // Taken from the network's own layout, so that the drawn buttons match the areas where it takes
  // taps.
  const InterstitialLayout layout = LocalAdNetwork::InterstitialLayoutFor(screen);
  const float unit = std::min(screen.x, screen.y);
  ui.AddShape(layout.screen, SpriteShape::Rect, {0.0f, 0.0f, 0.0f, 0.88f});
  const Rect& card = layout.card;
  ui.AddShape(card, SpriteShape::Rounded, kCard, unit * 0.05f);
  const float pad = unit * 0.05f;
  // Spans 42% to 92% of the card's height from its bottom; the title below it takes 26% to 38%.
  const Rect hero{card.x + pad, card.y + card.height * 0.42f, card.width - 2.0f * pad, card.height * 0.5f};
  ui.AddShape(hero, SpriteShape::Rounded, kHero, unit * 0.04f);
  ui.AddShape({hero.center().x - unit * 0.15f, hero.center().y - unit * 0.15f, unit * 0.3f, unit * 0.3f},
              SpriteShape::Circle, {1.0f, 1.0f, 1.0f, 0.9f});
  AddBadge(ui, {hero.x + pad * 0.5f, hero.y + hero.height - pad * 0.5f - unit * 0.07f, unit * 0.13f,
                unit * 0.07f});
  ui.AddLabel({card.x, card.y + card.height * 0.26f, card.width, card.height * 0.12f}, "Test interstitial",
              unit * 0.075f, kInk);
  const Rect& action = layout.action;
  // A radius of half the height gives the button fully round ends.
  ui.AddShape(action, SpriteShape::Rounded, kAction, action.height * 0.5f);
  ui.AddLabel(action, "Learn more", action.height * 0.45f, Color::White());

  // The close button: the seconds left, then the close mark.
  closeButton_ = layout.closeButton;
  ui.AddShape(closeButton_, SpriteShape::Circle, kCard);
  // Add has already stored the countdown; at 0 the number gives way to the mark, the same
  // condition closable() reports.
  const std::string mark = countdown_ > 0 ? std::to_string(countdown_) : kCloseMark;
  ui.AddLabel(closeButton_, mark, closeButton_.height * 0.6f, kInk);
}

}  // namespace engine
