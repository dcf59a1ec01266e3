/*
 * Turns arbitrary bytes into one printable piece of a log line. The main loop takes one input
 * character at a time, picks its output form and stops at the first that would pass the limit, so
 * an escape or a UTF-8 sequence is never split.
 */
#include "engine/core/outside_text.hpp"

#include <cstdio>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence starting text[i], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned lowest = 0;
  // C0 and C1 could only begin overlong forms, and a lead above F4 would go past 10FFFF, so
  // neither gets a length.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  // Keeps the payload bits of the lead byte; each later byte adds six. C3 A9 gives 3, then (3 <<
  // 6) | 0x29 = 0xE9.
  unsigned code = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  lowest = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  // Refuses overlong forms, such as E0 80 80, which decodes to 0, and the surrogate range.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

void Hex(std::string& out, unsigned char c) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

}  // namespace

std::string OutsideText(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::string piece;
    std::size_t used = 1;
    if (c == '\n') {
      piece = "\\n";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c == '"' || c == '\\') {
      piece = {'\\', static_cast<char>(c)};
    } else if (c < 0x20 || c == 0x7F) {
      Hex(piece, c);
    } else if (c < 0x80) {
      piece = static_cast<char>(c);
    } else if (const std::size_t n = Utf8Length(text, i); n > 0) {
      piece = std::string(text.substr(i, n));
      used = n;
    } else {
      Hex(piece, c);
    }
    // The limit is on what the line gets: an escape or a character that does not fit whole is
    // left out with the rest.
    if (out.size() + piece.size() > limit) break;
    out += piece;
    i += used;
  }
  // Counts input bytes, not escaped ones: a, b, newline, c with limit 3 stops at the two-byte
  // escape and reports 2 more bytes.
  if (i < text.size()) out += "...(" + std::to_string(text.size() - i) + " more bytes)";
  return out;
}

std::string QuotedOutsideText(std::string_view text, std::size_t limit) {
  return "\"" + OutsideText(text, limit) + "\"";
}

}  // namespace engine
