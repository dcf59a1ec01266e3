// Prints the page's icon as SVG, drawn from the game's own palette (content/tuning/look_tuning):
// the bus on its track under the first theme's sky. Run under node when building the page;
// rsvg-convert makes the PNGs of the manifest and the home screen from it.
//
//   node icon_svg.js rounded   the icon with rounded corners (the page's and "any" icons)
//   node icon_svg.js full      the same picture to the edges, for icons the system crops
//                              (maskable, Apple touch): everything that matters stays in the
//                              middle 80 %, the circle every mask keeps
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "content/tuning/look_tuning.hpp"

namespace {

namespace look = content::look_tuning;

std::string Hex(const engine::Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

std::string Picture() {
  const look::ThemeLook& theme = look::kThemes[0];
  std::string s;
  auto add = [&s](const std::string& line) { s += "  " + line + "\n"; };
  add("<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"" + Hex(theme.skyTop) + "\"/>"
      "<stop offset=\"1\" stop-color=\"" + Hex(theme.skyHorizon) + "\"/></linearGradient></defs>");
  add("<rect width=\"512\" height=\"512\" fill=\"url(#sky)\"/>");
  add("<ellipse cx=\"120\" cy=\"400\" rx=\"260\" ry=\"120\" fill=\"" + Hex(theme.hill) + "\"/>");
  add("<rect y=\"370\" width=\"512\" height=\"142\" fill=\"" + Hex(theme.grass) + "\"/>");
  // The track: deck, its near rail, the centre stripe.
  const std::string track = "M-20 362 C140 338 372 338 532 362";
  add("<path d=\"" + track + "\" fill=\"none\" stroke=\"" + Hex(look::kTrackDeck) + "\" stroke-width=\"44\"/>");
  add("<path d=\"M-20 342 C140 318 372 318 532 342\" fill=\"none\" stroke=\"" + Hex(look::kTrackRail) +
      "\" stroke-width=\"6\"/>");
  add("<path d=\"" + track + "\" fill=\"none\" stroke=\"" + Hex(look::kTrackStripe) +
      "\" stroke-width=\"6\" stroke-dasharray=\"26 18\"/>");
  // The bus, facing right.
  add("<rect x=\"126\" y=\"158\" width=\"260\" height=\"150\" rx=\"30\" fill=\"" + Hex(look::kBusPaint) + "\"/>");
  add("<rect x=\"146\" y=\"146\" width=\"220\" height=\"24\" rx=\"12\" fill=\"" + Hex(look::kRoof) + "\"/>");
  add("<rect x=\"126\" y=\"252\" width=\"260\" height=\"18\" fill=\"" + Hex(look::kBusStripe) + "\"/>");
  for (int i = 0; i < 3; ++i)
    add("<rect x=\"" + std::to_string(146 + i * 66) + "\" y=\"184\" width=\"54\" height=\"50\" rx=\"10\" fill=\"" +
        Hex(look::kWindow) + "\"/>");
  add("<rect x=\"344\" y=\"184\" width=\"30\" height=\"50\" rx=\"10\" fill=\"" + Hex(look::kWindow) + "\"/>");
  add("<circle cx=\"378\" cy=\"284\" r=\"9\" fill=\"" + Hex(look::kLamp) + "\"/>");
  for (int x : {186, 326}) {
    add("<circle cx=\"" + std::to_string(x) + "\" cy=\"306\" r=\"30\" fill=\"" + Hex(look::kTyre) + "\"/>");
    add("<circle cx=\"" + std::to_string(x) + "\" cy=\"306\" r=\"12\" fill=\"" + Hex(look::kHubcap) + "\"/>");
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const bool rounded = argc == 2 && std::strcmp(argv[1], "rounded") == 0;
  const bool full = argc == 2 && std::strcmp(argv[1], "full") == 0;
  if (!rounded && !full) {
    std::fprintf(stderr, "icon_svg: say which icon: 'rounded' or 'full'\n");
    return 2;
  }
  std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\" width=\"512\" height=\"512\">\n");
  if (rounded) {
    std::printf("  <clipPath id=\"corners\"><rect width=\"512\" height=\"512\" rx=\"112\"/></clipPath>\n");
    std::printf("  <g clip-path=\"url(#corners)\">\n%s  </g>\n", Picture().c_str());
  } else {
    std::printf("%s", Picture().c_str());
  }
  std::printf("</svg>\n");
  return 0;
}
