// Escaping and shortening outside text for messages.
#include "engine/core/Printable.h"

namespace engine {
namespace {

/// Length of the valid UTF-8 sequence of a printable character at `i`, or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  unsigned min = 0;
  unsigned cp = 0;
  // Bytes c0 and c1 could only begin overlong forms, and f5 upwards would exceed U+10FFFF; min is
  // the smallest code point that needs n bytes.
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2, min = 0x80, cp = c & 0x1fu;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3, min = 0x800, cp = c & 0x0fu;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4, min = 0x10000, cp = c & 0x07u;
  } else {
    return 0;
  }
  if (i + n > s.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0u) != 0x80u) {
      return 0;
    }
    // Each continuation byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
    cp = (cp << 6) | (b & 0x3fu);
  }
  const bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
  const bool control = cp >= 0x80 && cp <= 0x9f;  // C1 controls: a terminal obeys them too
  // The min test refuses overlong forms: e0 80 af decodes to 0x2f, below 0x800.
  return cp >= min && cp <= 0x10ffff && !surrogate && !control ? n : 0;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // The limit counts characters of the input, not bytes written, and the dots come on top: with
    // a limit of 3, "abcd" gives "abc..." while "abc" stays whole.
    if (chars == maxChars) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      // Doubled so that a backslash followed by n in the input stays distinct from an escaped
      // newline.
      if (c == '\\') {
        out += '\\';
      }
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      out += "\\n", ++i;
    } else if (c == '\t') {
      out += "\\t", ++i;
    } else if (c == '\r') {
      out += "\\r", ++i;
    } else if (const std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Only this one byte is escaped, so decoding resumes at the very next one.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
      ++i;
    }
    ++chars;
  }
  return out;
}

}  // namespace engine
