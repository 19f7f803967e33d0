// Baking a font with stb_truetype.
#include "engine/render/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

/// The next code point of UTF-8 `text` at `i`; malformed bytes read as '?'.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) {
    return c;
  }
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) {
    return '?';
  }
  std::uint32_t cp = c & (0x3Fu >> extra);
  for (; extra > 0; --extra) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      return '?';
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
  }
  return cp;
}

}  // namespace

std::string FontAtlas::defaultFontFile() {
#ifdef TUMBLE_FONT_DIR
  return std::string(TUMBLE_FONT_DIR) + "/DejaVuSans-Bold.ttf";
#else
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& fontFile, std::string& error) {
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) {
    error = "cannot read the font " + fontFile;
    return nullptr;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr int kWidth = 1024;
  constexpr int kHeight = 512;
  std::vector<unsigned char> alpha(static_cast<std::size_t>(kWidth) * kHeight);
  std::array<stbtt_bakedchar, kCount> baked{};
  const int rows = stbtt_BakeFontBitmap(data.data(), 0, kBakeSize, alpha.data(), kWidth, kHeight, kFirst, kCount,
                                        baked.data());
  if (rows <= 0) {  // negative: not every character fitted
    error = "the font " + fontFile + " cannot be read";
    return nullptr;
  }
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  Texture t;
  t.name = "font atlas";
  t.mipmaps = false;  // labels are drawn near the baked size
  t.width = kWidth;
  // Only the rows the characters took: the texture lives twice (here and in the renderer), and the
  // bake fills about half of the space it is given.
  t.height = rows;
  const std::size_t used = static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(rows);
  t.rgba.resize(used * 4u);
  for (std::size_t i = 0; i < used; ++i) {
    t.rgba[i * 4] = 255;
    t.rgba[i * 4 + 1] = 255;
    t.rgba[i * 4 + 2] = 255;
    t.rgba[i * 4 + 3] = alpha[i];
  }
  atlas->m_texture = std::make_shared<const Texture>(std::move(t));
  for (int i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
    atlas->m_chars[static_cast<std::size_t>(i)] = {static_cast<float>(b.x0), static_cast<float>(b.y0),
                                                   static_cast<float>(b.x1), static_cast<float>(b.y1),
                                                   b.xoff, b.yoff, b.xadvance};
  }
  const Baked& h = atlas->m_chars['H' - kFirst];
  atlas->m_capHeight = -h.yoff;
  return atlas;
}

std::vector<FontAtlas::Glyph> FontAtlas::layout(std::string_view text, float size, float& width) const {
  std::vector<Glyph> out;
  const float k = size / kBakeSize;
  const auto texW = static_cast<float>(m_texture->width);
  const auto texH = static_cast<float>(m_texture->height);
  float pen = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = nextCodePoint(text, i);
    if (cp < static_cast<std::uint32_t>(kFirst) || cp >= static_cast<std::uint32_t>(kFirst + kCount)) {
      cp = '?';
    }
    const Baked& b = m_chars[cp - static_cast<std::uint32_t>(kFirst)];
    if (b.x1 > b.x0) {
      Glyph g;
      g.min = {pen + b.xoff * k, b.yoff * k};
      g.max = {g.min.x + (b.x1 - b.x0) * k, g.min.y + (b.y1 - b.y0) * k};
      g.uvMin = {b.x0 / texW, b.y0 / texH};
      g.uvMax = {b.x1 / texW, b.y1 / texH};
      out.push_back(g);
    }
    pen += b.advance * k;
  }
  width = pen;
  return out;
}

}  // namespace engine
