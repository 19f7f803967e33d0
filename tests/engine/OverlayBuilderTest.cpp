// The interface as overlay quads: image fills, text layout and the order elements are drawn in.
#include "engine/core/Engine.h"
#include "engine/render/DrawnPicture.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/OverlayBuilder.h"
#include "engine/render/Text.h"
#include "engine/render/UIElement.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace engine;

// Corners run from the top left clockwise and y grows downwards, so corner 1 is a bar's top right.
// The list is cleared between cases, so each size check counts only the latest call's quads.
TEST(OverlayBuilder, FillsCutImagesFromTheirStartingSide) {
  Image image;
  image.fillAmount = 0.25f;
  std::vector<OverlayQuad> out;
  OverlayBuilder::addImage(image, {0.0f, 0.0f}, {100.0f, 40.0f}, out);
  ASSERT_EQ(out.size(), 1u);
  // 0.25 of the 100-pixel width is 25. The texture coordinate is cut by the same share, so a
  // partly filled picture is cropped rather than squeezed into the bar.
  EXPECT_FLOAT_EQ(out[0].corners[1].x, 25.0f) << "horizontal: a quarter from the left";
  EXPECT_FLOAT_EQ(out[0].uvs[1].x, 0.25f);

  out.clear();
  image.fillMethod = Image::FillMethod::Vertical;
  OverlayBuilder::addImage(image, {0.0f, 0.0f}, {100.0f, 40.0f}, out);
  ASSERT_EQ(out.size(), 1u);
  // The box is 40 high and fills upwards, so a quarter leaves the top edge at 40 - 0.25 x 40 = 30.
  EXPECT_FLOAT_EQ(out[0].corners[0].y, 30.0f) << "vertical: a quarter from the bottom";

  out.clear();
  image.fillMethod = Image::FillMethod::Radial360;
  OverlayBuilder::addImage(image, {0.0f, 0.0f}, {100.0f, 100.0f}, out);
  ASSERT_FALSE(out.empty());
  // A radial fill is a fan around the centre, here (50, 50). Corner 1 of the first quad is the rim
  // point where the sweep begins, and corner 2 of the last is where it ends: from (50, 0) to (100,
  // 50) for a quarter turn.
  EXPECT_NEAR(out.front().corners[1].x, 50.0f, 1e-3f) << "radial: starts at the top";
  EXPECT_NEAR(out.front().corners[1].y, 0.0f, 1e-3f);
  EXPECT_NEAR(out.back().corners[2].x, 100.0f, 1e-3f) << "a quarter turn clockwise ends at the right";
  EXPECT_NEAR(out.back().corners[2].y, 50.0f, 1e-3f);

  out.clear();
  // An empty radial fill must add no quads at all, not one of zero area.
  image.fillAmount = 0.0f;
  OverlayBuilder::addImage(image, {0.0f, 0.0f}, {100.0f, 100.0f}, out);
  EXPECT_TRUE(out.empty());
}

// A quad shows its picture texel for pixel when its size in pixels equals its share of the picture
// in texels, it lies on whole pixels and it is not mirrored. Each case below breaks at most one of
// these.
TEST(OverlayQuad, ShowsItsPictureTexelForPixelOnlyAtItsOwnSizeOnWholePixels) {
  const Color white = Color::white();
  struct Case {
    const char* what;
    OverlayQuad quad;
    int width, height;  ///< The picture's texels.
    bool expected;
  };
  // The atlas cell is the least obvious match: (43 - 22) / 511 of 511 texels is 21, and the quad
  // is 63 - 42 = 21 pixels wide; down, both are 25. The slightly smaller character covers only
  // 20.86 pixels with the same 21 texels, so it must fail.
  const Case cases[] = {
      {"its own size on whole pixels", OverlayQuad::rect({10, 30}, {50, 50}, {0, 0}, {1, 1}, white, nullptr), 40, 20, true},
      {"a quarter of it, as a fill shows", OverlayQuad::rect({10, 30}, {20, 50}, {0, 0}, {0.25f, 1}, white, nullptr), 40, 20, true},
      {"a character's cell of an atlas", OverlayQuad::rect({42, 48}, {63, 73}, {22.0f / 511, 1.0f / 63}, {43.0f / 511, 26.0f / 63}, white, nullptr), 511, 63, true},
      {"half a pixel across", OverlayQuad::rect({10.5f, 30}, {50.5f, 50}, {0, 0}, {1, 1}, white, nullptr), 40, 20, false},
      {"half a pixel down", OverlayQuad::rect({10, 30.5f}, {50, 50.5f}, {0, 0}, {1, 1}, white, nullptr), 40, 20, false},
      {"a pixel larger", OverlayQuad::rect({10, 30}, {51, 50}, {0, 0}, {1, 1}, white, nullptr), 40, 20, false},
      {"painted larger and shrunk", OverlayQuad::rect({10, 30}, {50, 50}, {0, 0}, {1, 1}, white, nullptr), 44, 22, false},
      {"a character a little smaller than baked", OverlayQuad::rect({42, 48}, {62.86f, 72.83f}, {22.0f / 511, 1.0f / 63}, {43.0f / 511, 26.0f / 63}, white, nullptr), 511, 63, false},
      {"mirrored", OverlayQuad::rect({10, 30}, {50, 50}, {1, 0}, {0, 1}, white, nullptr), 40, 20, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.quad.texelForPixel(c.width, c.height), c.expected) << c.what;
  }
  // A dial's wedges, each a triangle from the centre, on whole pixels at the picture's size.
  Image dial;
  // 0.6 of a turn is 216 degrees, past the half-way point, so the sweep needs several wedges and
  // the loop below sees slanted edges as well as straight ones.
  dial.fillMethod = Image::FillMethod::Radial360;
  dial.fillAmount = 0.6f;
  std::vector<OverlayQuad> wedges;
  OverlayBuilder::addImage(dial, {100, 200}, {164, 264}, wedges);
  // Without this check an empty list would let the loop below pass having tested nothing.
  ASSERT_GT(wedges.size(), 1u);
  for (const OverlayQuad& q : wedges) {
    EXPECT_TRUE(q.texelForPixel(64, 64)) << "a wedge at its own size";
    // The wedges keep their 64-pixel box while the picture is said to have 72 texels a side, so
    // texels would be shrunk to fit.
    EXPECT_FALSE(q.texelForPixel(72, 72)) << "a wedge of a larger painting";
  }
}

// Siblings are drawn in index order, so a later one covers an earlier one. An inactive sibling
// still holds its place in that order but adds no quad.
TEST(OverlayBuilder, DrawsActiveElementsInHierarchyOrder) {
  Engine e;
  Scene& s = e.scene();
  SceneObject& canvas = s.create("Canvas");
  SceneObject& back = s.create("Back", &canvas);
  back.addComponent<UIElement>();
  back.addComponent<Image>().color = Color::red();
  SceneObject& hidden = s.create("Hidden", &canvas);
  hidden.addComponent<UIElement>();
  hidden.addComponent<Image>();
  hidden.setActive(false);
  SceneObject& front = s.create("Front", &canvas);
  front.addComponent<UIElement>().rect = {0.5f, 0.5f, 0.5f, 0.5f};
  front.addComponent<Image>().color = Color::black();
  // The order was Back, Hidden, Front; moving Back to index 2 makes it Hidden, Front, Back.
  // Front's black quad must therefore come out first.
  back.setSiblingIndex(2);  // now drawn last, on top

  std::vector<OverlayQuad> out;
  OverlayBuilder::build(s, 200, 400, nullptr, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].color, Color::black());
  // Front's rectangle starts at half the width and half the height. The column is centred in the
  // window, so its middle is the window's middle: (100, 200) of 200 x 400.
  EXPECT_FLOAT_EQ(out[0].corners[0].x, 100.0f);
  EXPECT_FLOAT_EQ(out[0].corners[0].y, 200.0f);
  EXPECT_EQ(out[1].color, Color::red());
}

// A pin moves the column an element is laid out in, and its children must move with it. Drawing
// and hit testing work out the layout separately in this test, so both are checked against the
// same numbers.
TEST(OverlayBuilder, APinnedElementAndThoseUnderItAreDrawnAndHitAtTheWindowsTop) {
  Engine e;
  Scene& s = e.scene();
  SceneObject& canvas = s.create("Canvas");
  // The same rectangle of the column three times: pinned to the top, under a pinned element, and
  // in the column; each a different colour, so the quads tell them apart.
  const Rect band{0.0f, 0.05f, 1.0f, 0.1f};
  SceneObject& pinned = s.create("Pinned", &canvas);
  auto& pin = pinned.addComponent<UIElement>();
  pin.rect = band;
  pin.pin = UiPin::Top;
  pinned.addComponent<Image>().color = Color::red();
  SceneObject& under = s.create("Under", &pinned);
  // Rectangles are fractions of the column, not of the parent. Read as a fraction of the
  // 80-pixel-high parent, the same y would land at 44 instead of 40.
  under.addComponent<UIElement>().rect = {0.5f, band.y, 0.5f, band.h};
  under.addComponent<Image>().color = Color::black();
  SceneObject& centred = s.create("Centred", &canvas);
  // Unpinned, this one lands at 100 + 0.5 x 800 = 500, which shows that the pin beside it leaves
  // the rest of the column alone.
  centred.addComponent<UIElement>().rect = {0.0f, 0.5f, 1.0f, 0.1f};
  centred.addComponent<Image>().color = Color::white();

  // 450x1000: the column is the window's width and 800 pixels high, 100 below the window's top.
  std::vector<OverlayQuad> out;
  OverlayBuilder::build(s, 450, 1000, nullptr, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FLOAT_EQ(out[0].corners[0].y, 40.0f) << "pinned: 0.05 of the column below the window's top";
  EXPECT_FLOAT_EQ(out[1].corners[0].y, 40.0f) << "under a pinned element";
  EXPECT_FLOAT_EQ(out[2].corners[0].y, 500.0f) << "in the centred column";

  EventSystem& events = EventSystem::of(e);
  // The hit test needs the same window size as the build call, as the column and its offset follow
  // from it.
  events.setScreenSize(450, 1000);
  // Hits are asked in fractions of the window: (0.25, 0.05) is pixel (112.5, 50). The pinned band
  // runs from y 40 to 120, and its child covers only the right half.
  EXPECT_EQ(events.hit(s, {0.25f, 0.05f}), &pinned) << "hit where it is drawn";
  // Both elements cover this point. The child wins because it is drawn later and so lies on top.
  EXPECT_EQ(events.hit(s, {0.75f, 0.05f}), &under);
  // y is 150 here, below the pinned band's end at 120. In the centred column the band would run
  // from 140 to 220 and be hit.
  EXPECT_EQ(events.hit(s, {0.25f, 0.15f}), nullptr) << "not where the centred column would put it";

  // In the reference shape the pin changes nothing.
  out.clear();
  // 540 x 960 has the column's own 9:16 shape, so the column fills the window and there is no
  // offset to remove: 0.05 x 960 = 48 with or without the pin.
  OverlayBuilder::build(s, 540, 960, nullptr, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FLOAT_EQ(out[0].corners[0].y, 48.0f);
}

// prepareText answers true while it still found something to bake and false once nothing is left,
// so a caller can spread the work over frames by calling it until it says false.
TEST(OverlayBuilder, BakesLabelsAheadHiddenScreensAndEveryDigitOfACounterIncluded) {
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  Engine e;
  Scene& s = e.scene();
  SceneObject& canvas = s.create("Canvas");
  SceneObject& screen = s.create("GameOver", &canvas);
  // The label sits under an inactive parent. Baking ahead has to look there too, or the text would
  // be baked in the very frame the screen opens.
  screen.setActive(false);
  SceneObject& label = s.create("Score", &screen);
  label.addComponent<UIElement>();
  Text& text = label.addComponent<Text>();
  text.text = "GO 12";
  text.fontSize = 40.0f;     // 40 pixels on a 960-pixel-high screen
  text.outlineWidth = 0.1f;  // a 4-pixel border
  int calls = 0;
  // The cap of 1000 turns a prepareText that never finishes into a failed check instead of a test
  // that hangs.
  while (calls < 1000 && OverlayBuilder::prepareText(s, 540, 960, *font)) {
    ++calls;
  }
  EXPECT_GT(calls, 1) << "one character a call";
  EXPECT_LT(calls, 1000);
  // A false from prepare means there was nothing to do. The label holds only the digits 1 and 2,
  // yet all ten must be there, both in the plain atlas and in the one with the border of 0.1 x 40
  // = 4 pixels.
  for (const float border : {0.0f, 4.0f}) {
    EXPECT_FALSE(font->prepare("GO 0123456789", 40.0f, border)) << "border " << border;
  }
  EXPECT_FALSE(OverlayBuilder::prepareText(s, 540, 960, *font)) << "nothing left";
}

TEST(OverlayBuilder, PaintsAheadThePicturesAnAnimationNamesHiddenOrNot) {
  Engine e;
  Scene& s = e.scene();
  SceneObject& ring = s.create("Ring");
  ring.addComponent<UIElement>().rect = {0.25f, 0.25f, 0.2f, 0.1f};  // 108 x 96 pixels of 540 x 960
  ring.setActive(false);
  int draws = 0;
  Image& image = ring.addComponent<Image>();
  // The painter counts its runs through a reference, so draws must outlive the picture's use. It
  // runs only when a size is first needed, not when the picture is made.
  image.drawn = std::make_shared<const DrawnPicture>([&draws](int w, int h, int) {
    ++draws;
    return Texture::solid("ring", w, h, Color::white());
  });
  // Each entry is a factor on the element's own size: 1.5 x 108 = 162 and 1.5 x 96 = 144.
  image.drawnAhead = {1.5f};
  SceneObject& plain = s.create("Plain");
  plain.addComponent<UIElement>();
  plain.addComponent<Image>().drawn = image.drawn;  // names nothing ahead: painted when shown
  // Two sizes are wanted, so two calls find work and the third does not. That third answer also
  // shows that Plain, which shares the picture but lists no factors, was left out.
  EXPECT_TRUE(OverlayBuilder::preparePicture(s, 540, 960));
  EXPECT_TRUE(OverlayBuilder::preparePicture(s, 540, 960));
  EXPECT_FALSE(OverlayBuilder::preparePicture(s, 540, 960));
  EXPECT_EQ(draws, 2) << "one painting a call, its own size and the one named";
  EXPECT_TRUE(image.drawn->has(108, 96, 0));
  EXPECT_TRUE(image.drawn->has(162, 144, 0));
}

TEST(FontAtlas, AtlasSidesAreNeverPowersOfTwoAsTheyGrow) {
  // The interface's pictures, drawn at their shown size, almost never have a power-of-two side; a
  // software renderer builds separate machine code for pictures that do, so text sharing the
  // pictures' kind costs the first frame one compile fewer.
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  // n & (n - 1) clears the lowest set bit, which leaves nothing only for a power of two: 64 & 63
  // is 0, while 63 & 62 is 62.
  const auto isPowerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
  std::string many;
  // '~' is 126, so c ends the loop at 127, which still fits a signed char.
  for (char c = '!'; c <= '~'; ++c) {
    many += c;
  }
  for (const float size : {12.0f, 40.0f, 160.0f}) {
    float w = 0.0f;
    for (const std::string& text : {std::string("8"), many}) {  // one character, then enough to grow it
      const auto glyphs = font->layout(text, size, w);
      ASSERT_FALSE(glyphs.empty());
      // The atlas is taken from the glyphs of the latest layout, since growing may have replaced
      // the texture an earlier layout returned.
      const engine::Texture& atlas = *glyphs[0].texture;
      EXPECT_FALSE(isPowerOfTwo(atlas.width)) << size << " px: " << atlas.width;
      EXPECT_FALSE(isPowerOfTwo(atlas.height)) << size << " px: " << atlas.height;
    }
  }
}

TEST(FontAtlas, LaysOutLinesAndReadsUtf8) {
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  float one = 0.0f;
  float two = 0.0f;
  // layout returns one quad per character that has ink and writes the advance width of the text
  // through its third argument.
  EXPECT_EQ(font->layout("8", 40.0f, one).size(), 1u);
  EXPECT_EQ(font->layout("88", 80.0f, two).size(), 2u);
  EXPECT_NEAR(two, one * 4.0f, 0.01f) << "twice the characters at twice the size";
  float w = 0.0f;
  EXPECT_EQ(font->layout("a b", 40.0f, w).size(), 2u) << "a space advances but draws nothing";
  // The two bytes decode to (0x03 << 6) | 0x29 = 0xE9, one character. Read byte by byte they would
  // give two quads.
  EXPECT_EQ(font->layout("\xC3\xA9", 40.0f, w).size(), 1u) << "e acute is one glyph";
  // 0xC3 promises a second byte and the string ends instead. The reader must stop at the end and
  // still yield one visible glyph.
  const auto bad = font->layout("\xC3", 40.0f, w);
  const auto question = font->layout("?", 40.0f, one);
  ASSERT_EQ(bad.size(), 1u);
  // An equal uvMin means both quads point at the same cell of the atlas.
  EXPECT_EQ(bad[0].uvMin, question[0].uvMin) << "a broken sequence shows a question mark";
  EXPECT_GT(font->capHeight(40.0f), 20.0f);

  // A failed load returns null and names the file in the error text, so the message can be shown
  // to the user as it is.
  EXPECT_FALSE(FontAtlas::load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

/// The ink of a glyph's quad in its atlas, row by row from the top.
std::vector<unsigned char> inkOf(const FontAtlas::Glyph& g, int& w, int& h) {
  const Texture& t = *g.texture;
  // Texture coordinates are texel positions divided by the atlas size. Multiplying back can land
  // just below a whole number, so the result is rounded rather than cut off, which could lose a
  // row or column.
  const int x0 = static_cast<int>(std::lround(g.uvMin.x * static_cast<float>(t.width)));
  const int y0 = static_cast<int>(std::lround(g.uvMin.y * static_cast<float>(t.height)));
  w = static_cast<int>(std::lround(g.uvMax.x * static_cast<float>(t.width))) - x0;
  h = static_cast<int>(std::lround(g.uvMax.y * static_cast<float>(t.height))) - y0;
  std::vector<unsigned char> ink;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The alpha is brought back to a byte so that inks can be compared exactly. Pixels are
      // stored row by row: (x, y) is at y * w + x.
      ink.push_back(static_cast<unsigned char>(std::lround(t.texel(x0 + x, y0 + y).a * 255.0f)));
    }
  }
  return ink;
}

// A border is the character's ink spread by its width: each pixel the strongest ink within the
// width of it, fading over one more pixel (the plain definition, pixel by pixel, against the
// atlas's quicker one).
TEST(FontAtlas, ABorderIsTheStrongestInkWithinItsWidthFadingOverOnePixel) {
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  for (const auto& [size, border] : {std::pair{24.0f, 1}, std::pair{48.0f, 3}, std::pair{64.0f, 5}}) {
    for (const char* ch : {"A", "@", "g"}) {
      SCOPED_TRACE(std::string(ch) + " at " + std::to_string(size) + " px, border " + std::to_string(border));
      float advance = 0.0f;
      const auto plain = font->layout(ch, size, advance);
      const auto outlined = font->layout(ch, size, advance, static_cast<float>(border));
      ASSERT_EQ(plain.size(), 1u);
      ASSERT_EQ(outlined.size(), 1u);
      int w = 0, h = 0, ow = 0, oh = 0;
      const auto ink = inkOf(plain[0], w, h);
      const auto grown = inkOf(outlined[0], ow, oh);
      // The border adds its width on both sides, so 3 makes a 20-pixel-wide glyph 26 wide. The
      // sizes must match before the pixels are compared, as the indices below rely on them.
      ASSERT_EQ(ow, w + 2 * border);
      ASSERT_EQ(oh, h + 2 * border);
      int wrong = 0;
      for (int oy = 0; oy < oh; ++oy) {
        for (int ox = 0; ox < ow; ++ox) {
          long best = 0;
          for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
              // The outlined cell begins one border further out than the plain one, so its pixel
              // (ox, oy) lies over plain pixel (ox - border, oy - border).
              const int dx = ox - border - x;
              const int dy = oy - border - y;
              const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
              // The weight is 1 up to the border's width and falls to 0 one pixel further on. With
              // a border of 3, distance 3 gives 1, the square root of 13 (about 3.61) gives 0.39,
              // and 4 gives 0.
              const float k = std::clamp(static_cast<float>(border) + 1.0f - d, 0.0f, 1.0f);
              best = std::max(best, std::lround(static_cast<float>(ink[static_cast<std::size_t>(y * w + x)]) * k));
            }
          }
          // Pixels are compared without tolerance, and mismatches are counted so that a failure
          // prints one line instead of thousands.
          wrong += grown[static_cast<std::size_t>(oy * ow + ox)] != best ? 1 : 0;
        }
      }
      EXPECT_EQ(wrong, 0) << "of " << ow * oh << " pixels";
    }
  }
}

// Baking a large character with a border takes milliseconds: ahead of time it goes one character
// a call, and never at the cost of the atlases in use.
TEST(FontAtlas, PreparesOneCharacterACallAndNeverCrowdsOutTheAtlasesInUse) {
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  // The text has two characters, so two calls bake and the third finds nothing to do.
  EXPECT_TRUE(font->prepare("AB", 40.0f, 3.0f));
  EXPECT_TRUE(font->prepare("AB", 40.0f, 3.0f));
  EXPECT_FALSE(font->prepare("AB", 40.0f, 3.0f)) << "both baked";
  EXPECT_TRUE(font->prepare("AB", 40.0f)) << "without the border is an atlas of its own";
  float w = 0.0f;
  // The count is taken after preparing: laying out the same text at the same size and border must
  // reuse the prepared atlas and not make another.
  const std::size_t faces = font->faceCount();
  const auto quads = font->layout("AB", 40.0f, w, 3.0f);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(font->faceCount(), faces);
  EXPECT_EQ(quads[0].texture, quads[1].texture);
  // Many sizes drawn: a new one is not baked ahead, as making it could drop them all.
  for (int px = 10; font->faceCount() < 24; ++px) {
    // Each new size adds an atlas. Two exist already, so 22 sizes, from 10 to 31 pixels, bring the
    // count to 24.
    font->layout("A", static_cast<float>(px), w);
  }
  // Here false means the request was declined, not that the character is baked. It is then left to
  // be baked when it is drawn.
  EXPECT_FALSE(font->prepare("A", 200.0f));
  EXPECT_EQ(font->faceCount(), 24u);
}

TEST(FontAtlas, EveryCharacterIsInkedInsideItsQuadOfItsAtlas) {
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  // Every character from ' ' to U+00FF: its quad inside its atlas, and ink inside its quad.
  for (std::uint32_t cp = 0x21; cp <= 0xFF; ++cp) {
    if (cp >= 0x7F && cp < 0xA1) {
      continue;  // controls and the no-break space draw nothing
    }
    std::string text;
    if (cp < 0x80) {
      text.push_back(static_cast<char>(cp));
    } else {
      // From 0x80 up, UTF-8 needs two bytes in this range: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80
      // | 0x29 = 0xA9.
      text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    float w = 0.0f;
    const auto glyphs = font->layout(text, 48.0f, w);
    ASSERT_EQ(glyphs.size(), 1u) << cp;
    const auto& g = glyphs[0];
    ASSERT_TRUE(g.texture && g.texture->valid()) << cp;
    const Texture& t = *g.texture;
    ASSERT_LE(g.uvMax.y, 1.0f) << cp;
    ASSERT_LE(g.uvMax.x, 1.0f) << cp;
    float ink = 0.0f;
    const int x0 = static_cast<int>(g.uvMin.x * static_cast<float>(t.width));
    const int x1 = static_cast<int>(g.uvMax.x * static_cast<float>(t.width));
    const int y0 = static_cast<int>(g.uvMin.y * static_cast<float>(t.height));
    const int y1 = static_cast<int>(g.uvMax.y * static_cast<float>(t.height));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        ink = std::max(ink, t.texel(x, y).a);
      }
    }
    // The strongest alpha in the cell is enough to tell a drawn character from a quad that points
    // at an empty part of the atlas.
    EXPECT_GT(ink, 0.5f) << "character " << cp << " has no ink in its quad";
  }
}

TEST(FontAtlas, CharactersAreRasterisedAtTheSizeTheyAreDrawnSoATexelIsAPixel) {
  std::string error;
  auto font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
  ASSERT_TRUE(font) << error;
  for (const float size : {20.0f, 48.0f, 134.0f}) {
    SCOPED_TRACE(size);
    float w = 0.0f;
    const auto glyphs = font->layout("B", size, w);
    ASSERT_EQ(glyphs.size(), 1u);
    const FontAtlas::Glyph& g = glyphs[0];
    // The span in texture coordinates times the atlas height gives the glyph's height in texels,
    // to be held against the quad's height in pixels.
    const float texelsHigh = (g.uvMax.y - g.uvMin.y) * static_cast<float>(g.texture->height);
    EXPECT_NEAR(texelsHigh, g.max.y - g.min.y, 0.5f) << "the quad is as many pixels high as its texels";
    EXPECT_FLOAT_EQ(g.min.x, std::round(g.min.x)) << "on whole pixels";
  }
  float w = 0.0f;
  const auto plain = font->layout("B", 48.0f, w);
  const auto outlined = font->layout("B", 48.0f, w, 3.0f);
  // A width of 3 is added on the left and on the right, so the quad is 6 wider.
  EXPECT_NEAR(outlined[0].max.x - outlined[0].min.x, plain[0].max.x - plain[0].min.x + 6.0f, 0.01f)
      << "an outline grows the character by its width on each side";
  EXPECT_NE(outlined[0].texture, plain[0].texture);
  // Sizes 20, 48 and 134 without an outline make three, and 48 with one makes the fourth. Laying
  // out 48 again reused its atlas.
  EXPECT_EQ(font->faceCount(), 4u) << "one atlas per size and outline";
}

}  // namespace

namespace {

TEST(DrawnPicture, AnImageWithOneIsDrawnOnceAtItsPixelSizePerVariant) {
  int draws = 0;
  auto picture = std::make_shared<const engine::DrawnPicture>([&draws](int w, int h, int variant) {
    ++draws;
    return engine::Texture::solid("v" + std::to_string(variant), w, h, engine::Color::white());
  });
  engine::Image image;
  image.drawn = picture;
  std::vector<engine::OverlayQuad> out;
  // The edges are rounded to whole pixels, 10.2 to 10 and 110.4 to 110, and the painting's width
  // is the distance between them, 100.
  engine::OverlayBuilder::addImage(image, {10.2f, 20.0f}, {110.4f, 60.0f}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].texture->width, 100) << "the element's pixel width";
  EXPECT_EQ(out[0].texture->height, 40);
  EXPECT_FLOAT_EQ(out[0].corners[0].x, 10.0f) << "placed on whole pixels";
  engine::OverlayBuilder::addImage(image, {10.2f, 20.0f}, {110.4f, 60.0f}, out);
  EXPECT_EQ(draws, 1) << "kept for the next frame";
  // A neighbour a pixel wider shares the picture without redrawing either size.
  engine::OverlayBuilder::addImage(image, {0.0f, 0.0f}, {101.0f, 40.0f}, out);
  // Back at the first size after another was painted: both are kept side by side, so the count
  // stays at 2.
  engine::OverlayBuilder::addImage(image, {10.2f, 20.0f}, {110.4f, 60.0f}, out);
  EXPECT_EQ(draws, 2);
  // The variant is part of what a painting is kept under, so the same size has to be painted again
  // for variant 3.
  image.drawnVariant = 3;
  engine::OverlayBuilder::addImage(image, {10.2f, 20.0f}, {110.4f, 60.0f}, out);
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(out.back().texture->name, "v3");
  // Painted larger while its size animates, shown at its own size.
  image.drawnOversize = 1.5f;
  engine::OverlayBuilder::addImage(image, {10.2f, 20.0f}, {110.4f, 60.0f}, out);
  // 1.5 x 100 and 1.5 x 40 texels are painted, while the quad stays 100 pixels wide.
  EXPECT_EQ(out.back().texture->width, 150);
  EXPECT_EQ(out.back().texture->height, 60);
  EXPECT_FLOAT_EQ(out.back().corners[2].x - out.back().corners[0].x, 100.0f);
}

TEST(DrawnPicture, AnElementAnimatedThroughManySizesLetsTheOldOnesGoButNotTheOnesInUse) {
  std::vector<int> drawnWidths;
  const engine::DrawnPicture picture([&drawnWidths](int w, int h, int variant) {
    drawnWidths.push_back(w);
    return engine::Texture::solid("v" + std::to_string(variant), w, h, engine::Color::white());
  });
  // A still element at 40 x 40 shows every frame beside one growing a pixel a frame.
  const int grown = static_cast<int>(engine::DrawnPicture::kKept) * 3;
  for (int w = 50; w < 50 + grown; ++w) {
    // Asking for the 40-wide painting in each round marks it as in use. Dropping by age of
    // painting alone would lose it, although it was painted first.
    EXPECT_EQ(picture.at(40, 40, 0)->width, 40);
    EXPECT_EQ(picture.at(w, 40, 0)->width, w);
  }
  EXPECT_EQ(std::count(drawnWidths.begin(), drawnWidths.end(), 40), 1) << "the size in use every frame is kept";
  // One painting for each growing size and one for the still element.
  EXPECT_EQ(drawnWidths.size(), static_cast<std::size_t>(grown) + 1u) << "each new size drawn once";
  // The last sizes are still kept; the first are gone and drawn again when asked for.
  picture.at(50 + grown - 1, 40, 0);
  EXPECT_EQ(drawnWidths.size(), static_cast<std::size_t>(grown) + 1u);
  // 50 was the first growing size and was not asked for since, so it has been dropped and the
  // count goes up by one.
  picture.at(50, 40, 0);
  EXPECT_EQ(drawnWidths.size(), static_cast<std::size_t>(grown) + 2u) << "a size long unused was let go";
}

}  // namespace
