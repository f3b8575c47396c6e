/*
 * Runs the background and object texture commands of two 2D command tables by turning them into
 * RDP tile loads and texture rectangles. A background command reads its record from guest memory
 * and tries to draw the image with one rectangle; otherwise it cuts the image into bands that fit
 * TMEM, loading through tile 7 and drawing through tile 0. The scaled form clips the frame first,
 * then plans the bands, then draws them. An object texture load is skipped when the RSP's status
 * words already carry its flag. The setup functions install the tables, the constants and the
 * reset hooks.
 */
#include <algorithm>
#include <cstring>

#include "gbi_commands.h"
#include "recomp/rdram.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w0(const uint8_t* c) { return commandW0(c); }
uint32_t w1(const uint8_t* c) { return commandW1(c); }
// Wraps to a signed 16-bit value, so 40000 becomes -25536.
int32_t s16(int32_t value) { return static_cast<int16_t>(value); }

// The background record of both background commands, decoded from guest memory.
struct Background {
  uint16_t imageX, imageW;
  int16_t frameX;
  uint16_t frameW, imageY, imageH;
  int16_t frameY;
  uint16_t frameH;
  uint32_t imagePtr;
  uint16_t loadMode;
  uint8_t fmt, siz;
  uint16_t palette, flip, scaleX, scaleY;
  TexelFormat texelFormat() const { return static_cast<TexelFormat>(fmt); }
  TexelSize texelSize() const { return static_cast<TexelSize>(siz); }
  int32_t yOrigin;
};

bool readBackground(State& state, uint32_t segmented, Background& r) {
  // The record is 36 bytes long. When it cannot be read, r stays unset and the callers return
  // before using it.
  const uint8_t* b = state.guestRead(state.rsp().resolveAddress(segmented), 36);
  if (b == nullptr) {
    return false;
  }
  // The values follow the declaration order of the fields, so reordering the struct breaks the
  // decoding. The pixel size is masked to two bits because it later indexes a four-entry table and
  // serves as a shift count.
  r = {recomp::guest_half(b, 0),
       recomp::guest_half(b, 2),
       static_cast<int16_t>(recomp::guest_half(b, 4)),
       recomp::guest_half(b, 6),
       recomp::guest_half(b, 8),
       recomp::guest_half(b, 10),
       static_cast<int16_t>(recomp::guest_half(b, 12)),
       recomp::guest_half(b, 14),
       recomp::guest_word(b, 16),
       recomp::guest_half(b, 20),
       recomp::guest_byte(b, 22),
       static_cast<uint8_t>(recomp::guest_byte(b, 23) & 3),
       recomp::guest_half(b, 24),
       recomp::guest_half(b, 26),
       recomp::guest_half(b, 28),
       recomp::guest_half(b, 30),
       static_cast<int32_t>(recomp::guest_word(b, 32))};
  return true;
}

void skipBackground(State& state, const char* why) { state.reportSkippedCommand(SkippedCommand::Background, why); }

void setTileOf(RDP& rdp, uint8_t tile, uint8_t fmt, uint8_t siz, int32_t line, int32_t tmem, uint8_t palette = 0) {
  rdp.setTile(tile, fmt, siz, static_cast<uint16_t>(line), static_cast<uint16_t>(tmem), palette, 0, 0, 0, 0, 0, 0);
}

// The fast path draws a whole background image with one rectangle when a replacement
// texture or a drawn framebuffer stands for it; it opens the background group either way.
bool fastPathTaken(State& state, const Background& r, int32_t uls, int32_t ult, int32_t lrs, int32_t lrt) {
  uint64_t key = 0;
  if (!state.enhancementConfiguration().framebufferFastPath) {
    return false;
  }
  RDP& rdp = state.rdp();
  const auto u = [](int32_t v) { return static_cast<uint16_t>(v); };
  // The framebuffer test runs only when the hash test fails. The key starts at 0, and the group
  // begins with whatever value it has after both tests.
  const bool taken =
      rdp.hashTileLoadArea(7, u(uls), u(ult), u(lrs), u(lrt), r.siz, r.fmt, r.loadMode, r.palette, key) ||
      rdp.canLoadTileFromFramebuffer(7, u(uls), u(ult), u(lrs), u(lrt));
  state.beginBackgroundGroup(key);
  if (taken) {
    rdp.setTileTextureKey(0, key);
    rdp.setTileSize(0, u(uls), u(ult), u(lrs), u(lrt));
    rdp.loadTile(7, u(uls), u(ult), u(lrs), u(lrt));
  }
  return taken;
}

void drawBackgroundCopy(State& state, const uint8_t*& command) {
  Background r;
  if (!readBackground(state, w1(command), r)) {
    return;
  }
  // Here scaleY holds the height of a band in quarter texels. Colour-indexed images get half of
  // it, because the upper half of TMEM holds the palettes.
  const int32_t band = r.texelFormat() == TexelFormat::Ci ? r.scaleY / 2 : r.scaleY;
  if (r.imageW == 0 || r.imageH == 0 || band == 0 || r.imageH / band == 0) {
    skipBackground(state, "a copy background has an empty image or band; it is not drawn");
    return;
  }
  RDP& rdp = state.rdp();
  RSP& rsp = state.rsp();
  static constexpr int kLineShift[4] = {2, 3, 4, 4};
  const int32_t line = r.imageW >> kLineShift[r.siz];
  rdp.setTextureImage(r.fmt, r.siz, static_cast<uint16_t>(r.imageW >> 2),
                      rsp.resolveAddressRaw(rsp.resolveAddressRaw(r.imagePtr)));
  const uint8_t palette = static_cast<uint8_t>(r.palette);
  setTileOf(rdp, 7, r.fmt, r.siz, line, 0, palette);
  setTileOf(rdp, 0, r.fmt, r.siz, line, 0, palette);
  // Rectangle ends in copy mode include the last pixel, so each end is one pixel, or 4 quarter
  // pixels, short of the frame's edge.
  const int32_t right = r.frameX + r.frameW - 4;
  if (fastPathTaken(state, r, 0, 0, r.imageW - 4, r.imageH - 4)) {
    rdp.textureRectangle(r.frameX, r.frameY, right, r.frameY + r.frameH - 4, 0, 0, 0, 0x1000, 0x400, false);
    rdp.clearTileTextureKey(0);
    state.endBackgroundGroup();
    return;
  }
  // Tile 0 keeps the extent of a single band at the start of TMEM, where every band is loaded in
  // turn. Each rectangle can therefore start at t = 0, whichever image rows it shows.
  rdp.setTileSize(0, 0, 0, static_cast<uint16_t>(r.imageW - 4), static_cast<uint16_t>(band - 4));
  const int32_t bands = r.imageH / band;
  for (int32_t i = 0; i < bands && !state.taskEnded(); ++i) {
    const int32_t h = i * band;
    // With a band of 128, the third pass has h = 256 and loads rows 256 to 380 in quarter texels,
    // which is 32 rows.
    rdp.loadTile(7, 0, static_cast<uint16_t>(h), static_cast<uint16_t>(r.imageW - 4),
                 static_cast<uint16_t>(h + band - 4));
    rdp.textureRectangle(r.frameX, r.frameY + h, right, r.frameY + h + band - 4, 0, 0, 0, 0x1000, 0x400, false);
  }
  state.endBackgroundGroup();
}

// The band loads of the scaled background: row addresses, rows left before the image's
// bottom edge and the TMEM line length, as the microcode keeps them.
struct BandLoader {
  RDP& rdp;
  uint32_t O;        // image address
  int32_t P, Q, IH;  // row bytes, column bytes, image rows
  int32_t G;         // TMEM line length in 64-bit words
  uint8_t z, siz;    // load size, image pixel size
  static constexpr uint8_t kRgba = gbi::field(TexelFormat::Rgba);
  bool wraps;
  int32_t b;  // bilinear extra row

  // Keeps the low 24 bits of the address and takes the top byte from the image address, so
  // stepping to a row before the image cannot borrow from the top byte.
  uint32_t withTopOf(uint32_t address) const { return (address & 0x00FFFFFF) | (O & 0xFF000000); }

  void loadRows(int32_t rows, uint32_t address, int32_t lineLength) {
    rdp.setTextureImage(kRgba, z, static_cast<uint16_t>(P / 2), address);
    // A 64-bit word holds four 16-bit texels, or 16 quarter texels. The end names the first texel
    // of the last word, and since whole words are loaded, five words end at 64.
    rdp.loadTile(7, 0, 0, static_cast<uint16_t>((lineLength - 1) * 16),
                 static_cast<uint16_t>(static_cast<TexelSize>(siz) == TexelSize::Bits32 ? 0 : rows * 4 - 1));
  }
  void partLoad(int32_t rows, uint32_t address, int32_t tmem, int32_t lineLength) {
    setTileOf(rdp, 7, kRgba, z, G, tmem);
    loadRows(rows, address, lineLength);
  }

  void load(uint32_t& R, int32_t& X, int32_t S) {
    // R is the address of the next row, X the rows left before the image's bottom edge and S the
    // rows to advance. The extra bilinear row is loaded but not advanced over, because the next
    // band starts with it.
    const int32_t g = S + b;
    // When rows run past the right edge, the last image row would read beyond the image, so it is
    // not counted here and is loaded in two pieces below.
    const int32_t diff = X - (wraps ? 1 : 0);
    if (diff >= g) {
      loadRows(g, R, G);
      R += static_cast<uint32_t>(S * P);
      X -= S;
      return;
    }
    // The band crosses the bottom edge, so its tail comes from the top of the image. With X = 4, S
    // = 6 and b = 1, three top rows go behind the four bottom rows.
    if (g - X > 0) {
      uint32_t address = O + static_cast<uint32_t>(Q);
      int32_t rows = g - X, first = X;
      // The RDP swaps the words of odd TMEM rows, so a load has to start on an even one. An odd
      // start is moved back one row, and the surplus row is overwritten by the loads that follow;
      // this is why the band is filled from its end towards its start.
      if (X & 1) {
        address = withTopOf(O + static_cast<uint32_t>(Q - P));
        rows += 1;
        first -= 1;
      }
      partLoad(rows, address, first * G, G);
    }
    if (wraps) {
      uint32_t a2 = R + static_cast<uint32_t>(diff * P);
      const int32_t odd = diff & 1;
      const uint32_t address = odd ? withTopOf(O - static_cast<uint32_t>(P)) : O;
      if (odd) {
        a2 -= static_cast<uint32_t>(P);
      }
      const int32_t c = (diff - odd) * G;
      // u is the number of words from the start column to the right edge. With P = 640, Q = 600
      // and G = 20, five words come from the last row and the other fifteen from the start of the
      // image.
      const int32_t u = (P - Q) >> 3;
      partLoad(odd + 1, address, c + u, G - u);
      partLoad(odd + 1, a2, c, u);
    }
    // Both branches leave tile 7 at TMEM address 0, which the plain load at the top of the next
    // call relies on.
    if (diff > 0) {
      partLoad(diff, R, 0, G);
    } else {
      setTileOf(rdp, 7, kRgba, z, G, 0);
    }
    X -= S;
    // After the bottom edge is passed, -X counts the rows already used from the top. With X = -2
    // the next row is the third one, and X grows by the image height.
    if (X > 0) {
      R += static_cast<uint32_t>(S * P);
    } else {
      R = O + static_cast<uint32_t>(Q - X * P);
      X += IH;
    }
  }
};

// Rounds towards minus infinity where C++ division rounds towards zero: -1 over 4 gives -1, not 0.
// The divisor must be positive.
int64_t floorDivide(int64_t a, int64_t b) { return a >= 0 ? a / b : (a - (b - 1)) / b; }

// The part of a scaled background's frame that lies inside the scissor, in quarter
// pixels, and how much was clipped off the left, the right and the top.
struct VisibleFrame {
  int32_t x = 0, top = 0, width = 0, height = 0;
  int32_t clipLeft = 0, clipRight = 0, clipTop = 0;
};

// Fits the frame to the scaled image and clips it; false when nothing is visible.
bool clipScaledFrame(const Background& r, const FixedRect& scissor, int32_t scaleX, int32_t scaleY, bool flip,
                     VisibleFrame& f) {
  const auto drawn = [](uint32_t image, int32_t scale, int32_t frame, int32_t& excess) {
    // A scale of 1024 means one texel per pixel. An image of 1280 quarter texels at that scale
    // gives 1279, rounded down to 1276, so a 1280 frame has an excess of 4.
    const int64_t scaled = static_cast<int64_t>((uint32_t{image} * 1024u / static_cast<uint32_t>(scale) - 1u) & ~3u);
    excess = static_cast<int32_t>(std::max<int64_t>(0, frame - scaled));
    return frame - excess;
  };
  int32_t excessX, excessY;
  const int32_t drawnW = drawn(r.imageW, scaleX, r.frameW, excessX);
  const int32_t drawnH = drawn(r.imageH, scaleY, r.frameH, excessY);
  // A flipped image loses its unused width on the left, so the frame's start moves right by the
  // excess.
  const int32_t x0 = r.frameX + (flip ? excessX : 0);
  // Each clip is how far the frame reaches past one scissor edge, and never negative. With x0 =
  // -40, a drawn width of 1276 and a scissor from 0 to 1280, 40 is cut off the left and 1236
  // remains.
  f.clipLeft = std::max(0, scissor.ulx - x0);
  f.clipTop = std::max(0, scissor.uly - r.frameY);
  f.clipRight = std::max(0, drawnW - scissor.lrx + x0);
  const int32_t clipBottom = std::max(0, drawnH - scissor.lry + r.frameY);
  f.width = drawnW - f.clipRight - f.clipLeft;
  f.height = drawnH - clipBottom - f.clipTop;
  f.x = x0 + f.clipLeft;
  f.top = r.frameY + f.clipTop;
  return f.width > 0 && f.height > 0;
}

// Where the visible part starts in the image and how it is cut into bands of rows that
// fit TMEM, as the microcode computes it (16-bit quantities wrap as there).
struct BandPlan {
  int32_t vw = 0;        // visible width in texels
  bool wraps = false;    // a row's load runs past the image's right edge
  int32_t IH = 0;        // image height in rows
  int32_t G = 0;         // TMEM line length in 64-bit words
  int32_t H = 0;         // rows per band
  int64_t I = 0;         // band span on screen, in 1/1024 pixel
  int64_t U = 0;         // distance to the end of the first band
  int32_t V = 0;         // first-row t fraction
  int32_t S = 0;         // rows left in the first band
  int32_t M = 0;         // first image row
  uint32_t O = 0;        // image address
  int32_t w = 0;         // s offset
  int32_t P = 0, Q = 0;  // row bytes, column bytes
  uint32_t R = 0;        // address of the first row to load
  uint8_t z = 0;         // load size
};

// False (with a report) when the image leaves no rows for a band.
bool planBands(State& state, const Background& r, const VisibleFrame& f, int32_t scaleX, int32_t scaleY, bool flip,
               int32_t b, BandPlan& p) {
  // Image positions from here on count 1/32 texel, vw included. A visible width of 1280 quarter
  // pixels at scale 1024 gives 10240, which is 320 texels.
  const int32_t W5 = r.imageW * 8, H5 = r.imageH * 8;
  p.vw = (f.width * scaleX) >> 7;
  // In a flipped image the right side of the screen shows the start of the row, so the right clip
  // decides the first column.
  int32_t x = s16(r.imageX + (((flip ? f.clipRight : f.clipLeft) * scaleX) >> 7));
  int32_t y = s16(r.imageY + ((f.clipTop * scaleY) >> 7));
  int32_t origin = r.yOrigin;
  // A start past the right edge continues on the next row, and one past the bottom returns to the
  // top. Both loops shift y and the origin together, which keeps their difference and so the band
  // position. They end only because the caller has rejected empty images.
  while (x >= W5) {
    x -= W5;
    y = s16(y + 32);
    origin += 32;
  }
  while (y >= H5) {
    y -= H5;
    origin -= H5;
  }
  p.wraps = b * 32 + p.vw + x >= W5;
  p.IH = H5 >> 5;
  // E is the width of one 64-bit word in 1/32 texels: 128 for 16-bit texels, four to a word.
  const int32_t E = 512 >> r.siz;
  const bool rgba32 = r.texelSize() == TexelSize::Bits32;
  const int32_t need = rgba32 ? 0x2800 : std::min(W5, ((r.frameW * scaleX) >> 7) + b * 32);
  // TMEM has 512 words, and colour-indexed images may use only the half below the palettes.
  const int32_t budget = rgba32 ? 480 : (r.texelFormat() == TexelFormat::Ci ? 256 : 512);
  // Rounds up to whole words and adds one for a row that starts inside a word. A need of 10240
  // with E = 128 gives 81 words, and 512 / 81 leaves 6 rows, or 5 with the bilinear row.
  p.G = s16((E - 1 + need) / E + 1);
  p.H = p.G > 0 ? s16(budget / p.G - b) : 0;
  if (p.H <= 0) {
    skipBackground(state, "a scaled background leaves no rows for a band; it is not drawn");
    return false;
  }
  // H is at least 1 here and scaleY at most 65535, so the span is at least 16 and can be divided
  // by below.
  p.I = (int64_t{p.H} << 20) / scaleY;
  // Band position of the first visible row.
  int64_t t = int64_t{y - origin} * 32;
  // Makes the truncating division that follows round down for a start before the origin.
  if (t < 0) {
    t += 1 - scaleY;
  }
  // q is the first visible line in 1/1024 pixel and K the band it falls in. With H = 5, scale 1024
  // and a start 12 rows past the origin, q is 12288 and the span 5120, so K = 2, two lines are
  // already past, S = 3 and U = 3072, or three pixels.
  const int64_t q = t / scaleY * 1024;
  const int64_t K = floorDivide(q, p.I);
  p.U = (K + 1) * p.I - q;
  const int64_t lines = (q - ((K * p.I) & ~int64_t{0x3FF})) >> 10;
  const int64_t J = lines * scaleY;
  const int32_t r0 = static_cast<int32_t>(J >> 10);
  p.V = static_cast<int32_t>((J >> 5) & 0x1F);
  p.S = p.H - r0;
  p.M = s16(static_cast<int32_t>((origin >> 5) + p.H * K + r0));
  if (p.M < 0) {
    p.M += p.IH;
  } else if (p.M >= p.IH) {
    p.M -= p.IH;
  }
  p.O = state.rsp().resolveAddressRaw(r.imagePtr);
  // The start column is split into whole words for the address and a rest for s. For 16-bit texels
  // x = 200 gives Q = 8 bytes and w = 72.
  p.w = s16((E - 1) & x);
  p.P = s16((W5 / E) * 8);
  p.Q = s16((x / E) * 8);
  p.R = static_cast<uint32_t>(p.M * p.P + p.Q) + p.O;
  if (flip) {
    // A flipped row starts at a negative s and rises to -w: with w = 72 and vw = 10240 it runs
    // from -10312 to -72.
    p.w = s16(-(p.w + p.vw));
  }
  p.z = gbi::field(rgba32 ? TexelSize::Bits32 : TexelSize::Bits16);
  return true;
}

// Loads the image band by band and draws each band's screen rows; a band without a
// screen row only moves the row address on.
void drawBands(RDP& rdp, const Background& r, const VisibleFrame& f, BandPlan& p, int32_t scaleX, int32_t scaleY,
               int32_t b) {
  int32_t v = f.height >> 2, d = f.top >> 2;
  rdp.setTileSize(0, 0, 0, 0, 0);
  int32_t X = s16(p.IH - p.M);
  int32_t a = p.V;
  int64_t U = p.U;
  int32_t S = p.S;
  uint32_t R = p.R;
  BandLoader loader{rdp, p.O, p.P, p.Q, p.IH, p.G, p.z, r.siz, p.wraps, b};
  while (v > 0 && !rdp.state->taskEnded()) {
    int32_t Y = static_cast<int32_t>(U >> 10);
    // A strongly shrunk image can have bands shorter than a pixel. Nothing is loaded for them, but
    // the row address and the rows left still move on, wrapping at the bottom edge.
    if (Y <= 0) {
      X -= S;
      if (X <= 0) {
        R = p.O + static_cast<uint32_t>(p.Q - X * p.P);
        X += p.IH;
      } else {
        R += static_cast<uint32_t>(S * p.P);
      }
    } else {
      // The fraction of a pixel is carried into the next band so that rounding does not add up.
      // With a span of 5461 the bands are 5, 5, 5 and then 6 pixels high.
      U &= 0x3FF;
      v -= Y;
      // The last band reaches below the frame, so its height is cut to what is left and its rows
      // to what that height needs, plus one for a partial row. With 3 pixels left of 5 at scale
      // 1024, S drops from 5 to 4.
      if (v < 0) {
        Y += v;
        S = std::min(p.H, ((v * scaleY) >> 10) + S + 1);
      }
      loader.load(R, X, S);
      rdp.textureRectangle(f.x, d * 4, f.x + f.width, (d + Y) * 4, 0, static_cast<int16_t>(p.w),
                           static_cast<int16_t>(a), static_cast<int16_t>(scaleX), static_cast<int16_t>(scaleY), false);
      d += Y;
    }
    U += p.I;
    // Only the first band may start part way in; the later ones are whole and begin at t = 0.
    S = p.H;
    a = 0;
  }
}

void drawBackground1Cycle(State& state, const uint8_t*& command) {
  Background r;
  if (!readBackground(state, w1(command), r)) {
    return;
  }
  if (r.imageW == 0 || r.imageH == 0) {
    skipBackground(state, "a scaled background has an empty image; it is not drawn");
    return;
  }
  RDP& rdp = state.rdp();
  // Both scales are used as divisors in the clipping and the band planning, so zero becomes 1.
  const int32_t scaleX = r.scaleX == 0 ? 1 : r.scaleX, scaleY = r.scaleY == 0 ? 1 : r.scaleY;
  const bool flip = (r.flip & 1) != 0;
  VisibleFrame frame;
  if (!clipScaledFrame(r, rdp.scissor(), scaleX, scaleY, flip, frame)) {
    return;
  }
  // The object render mode's bilinear flag: each band loads an extra row for filtering.
  int32_t b = static_cast<int32_t>((state.rsp().rspValue >> 3) & 1);
  // Without bilinear filtering the extra row is not needed, and leaving it out gives each band one
  // more row.
  if (state.enhancementConfiguration().fixBilerpMismatch && rdp.otherMode.textureFilter() != TextureFilter::Bilinear) {
    b = 0;
  }
  BandPlan plan;
  if (!planBands(state, r, frame, scaleX, scaleY, flip, b, plan)) {
    return;
  }
  // Tile 7 only loads and tile 0 only draws, with the image's real format. They share the line
  // length and the TMEM start.
  setTileOf(rdp, 7, gbi::field(TexelFormat::Rgba), plan.z, plan.G, 0);
  rdp.setTile(0, r.fmt, r.siz, static_cast<uint16_t>(plan.G), 0, static_cast<uint8_t>(r.palette), 1, 1, 15, 15, 0, 0);
  if (state.enhancementConfiguration().framebufferFastPath) {
    // The fast path loads tile 7 without setting an image itself, so the first row's address has
    // to be in place before it is tried. The banded path sets the image again for each load.
    rdp.setTextureImage(gbi::field(TexelFormat::Rgba), plan.z, static_cast<uint16_t>(plan.P / 2), plan.R);
  }
  if (fastPathTaken(state, r, plan.w, plan.V, plan.w + r.imageW, plan.V + r.imageH)) {
    const int32_t alignedTop = frame.top & ~3;
    rdp.textureRectangle(frame.x, alignedTop, frame.x + frame.width, alignedTop + frame.height, 0,
                         static_cast<int16_t>(plan.w), static_cast<int16_t>(plan.V), static_cast<int16_t>(scaleX),
                         static_cast<int16_t>(scaleY), false);
    rdp.clearTileTextureKey(0);
    state.endBackgroundGroup();
    return;
  }
  drawBands(rdp, r, frame, plan, scaleX, scaleY, b);
  state.endBackgroundGroup();
}

void loadObjectTexture(State& state, const uint8_t* record) {
  RSP& rsp = state.rsp();
  RDP& rdp = state.rdp();
  const uint32_t type = recomp::guest_word(record, 0);
  const uint32_t sizeField = recomp::guest_half(record, 10), lineField = recomp::guest_half(record, 12);
  const uint32_t selector = recomp::guest_half(record, 14) & 0xFF;
  const uint32_t flag = recomp::guest_word(record, 16), mask = recomp::guest_word(record, 20);
  // The selector is a byte offset into 32-bit words, so 0, 4, 8 and 12 name the first four.
  const uint32_t s = selector / 4;
  if (s >= rsp.objectStatusWords.size()) {
    state.reportSkippedCommand(SkippedCommand::ObjectTexture,
                               "an object texture names a status word past the fourth; it is not loaded");
    return;
  }
  uint32_t& status = rsp.objectStatusWords[s];
  // The masked status bits tell which texture was loaded last. With mask 0xFF and flag 0x12, a
  // status of 0x3412 skips the load, while 0x3455 loads and becomes 0x3412.
  if ((status & mask) == flag) {
    return;
  }
  status = (flag & mask) | (status & ~mask);
  rdp.setTextureImage(gbi::field(TexelFormat::Rgba), gbi::field(TexelSize::Bits16),
                      static_cast<uint16_t>(sizeField + 1), rsp.resolveAddressRaw(recomp::guest_word(record, 4)));
  const int32_t signedByte = static_cast<int8_t>(bits(type, 16, 8));
  // Builds the first word of a set-tile command, whose line length starts at bit 9. The signed
  // byte masks the width: 0xFC with 64 texels of 16 bits gives a line of 16 words, and a zero byte
  // gives a line of 0.
  const uint32_t f = ((static_cast<uint32_t>(signedByte * 128) & ((sizeField + 1) * 128)) | (bits(type, 8, 8) << 16) |
                      recomp::guest_half(record, 8));
  // The record's first words of a set-tile command.
  const gbi::SetTileFields tile = gbi::decode_set_tile({f, 0});
  setTileOf(rdp, 7, gbi::field(tile.format), gbi::field(tile.size), tile.line, tile.tmem);
  const uint16_t h = static_cast<uint16_t>(((sizeField * 4) | (lineField >> 12)) & 0xFFF);
  const uint16_t l = static_cast<uint16_t>(lineField & 0xFFF);
  // The low six bits choose the load command, and other values load nothing.
  switch (bits(type, 0, 6)) {
    case gbi::rdp_opcode(gbi::Op::LoadBlock):
      rdp.loadBlock(7, 0, 0, h, l);
      break;
    case gbi::rdp_opcode(gbi::Op::LoadTile):
      rdp.loadTile(7, 0, 0, h, l);
      break;
    case gbi::rdp_opcode(gbi::Op::LoadTlut):
      rdp.loadTLUT(7, 0, 0, h, 0);
      break;
    default:
      break;
  }
}

void objectTextureLoad(State& state, const uint8_t*& command) {
  // The low byte holds the length less one, so 0x17 copies 24 bytes, which is as much of the
  // buffer as the loader reads. After a shorter copy the remaining bytes are those already in the
  // buffer.
  const uint32_t count = (w0(command) + 1) & 0xFF;
  RSP& rsp = state.rsp();
  const uint8_t* source = state.guestRead(rsp.resolveAddress(w1(command)) & 0xFFFFF8, count);
  if (source == nullptr) {
    return;
  }
  std::memcpy(rsp.objectTextureBuffer.data(), source, count);
  loadObjectTexture(state, rsp.objectTextureBuffer.data());
}

void objectRenderMode(State& state, const uint8_t*& command) { state.rsp().setRspValue(w1(command)); }

// The texture rectangle of the 2D families runs only when the half-1 command follows.
template <uint8_t Half1Opcode>
void halfZeroTextureRectangle(State& state, const uint8_t*& command) {
  uint32_t address;
  // The next command lies 8 bytes on. Its address is checked before its opcode is read, and when
  // either test fails the rectangle is dropped.
  if (state.commandAddress(command + 8, address) && (w0(command + 8) >> 24) == Half1Opcode) {
    displayListTextureRectangle(state, command);
  }
}

template <uint32_t Shift, CommandHandler MoveWord>
void moveWord2D(State& state, const uint8_t*& command) {
  // Shift says where the index byte sits in the first word, which differs between the two tables.
  // Index 8 is ignored and the others go to the shared handler.
  if (bits(w0(command), Shift, 8) != 8) {
    MoveWord(state, command);
  }
}

// Old status words could make a later texture load look already done, so they are cleared together
// with the buffer.
void resetObjectState(State& state) {
  state.rsp().rspValue = 0;
  state.rsp().objectTextureBuffer = {};
  state.rsp().objectStatusWords = {};
}

void resetRenderMode(State& state) { state.rsp().rspValue = 0; }

// The template arguments must fit this table: 0xB4 is its own half-1 opcode, and its move-word
// index starts at bit 0.
const Commands::Entry kFamily9[] = {
    {0x00, extendedTagCommand},
    {0x01, drawBackground1Cycle},
    {0x02, drawBackgroundCopy},
    {0x06, Commands::displayList},
    {0xAF, Commands::loadMicrocode},
    {0xB1, objectRenderMode},
    {0xB3, Commands::half2},
    {0xB4, Commands::half1},
    {0xB8, Commands::endDisplayList},
    {0xB9, Commands::setOtherModeLowG1},
    {0xBA, Commands::setOtherModeHighG1},
    {0xBC, moveWord2D<0, Commands::moveWordG1>},
    {0xC1, objectTextureLoad},
    {0xC2, objectTextureLoad},
    {0xC3, objectTextureLoad},
    {0xC4, objectTextureLoad},
    {Commands::op(gbi::Op::TextureRectangle), halfZeroTextureRectangle<0xB4>},
    {Commands::op(gbi::Op::SetTextureImage), Commands::setTextureImageSegmented},
    {Commands::op(gbi::Op::SetDepthImage), Commands::setDepthImageSegmented},
    {Commands::op(gbi::Op::SetColorImage), Commands::setColorImageSegmented},
};

// The same byte can mean different things in the two tables: 0x06 loads a texture here but calls a
// display list in the other.
const Commands::Entry kFamily10[] = {
    {0x00, Commands::noOp},
    {0x05, objectTextureLoad},
    {0x06, objectTextureLoad},
    {0x07, objectTextureLoad},
    {0x08, objectTextureLoad},
    {0x09, drawBackground1Cycle},
    {0x0A, drawBackgroundCopy},
    {0x0B, objectRenderMode},
    {Commands::op(gbi::Op::MoveWord), moveWord2D<16, Commands::moveWordG2>},
    {Commands::op(gbi::Op::LoadMicrocode), Commands::loadMicrocode},
    {Commands::op(gbi::Op::DisplayList), Commands::displayList},
    {Commands::op(gbi::Op::EndDisplayList), Commands::endDisplayList},
    {0xE0, extendedTagCommand},
    {Commands::op(gbi::Op::RdpHalf1), Commands::half1},
    {Commands::op(gbi::Op::SetOtherModeL), Commands::setOtherModeLowG2},
    {Commands::op(gbi::Op::SetOtherModeH), Commands::setOtherModeHighG2},
    {Commands::op(gbi::Op::TextureRectangle), halfZeroTextureRectangle<0xE1>},
    {Commands::op(gbi::Op::SetOtherModes), Commands::setOtherModesG2},
    {Commands::op(gbi::Op::RdpHalf2), Commands::half2},
    {Commands::op(gbi::Op::SetTextureImage), Commands::setTextureImageSegmented},
    {Commands::op(gbi::Op::SetDepthImage), Commands::setDepthImageSegmented},
    {Commands::op(gbi::Op::SetColorImage), Commands::setColorImageSegmented},
};

}  // namespace

void setupFamily9(GBI& gbi) {
  storeFirstGenerationConstants(gbi);
  Commands::install(gbi, kFamily9);
  // Only the render mode is cleared at a task start; the object status words and the texture
  // buffer carry over.
  gbi.onTaskStart = resetRenderMode;
}

void setupFamily10(GBI& gbi) {
  storeSecondGenerationConstants(gbi);
  Commands::install(gbi, kFamily10);
  gbi.onTaskStart = resetObjectState;
  // This table clears the whole object state, both at a task start and when microcode is loaded.
  gbi.onUCodeLoad = resetObjectState;
}

}  // namespace Vyre
