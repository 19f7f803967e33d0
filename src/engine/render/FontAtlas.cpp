// Rasterising a font with stb_truetype, a character at a time, at the size it is drawn.
#include "engine/render/FontAtlas.h"

#include "engine/core/InstallPaths.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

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

/// Code points the font draws: printable Latin-1; anything else shows as '?'.
std::uint32_t drawable(std::uint32_t cp) { return cp >= 32 && cp <= 0xFF && !(cp >= 0x7F && cp < 0xA0) ? cp : '?'; }

/// `alpha` (w x h) grown by `r` pixels on every side into a (w + 2r) x (h + 2r) picture: each
/// pixel takes the strongest ink within `r` of it, fading over the pixel beyond, so the border
/// keeps a smooth edge. That is, each pixel is the largest of round(ink * k) over the ink around
/// it, k = clamp(r + 1 - distance, 0, 1). Where k is 1 (within r) that is the plain maximum of the
/// ink over a disc, taken as the maximum over the disc's rows of each row's run maximum; only the
/// one-pixel rim where k fades is weighed tap by tap, through a table of round(a * k).
std::vector<unsigned char> grow(const std::vector<unsigned char>& alpha, int w, int h, int r) {
  const int ow = w + 2 * r;
  const int oh = h + 2 * r;
  std::vector<unsigned char> out(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh), 0);
  auto src = [&](int x, int y) -> unsigned char {
    return x < 0 || y < 0 || x >= w || y >= h
               ? 0
               : alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
  };
  // The disc: for each row offset dy, the run |dx| <= reach[dy] where k is 1; the rim taps fade.
  struct Rim {
    int dx, dy;
    std::array<unsigned char, 256> weighed;
  };
  std::vector<int> reach(static_cast<std::size_t>(2 * r + 3), -1);
  std::vector<Rim> rim;
  for (int dy = -r - 1; dy <= r + 1; ++dy) {
    for (int dx = -r - 1; dx <= r + 1; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      const float k = std::clamp(static_cast<float>(r) + 1.0f - d, 0.0f, 1.0f);
      if (k >= 1.0f) {
        int& run = reach[static_cast<std::size_t>(dy + r + 1)];
        run = std::max(run, std::abs(dx));
      } else if (k > 0.0f) {
        Rim t{dx, dy, {}};
        for (int a = 0; a < 256; ++a) {
          t.weighed[static_cast<std::size_t>(a)] = static_cast<unsigned char>(std::lround(static_cast<float>(a) * k));
        }
        rim.push_back(t);
      }
    }
  }
  unsigned char rimMost = 0;  ///< The most any rim tap gives: full ink at its strongest weight.
  for (const Rim& t : rim) {
    rimMost = std::max(rimMost, t.weighed[255]);
  }
  // Each source row's run maxima over output columns, for every half-width a row of the disc
  // uses: widened one pixel each side at a time from the single pixel.
  const int widest = *std::max_element(reach.begin(), reach.end());
  std::vector<int> slot(static_cast<std::size_t>(widest + 1), -1);  ///< Half-width -> stored run.
  int slots = 0;
  for (const int run : reach) {
    if (run >= 0 && slot[static_cast<std::size_t>(run)] < 0) {
      slot[static_cast<std::size_t>(run)] = slots++;
    }
  }
  const auto rowSize = static_cast<std::size_t>(ow);
  std::vector<unsigned char> runMax(static_cast<std::size_t>(slots) * static_cast<std::size_t>(h) * rowSize, 0);
  std::vector<unsigned char> cur(rowSize, 0);
  for (int y = 0; y < h; ++y) {
    for (int ox = 0; ox < ow; ++ox) {
      cur[static_cast<std::size_t>(ox)] = src(ox - r, y);
    }
    for (int half = 0; half <= widest; ++half) {
      if (half > 0) {
        for (int ox = 0; ox < ow; ++ox) {
          auto& c = cur[static_cast<std::size_t>(ox)];
          c = std::max({c, src(ox - r - half, y), src(ox - r + half, y)});
        }
      }
      if (const int at = slot[static_cast<std::size_t>(half)]; at >= 0) {
        std::copy(cur.begin(), cur.end(),
                  runMax.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(at) * static_cast<std::size_t>(h) +
                                                                static_cast<std::size_t>(y)) * rowSize));
      }
    }
  }
  for (int oy = 0; oy < oh; ++oy) {
    for (int dy = -r; dy <= r; ++dy) {
      const int run = reach[static_cast<std::size_t>(dy + r + 1)];
      const int y = oy - r - dy;
      if (run < 0 || y < 0 || y >= h) {
        continue;
      }
      const auto* row = &runMax[(static_cast<std::size_t>(slot[static_cast<std::size_t>(run)]) * static_cast<std::size_t>(h) +
                                 static_cast<std::size_t>(y)) * rowSize];
      auto* o = &out[static_cast<std::size_t>(oy) * rowSize];
      for (std::size_t ox = 0; ox < rowSize; ++ox) {
        o[ox] = std::max(o[ox], row[ox]);
      }
    }
    for (int ox = 0; ox < ow; ++ox) {
      auto& o = out[static_cast<std::size_t>(oy) * rowSize + static_cast<std::size_t>(ox)];
      if (o >= rimMost) {
        continue;  // no rim tap can give more
      }
      for (const Rim& t : rim) {
        o = std::max(o, t.weighed[src(ox - r - t.dx, oy - r - t.dy)]);
      }
    }
  }
  return out;
}

}  // namespace

struct FontAtlas::Font {
  /// The file's bytes: mapped where the system maps files (only the pages of the characters
  /// drawn are then ever read into memory, a fraction of the file), else read whole.
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  void* mapped = nullptr;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float capUnits = 0.0f;  ///< Height of 'H' in font units, over the pixel-height scale of 1.

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() {
    if (mapped != nullptr) {
      munmap(mapped, size);
    }
  }

  /// False when the file cannot be read.
  bool open(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* m = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
          mapped = m;
          size = static_cast<std::size_t>(st.st_size);
          bytes = static_cast<const unsigned char*>(m);
        }
      }
      ::close(fd);
      if (mapped != nullptr) {
        return true;
      }
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bytes = data.data();
    size = data.size();
    return true;
  }
};

/// One pixel size and outline width: the characters drawn so far, packed in rows of an atlas.
struct FontAtlas::Face {
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;  ///< In the atlas, pixels.
    int xoff = 0, yoff = 0;          ///< From the pen at the baseline to the box's top left.
    float advance = 0.0f;
  };
  int pixels = 0;
  int outline = 0;
  float scale = 1.0f;
  /// The atlas's first height, and the step it grows by: a multiple of an odd height is never
  /// a power of two.
  static constexpr int kRows = 63;
  int width = 255;
  int height = kRows;
  std::vector<unsigned char> alpha;
  std::unordered_map<std::uint32_t, Box> boxes;
  int penX = 1, penY = 1, rowH = 0;  ///< Packing: where the next box goes, and the row's height.
  TexturePtr texture;                ///< The atlas as last handed out; remade after new characters.
  bool dirty = true;

  void place(Box& b) {
    if (penX + b.w + 1 > width) {
      penX = 1;
      penY += rowH + 1;
      rowH = 0;
    }
    while (penY + b.h + 1 > height) {
      // By a quarter of its height (at least its first height), not by doubling: the device
      // holds four bytes for every row of the atlas, filled or not.
      height += kRows * std::max(1, height / (4 * kRows));
      alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    }
    b.x = penX;
    b.y = penY;
    penX += b.w + 1;
    rowH = std::max(rowH, b.h);
  }

  const Box& bake(const Font& font, std::uint32_t cp) {
    if (auto it = boxes.find(cp); it != boxes.end()) {
      return it->second;
    }
    Box b;
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, static_cast<int>(cp), &advance, &bearing);
    b.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0;
    const int gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> ink(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
      stbtt_MakeCodepointBitmap(&font.info, ink.data(), gw, gh, gw, scale, scale, static_cast<int>(cp));
      if (outline > 0) {
        ink = grow(ink, gw, gh, outline);
      }
      b.w = gw + 2 * outline;
      b.h = gh + 2 * outline;
      b.xoff = x0 - outline;
      b.yoff = y0 - outline;
      place(b);
      for (int y = 0; y < b.h; ++y) {
        std::copy_n(ink.begin() + static_cast<std::ptrdiff_t>(y) * b.w, b.w,
                    alpha.begin() + static_cast<std::ptrdiff_t>(b.y + y) * width + b.x);
      }
      dirty = true;
    }
    return boxes.emplace(cp, b).first->second;
  }

  const TexturePtr& atlas() {
    if (dirty || !texture) {
      Texture t;
      t.name = "font " + std::to_string(pixels) + "px" + (outline > 0 ? " outline " + std::to_string(outline) : "");
      t.mipmaps = false;  // drawn at exactly its own size
      t.releaseOnUpload = true;  // remade from `alpha` after new characters, never read again
      t.width = width;
      t.height = height;
      // White ink, kept as its alpha alone: atlases made ahead for text not yet on view wait
      // for their first draw at a quarter of the size of their full pixels.
      t.alpha = alpha;
      texture = std::make_shared<const Texture>(std::move(t));
      dirty = false;
    }
    return texture;
  }
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::string FontAtlas::defaultFontFile() { return InstallPaths::fontFile().string(); }

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& fontFile, std::string& error) {
  auto font = std::make_unique<Font>();
  if (!font->open(fontFile)) {
    error = "cannot read the font " + fontFile;
    return nullptr;
  }
  if (font->size == 0 || stbtt_InitFont(&font->info, font->bytes, stbtt_GetFontOffsetForIndex(font->bytes, 0)) == 0) {
    error = "the font " + fontFile + " cannot be read";
    return nullptr;
  }
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBox(&font->info, 'H', &x0, &y0, &x1, &y1);
  font->capUnits = static_cast<float>(y1) * stbtt_ScaleForPixelHeight(&font->info, 1.0f);
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->m_font = std::move(font);
  return atlas;
}

float FontAtlas::capHeight(float size) const { return m_font->capUnits * size; }

FontAtlas::Face& FontAtlas::face(int pixels, int outline) const {
  // A window dragged through many sizes leaves an atlas at each; past a few dozen they all go
  // and the sizes in use are baked again (a frame's quads keep their own atlases alive).
  if (m_faces.size() >= kMaxFaces && m_faces.find({pixels, outline}) == m_faces.end()) {
    m_faces.clear();
  }
  auto& f = m_faces[{pixels, outline}];
  if (!f) {
    f = std::make_unique<Face>();
    f->pixels = pixels;
    f->outline = outline;
    f->scale = stbtt_ScaleForPixelHeight(&m_font->info, static_cast<float>(pixels));
    // About eight large characters a row; the atlas grows downwards as it fills. Neither side
    // is a power of two (one short of one across, a multiple of an odd height down), as the
    // interface's pictures drawn at their shown size nearly always are: a software renderer
    // builds separate machine code for power-of-two pictures, and text would cost the first
    // frame its own.
    int w = 256;
    while (w < (pixels + 2 * outline) * 8 && w < 4096) {
      w *= 2;
    }
    f->width = w - 1;
    f->height = Face::kRows;
    f->alpha.assign(static_cast<std::size_t>(f->width) * static_cast<std::size_t>(f->height), 0);
  }
  return *f;
}

bool FontAtlas::prepare(std::string_view text, float size, float outline) const {
  const int pixels = std::max(4, static_cast<int>(std::lround(size)));
  const int border = std::max(0, static_cast<int>(std::lround(outline)));
  if (m_faces.find({pixels, border}) == m_faces.end() && m_faces.size() >= kMaxFaces / 2) {
    return false;
  }
  Face& f = face(pixels, border);
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t cp = drawable(nextCodePoint(text, i));
    if (f.boxes.find(cp) == f.boxes.end()) {
      f.bake(*m_font, cp);
      return true;
    }
  }
  return false;
}

std::vector<FontAtlas::Glyph> FontAtlas::layout(std::string_view text, float size, float& width, float outline) const {
  std::vector<Glyph> out;
  const int pixels = std::max(4, static_cast<int>(std::lround(size)));
  const int border = std::max(0, static_cast<int>(std::lround(outline)));
  Face& f = face(pixels, border);
  // The quads are in the size asked for; the bake is at the nearest whole pixel size.
  const float k = size / static_cast<float>(pixels);
  struct Placed {
    Vec2 min, max;
    Face::Box box;
  };
  std::vector<Placed> placed;
  float pen = 0.0f;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t cp = drawable(nextCodePoint(text, i));
    if (previous != 0) {
      pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&m_font->info, static_cast<int>(previous),
                                                              static_cast<int>(cp))) * f.scale * k;
    }
    const Face::Box b = f.bake(*m_font, cp);
    if (b.w > 0) {
      const float x = std::round(pen + static_cast<float>(b.xoff) * k);
      const float y = std::round(static_cast<float>(b.yoff) * k);
      placed.push_back({{x, y}, {x + static_cast<float>(b.w) * k, y + static_cast<float>(b.h) * k}, b});
    }
    pen += b.advance * k;
    previous = cp;
  }
  // After every character is baked, so all quads name the same (final) atlas.
  const TexturePtr& atlas = f.atlas();
  const auto tw = static_cast<float>(f.width);
  const auto th = static_cast<float>(f.height);
  for (const Placed& p : placed) {
    out.push_back({p.min, p.max, {static_cast<float>(p.box.x) / tw, static_cast<float>(p.box.y) / th},
                   {static_cast<float>(p.box.x + p.box.w) / tw, static_cast<float>(p.box.y + p.box.h) / th}, atlas});
  }
  width = pen;
  return out;
}

}  // namespace engine
