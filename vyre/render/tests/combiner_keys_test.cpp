/*
 * Draws one small rectangle per combiner and blender setting in a single frame, then compares a
 * pixel of each rectangle with a colour worked out separately on floats. A Key holds the settings:
 * combineW0, combineW1 and blender pack selectors into command bits, while expectedPixel takes the
 * same Key, runs Model::cycle once or twice and then resolves the blender to a colour and a
 * weight. Both sides start from the same colour constants, and the framebuffer input is read back
 * from a pixel no rectangle touches. The drawing and checking loops both derive positions from the
 * key's index, so their grid formulas must agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "textured_render_fixture.h"

namespace Vyre::testing {
namespace {

using Color = std::array<float, 4>;

// The colour combiner and blender written out from their rules, on floats.
struct Model {
  // These have no defaults and must be filled before cycle or expectedPixel is called. Channels
  // run from 0 to 1, with alpha at index 3.
  Color texel0, texel1, prim, env, blend, fog;
  Color shade = {0, 0, 0, 0};  // rectangles carry no shade
  // The test leaves both at these values, so an input of lodFraction multiplies by one and
  // primLodFraction by zero.
  float lodFraction = 1.0f, primLodFraction = 0.0f;

  // Brings a value back by one period of 512/255, which is also the width of the ranges passed in.
  // With limits of -128.5/255 and 383.5/255, 400/255 becomes -112/255 and a later clamp makes it
  // 0, whereas 345/255 stays and clamps to 1. Only one period is corrected, so values further out
  // remain outside the range.
  static float wrap(float x, float lo, float hi) {
    if (x <= lo)
      x += 512.0f / 255.0f;
    if (x >= hi)
      x -= 512.0f / 255.0f;
    return x;
  }
  // Selector tables: colour A, B, C, D and alpha A/B/D, alpha C, to inputs; then inputs.
  Color colour(uint32_t input, const Color& combined, bool second) const {
    // In the second cycle the two texels trade places: selector 1 then reads texel1 and selector 2
    // reads texel0. One-cycle keys pass false and see them unswapped.
    const Color& t0 = second ? texel1 : texel0;
    const Color& t1 = second ? texel0 : texel1;
    const auto all = [](float v) { return Color{v, v, v, v}; };
    switch (input) {
      case 0:
        return combined;
      case 1:
        return t0;
      case 2:
        return t1;
      case 3:
        return prim;
      case 4:
        return shade;
      case 5:
        return env;
      case 8:
        return all(combined[3]);
      case 9:
        return all(t0[3]);
      case 10:
        return all(t1[3]);
      case 11:
        return all(prim[3]);
      case 12:
        return all(shade[3]);
      case 13:
        return all(env[3]);
      case 14:
        return all(lodFraction);
      case 15:
        return all(primLodFraction);
      case 19:
        return all(1.0f);
      default:
        return all(0.0f);  // key centre and scale, K4, K5 are 0 here; no noise
    }
  }
  float alpha(uint32_t input, const Color& combined, bool second) const {
    const Color& t0 = second ? texel1 : texel0;
    const Color& t1 = second ? texel0 : texel1;
    // The index must be 0 to 9, which is the range aa and ac produce for selectors 0 to 7; nothing
    // here checks it.
    const float values[] = {combined[3], t0[3], t1[3], prim[3], shade[3], env[3], lodFraction, primLodFraction, 1, 0};
    return values[input];
  }
  // The same selector number means different inputs in different slots, so each slot has its own
  // map into the shared numbering of colour(). Here 6 becomes 19, the constant one, and 15 becomes
  // 20, which falls to the zero default.
  static uint32_t a(uint32_t s) { return s <= 5 ? s : (s == 6 ? 19 : (s == 7 ? 16 : 20)); }
  static uint32_t b(uint32_t s) { return s <= 5 ? s : (s == 6 ? 6 : (s == 7 ? 17 : 20)); }
  // Slot C reaches the alphas and fractions through an offset of one: 7 to 14 become 8 to 15. So 9
  // gives the alpha of t1, 13 gives lodFraction and 14 gives primLodFraction.
  static uint32_t c(uint32_t s) { return s <= 5 ? s : (s == 6 ? 7 : (s <= 14 ? s + 1 : (s == 15 ? 18 : 20))); }
  static uint32_t d(uint32_t s) { return s <= 5 ? s : (s == 6 ? 19 : 20); }
  static uint32_t aa(uint32_t s) { return s == 0 ? 0 : (s <= 5 ? s : (s == 6 ? 8 : 9)); }
  // Alpha C has no constant one: 0 selects lodFraction and 6 selects primLodFraction, while 7
  // selects zero. In the other alpha slots 0 is the combined alpha and 6 is one.
  static uint32_t ac(uint32_t s) { return s == 0 ? 6 : (s <= 5 ? s : (s == 6 ? 7 : 9)); }

  Color cycle(const std::array<uint32_t, 8>& s, const Color& combined, bool second) const {
    Color out;
    const Color A = colour(a(s[0]), combined, second), B = colour(b(s[1]), combined, second),
                C = colour(c(s[2]), combined, second), D = colour(d(s[3]), combined, second);
    // Nothing is wrapped or clamped here; the caller does that, because the range depends on what
    // reads the result.
    for (int i = 0; i < 3; ++i)
      out[i] = (A[i] - B[i]) * C[i] + D[i];
    out[3] =
        (alpha(aa(s[4]), combined, second) - alpha(aa(s[5]), combined, second)) * alpha(ac(s[6]), combined, second) +
        alpha(aa(s[7]), combined, second);
    return out;
  }
};

// One key: the combiner's two sets {A, B, C, D, alpha A, B, C, D}, the cycle type and
// the other-mode low word (blender, force blend, alpha compare).
struct Key {
  const char* name;
  // One-cycle keys fill only set1, which is the set expectedPixel reads for them.
  std::array<uint32_t, 8> set0, set1;
  uint32_t cycleType;
  uint32_t otherModeLow;
};

// Fields are not masked, so an oversized selector would spill into its neighbour: A and B have
// four bits, C has five, and D and the alpha selectors have three. That is why zero is written as
// 15 for A and 31 for C.
uint32_t combineW0(const Key& k) {
  return 0xFC000000u | k.set0[0] << 20 | k.set0[2] << 15 | k.set0[4] << 12 | k.set0[6] << 9 | k.set1[0] << 5 |
         k.set1[2];
}
uint32_t combineW1(const Key& k) {
  return k.set0[1] << 28 | k.set1[1] << 24 | k.set1[4] << 21 | k.set1[6] << 18 | k.set0[3] << 15 | k.set0[5] << 12 |
         k.set0[7] << 9 | k.set1[3] << 6 | k.set1[5] << 3 | k.set1[7];
}
// Each selector takes two bits, and the two cycles interleave: P1 sits at bit 30 and P2 at 28, A1
// at 26 and A2 at 24, and so on. blender(0, 0, 1, 0) is therefore 1 << 22.
uint32_t blender(uint32_t p1, uint32_t a1, uint32_t m1, uint32_t b1, uint32_t p2 = 0, uint32_t a2 = 0, uint32_t m2 = 0,
                 uint32_t b2 = 0) {
  return p1 << 30 | a1 << 26 | m1 << 22 | b1 << 18 | p2 << 28 | a2 << 24 | m2 << 20 | b2 << 16;
}
constexpr uint32_t kForceBlend = 1u << 14;

// The pixel the rules give over a framebuffer colour `fb`; false when it is discarded.
bool expectedPixel(const Model& m, const Key& k, const Color& fb, std::array<float, 3>& out) {
  const Color zero = {0, 0, 0, 0};
  Color last, first;
  if (k.cycleType == 1) {
    first = m.cycle(k.set0, zero, false);
    // When the second cycle multiplies by the combined colour, the first result wraps at plus or
    // minus 256/255 instead. A doubled red texel of 330/255 then becomes -182/255, where the
    // ordinary range would keep it. Alpha keeps the ordinary range in both cases.
    const bool wide = k.set1[2] == 0;
    Color combined;
    for (int i = 0; i < 3; ++i)
      combined[i] = Model::wrap(first[i], wide ? -256.0f / 255 : -128.5f / 255, wide ? 256.0f / 255 : 383.5f / 255);
    combined[3] = Model::wrap(first[3], -128.5f / 255, 383.5f / 255);
    last = m.cycle(k.set1, combined, true);
  } else {
    first = last = m.cycle(k.set1, zero, false);
  }
  Color c;
  for (int i = 0; i < 4; ++i)
    c[i] = std::clamp(Model::wrap(last[i], -128.5f / 255, 383.5f / 255), 0.0f, 1.0f);
  // The compare uses the first cycle's alpha even when two cycles run. The threshold is the blend
  // colour's alpha, here 0xA0, or 160/255, so a key whose alpha is 0 is dropped.
  const float compare = std::clamp(Model::wrap(first[3], -128.5f / 255, 383.5f / 255), 0.0f, 1.0f);
  if ((k.otherModeLow & 3) == 1 && compare < m.blend[3]) {
    return false;
  }
  // The blender: one cycle, or two, reduced to a colour and a weight.
  const bool force = (k.otherModeLow & kForceBlend) != 0;
  const auto sel = [&](uint32_t shift) { return (k.otherModeLow >> shift) & 3; };
  // p2 and m2 may be rewritten below, which is why the memory test at the end reads the selectors
  // afresh through sel.
  uint32_t p1 = sel(30), a1 = sel(26), m1 = sel(22), b1 = sel(18), p2 = sel(28), a2 = sel(24), m2 = sel(20),
           b2 = sel(16);
  using Rgb = std::array<float, 3>;
  // Selector 0 is the caller's `kk`: the combined colour in the first cycle, and usually the first
  // cycle's result in the second. White for selector 1 is not the framebuffer's colour, which
  // enters only through the weight in the final sum.
  const auto col = [&](uint32_t x, const Rgb& kk) -> Rgb {
    switch (x) {
      case 0:
        return kk;
      case 1:
        return {1, 1, 1};
      case 2:
        return {m.blend[0], m.blend[1], m.blend[2]};
      default:
        return {m.fog[0], m.fog[1], m.fog[2]};
    }
  };
  const auto alp = [&](uint32_t x) { return x == 0 ? c[3] : (x == 1 ? m.fog[3] : (x == 2 ? m.shade[3] : 0.0f)); };
  const auto wgt = [](uint32_t x, float av) { return x == 0 ? 1 - av : (x == 3 ? 0.0f : 1.0f); };
  // Divides by the sum of the weights, so weights adding to more than one do not brighten the
  // result. With weights 0.5 and 1, 64 and 96 give (32 + 96) / 1.5 = 85.3. The sum wraps at
  // 263/255 before the division.
  const auto mix = [&](uint32_t p, uint32_t a, uint32_t mm, uint32_t b, const Rgb& kk) {
    const float av = alp(a), bv = wgt(b, av);
    Rgb r;
    for (int i = 0; i < 3; ++i) {
      r[i] = std::fmod(col(p, kk)[i] * av + col(mm, kk)[i] * bv, 263.0f / 255) / std::max(av + bv, 1.0f / 255);
    }
    return r;
  };
  // True when the mix reduces to one input: either weight is the zero selector, or both colours
  // are the same and the weights add to one.
  const auto passthrough = [](uint32_t p, uint32_t a, uint32_t mm, uint32_t b) {
    return a == 3 || b == 3 || (p == mm && b == 0);
  };
  const Rgb cc = {c[0], c[1], c[2]};
  const uint32_t n = k.cycleType == 1 ? 2 : 1;
  // From here on the result is a colour and its weight f against the framebuffer: 1 replaces the
  // old pixel and 0 keeps it.
  Rgb colour1 = {0, 0, 0};
  float f1 = 0;
  bool pending = false;
  uint32_t selection = 0;
  // Without force blend no mixing takes place and P alone picks the output, so P = 1 keeps the
  // framebuffer.
  if (n == 1 && !force) {
    if (p1 == 1) {
      colour1 = {0, 0, 0};
      f1 = 0;
    } else {
      colour1 = col(p1, cc);
      f1 = 1;
    }
  } else if (passthrough(p1, a1, m1, b1)) {
    selection = a1 == 3 ? m1 : p1;
    if (n == 2) {
      // A first cycle that passes one input through is not resolved yet. Its selector is
      // remembered and replaces selector 0 in the second cycle, so even a framebuffer selection
      // can carry over.
      pending = true;
    } else if (p1 == 1 || m1 == 1) {
      f1 = 0;
    } else {
      colour1 = col(selection, cc);
      f1 = 1;
    }
  } else if (p1 == 1 || m1 == 1) {
    // The framebuffer's share becomes the weight. With P as the blend colour, M as the framebuffer
    // and a fog alpha of 0x50, f is 80/255, so about 0.31 blend colour and 0.69 old pixel remain.
    if (p1 == 1) {
      colour1 = col(m1, cc);
      f1 = 1 - alp(a1);
    } else {
      colour1 = col(p1, cc);
      f1 = alp(a1);
    }
  } else {
    colour1 = mix(p1, a1, m1, b1, cc);
    f1 = 1;
  }
  Rgb colour = colour1;
  float f = f1;
  if (n == 2) {
    const Rgb kk = pending ? cc : colour1;
    if (!force) {
      if (p2 == 1) {
        colour = colour1;
        f = 0;
      } else {
        colour = col(p2, kk);
        f = 1;
      }
    } else {
      const bool through = passthrough(p2, a2, m2, b2);
      if (pending) {
        if (p2 == 0)
          p2 = selection;
        else if (m2 == 0)
          m2 = selection;
      }
      // Must follow the substitution above, since a selector that was 0 may have just become 1.
      const bool framebuffer = p2 == 1 || m2 == 1;
      if (through) {
        if (framebuffer) {
          colour = colour1;
          f = 0;
        } else {
          colour = col(a2 == 3 ? m2 : p2, kk);
          f = 1;
        }
      } else if (framebuffer) {
        if (p2 == 1) {
          colour = col(m2, kk);
          f = 1 - alp(a2);
        } else {
          colour = col(p2, kk);
          f = alp(a2);
        }
      } else {
        colour = mix(p2, a2, m2, b2, kk);
        f = 1;
      }
    }
  }
  // Dual-source blending with the framebuffer, only where the key reads memory.
  const auto reads = [](uint32_t p, uint32_t a, uint32_t mm, uint32_t b) {
    return (p == 1 && a != 3) || (mm == 1 && b != 3);
  };
  bool memory = false;
  if (n == 1)
    memory = force ? reads(p1, a1, m1, b1) : sel(30) == 1;
  else
    memory =
        reads(sel(30), sel(26), sel(22), sel(18)) || (force ? reads(sel(28), sel(24), sel(20), sel(16)) : sel(28) == 1);
  // A key that never reads the framebuffer writes its colour fully, whatever weight was worked out
  // above.
  if (!memory)
    f = 1;
  for (int i = 0; i < 3; ++i)
    out[i] = colour[i] * f + fb[i] * (1 - f);
  return true;
}

class CombinerKeysTest : public TexturedRenderTest {
 protected:
  // An 8x8 RGBA16 texture of one value loaded at TMEM word `tmem`, tile `tile` on it.
  void uniformTexture(uint32_t address, uint16_t value, uint8_t tile, uint32_t tmem) {
    for (uint32_t i = 0; i < 64; ++i) {
      // Texels are stored high byte first.
      hle.memory.byte(address + 2 * i, static_cast<uint8_t>(value >> 8));
      hle.memory.byte(address + 2 * i + 1, static_cast<uint8_t>(value));
    }
    writer(0xFD000000u | 2u << 19 | 7u, address);
    // Tile 7 serves only for the load; the second pair of commands describes the same TMEM for
    // `tile`, which the rectangles sample. A row of eight 16-bit texels is 16 bytes, hence two
    // 64-bit words, and 7 << 2 is the last texel's coordinate with two fraction bits.
    writer(0xF5000000u | 2u << 19 | 2u << 9 | tmem, 7u << 24);
    writer(0xF4000000u, 7u << 24 | (7u << 2) << 12 | 7u << 2);
    writer(0xF5000000u | 2u << 19 | 2u << 9 | tmem, uint32_t{tile} << 24);
    writer(0xF2000000u, uint32_t{tile} << 24 | (7u << 2) << 12 | 7u << 2);
  }
};

Color rgba16(uint16_t v) {
  // Copies the top bits into the low ones so that 31 reaches 255 exactly; a field of 20 becomes
  // 160 | 5 = 165.
  const auto f = [](uint32_t x) { return static_cast<float>((x << 3) | (x >> 2)) / 255.0f; };
  return {f((v >> 11) & 31), f((v >> 6) & 31), f((v >> 1) & 31), (v & 1) ? 1.0f : 0.0f};
}
Color rgba32(uint32_t v) {
  return {float(v >> 24) / 255, float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255, float(v & 255) / 255};
}

TEST_F(CombinerKeysTest, KeysDrawAsTheCombinerAndBlenderRulesGive) {
  const uint16_t texel0 = 0xA52B, texel1 = 0x3C8F;
  const uint32_t prim = 0xC0406080, env = 0x20E0A040, blendColor = 0x4080C0A0, fog = 0x60A02050;
  const uint32_t background = 0x4211 << 16 | 0x4211;  // a 16-bit fill colour, twice
  // Selector names of the sets: colour A, B, C, D, alpha A, B, C, D.
  constexpr uint32_t T0 = 1, T1 = 2, PRIM = 3, ENV = 5, ZERO_A = 15, ZERO_C = 31, ZERO_D = 7, ONE_D = 6;
  constexpr uint32_t aT0 = 1, aPRIM = 3, aENV = 5, aONE = 6, aZERO = 7;
  // The first key can be checked by hand: red is 165 * 192 / 255, about 124. The order of the keys
  // also fixes where each is drawn.
  const Key keys[] = {
      {"texel times primitive", {}, {T0, ZERO_A, PRIM, ZERO_D, aT0, aZERO, aPRIM, aZERO}, 0, 0},
      {"texel minus environment, times texel alpha, plus primitive",
       {},
       {T0, ENV, 9, PRIM, aPRIM, aENV, aT0, aENV},
       0,
       0},
      {"lerp of the texels by the LOD fraction (1)", {}, {T1, T0, 14, T0, aONE, aZERO, aT0, aZERO}, 0, 0},
      {"one minus texel, overflow clamped", {}, {6, T0, 13, ONE_D, aONE, aT0, aONE, aZERO}, 0, 0},
      {"two cycles: texels blended by environment alpha, times primitive",
       {T0, T1, 13, T1, aT0, 2, aENV, 2},
       {0, ZERO_A, PRIM, ZERO_D, 0, aZERO, aPRIM, aZERO},
       1,
       0},
      {"two cycles: the second reads the first's wide-wrapped sum",
       {T0, ZERO_A, 13, T0, aONE, aZERO, aONE, aZERO},
       {PRIM, ZERO_A, 0, ZERO_D, aONE, aZERO, aONE, aZERO},
       1,
       0},
      {"translucent: combined over the framebuffer by its alpha",
       {},
       {T0, ZERO_A, PRIM, ZERO_D, aT0, aZERO, aPRIM, aZERO},
       0,
       blender(0, 0, 1, 0) | kForceBlend},
      {"blend colour over the framebuffer by fog alpha",
       {},
       {T0, ZERO_A, ZERO_C, ZERO_D, aONE, aZERO, aONE, aZERO},
       0,
       blender(2, 1, 1, 0) | kForceBlend},
      {"without force blend the framebuffer stays",
       {},
       {T0, ZERO_A, ZERO_C, T0, aONE, aZERO, aONE, aZERO},
       0,
       blender(1, 0, 0, 0)},
      {"two cycles: fog then translucent",
       {T0, ZERO_A, ZERO_C, T0, aENV, aZERO, aONE, aZERO},
       {0, ZERO_A, ZERO_C, 0, 0, aZERO, aONE, 0},
       1,
       blender(3, 2, 0, 0, 0, 0, 1, 0) | kForceBlend},
      {"two cycles: a passing first cycle hands the combined colour to a blend",
       {T0, ZERO_A, ZERO_C, T0, aPRIM, aZERO, aONE, aZERO},
       {0, ZERO_A, ZERO_C, 0, 0, aZERO, aONE, 0},
       1,
       blender(0, 3, 0, 0, 0, 0, 1, 0) | kForceBlend},
      {"blend of colours by the blender's own formula",
       {},
       {T0, ZERO_A, ZERO_C, T0, aENV, aZERO, aONE, aZERO},
       0,
       blender(2, 0, 3, 2) | kForceBlend},
      {"alpha below the threshold is discarded", {}, {T0, ZERO_A, ZERO_C, T0, aZERO, aZERO, aZERO, aZERO}, 0, 1},
  };
  writer(0xFA000000u, prim);
  writer(0xFB000000u, env);
  writer(0xF9000000u, blendColor);
  writer(0xF8000000u, fog);
  uniformTexture(0x330000, texel0, 0, 0);
  // The first texture takes 8 rows of 2 words, so starting at word 128 keeps the two apart.
  uniformTexture(0x331000, texel1, 1, 128);
  fillMode();
  // The background must be drawn before the rectangles, because the translucent keys blend over
  // it.
  fillRectangle(background, 0, 0, 319, 239);
  for (uint32_t i = 0; i < std::size(keys); ++i) {
    const Key& k = keys[i];
    const uint32_t x = 8 + (i % 8) * 16, y = 8 + (i / 8) * 16;
    writer(0xBA001402u, k.cycleType << 20);
    writer(0xB9000020u, k.otherModeLow);
    // One-cycle selectors are sent in both sets, so the expected colour does not depend on which
    // set the renderer reads for one cycle.
    Key withSet0 = k;
    if (k.cycleType == 0)
      withSet0.set0 = k.set1;
    writer(combineW0(withSet0), combineW1(withSet0));
    // Corners are in quarter pixels, the far one first. The two words after it give the texture
    // start and a step of 1024, one texel per pixel; each texture is a single value, so the
    // position sampled does not alter the colour.
    writer(0xE4000000u | ((x + 8) * 4) << 12 | (y + 8) * 4, (x * 4) << 12 | y * 4);
    writer(0xB4000000u, 0);
    writer(0xB3000000u, 1024u << 16 | 1024u);
  }
  runAndRender();
  const ReadPixels pixels = readColour();
  ASSERT_FALSE(pixels.rgba.empty());

  Model model;
  model.texel0 = rgba16(texel0);
  model.texel1 = rgba16(texel1);
  model.prim = rgba32(prim);
  model.env = rgba32(env);
  model.blend = rgba32(blendColor);
  model.fog = rgba32(fog);
  // Pixel (2, 2) lies outside the grid, which starts at 8. Reading it back, rather than converting
  // the fill colour, gives the blend the framebuffer value as rendered.
  const std::array<int, 3> fbBytes = pixels.rgb(2, 2);
  const Color fb = {fbBytes[0] / 255.0f, fbBytes[1] / 255.0f, fbBytes[2] / 255.0f, 0};
  for (uint32_t i = 0; i < std::size(keys); ++i) {
    const Key& k = keys[i];
    // The extra 4 samples the middle of the 8-pixel rectangle, away from its edges.
    const uint32_t x = 8 + (i % 8) * 16 + 4, y = 8 + (i / 8) * 16 + 4;
    std::array<float, 3> want;
    const std::array<int, 3> got = pixels.rgb(x, y);
    if (!expectedPixel(model, k, fb, want)) {
      // A discarded pixel must equal the background exactly, while drawn ones may differ by one
      // step of rounding.
      EXPECT_EQ(got, fbBytes) << k.name;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(got[c], std::lround(std::clamp(want[c], 0.0f, 1.0f) * 255.0f), 1) << k.name << " channel " << c;
    }
  }
}

}  // namespace
}  // namespace Vyre::testing
