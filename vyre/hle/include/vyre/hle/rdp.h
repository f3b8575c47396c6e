#pragma once

// The rasteriser's state as display lists drive it: TMEM and the load arithmetic,
// images, tiles, colour and mode registers with their stacks, scissors and alignments,
// and the RDP's own rectangles and raw triangles. Drawing here means recording vertices
// and draw calls into the State's workload; the RDP never renders.

#include <array>
#include <cstdint>
#include <vector>

#include "vyre/hle/fixed_rect.h"
#include "vyre/hle/float_bounds.h"
#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/hle/other_mode.h"
#include "vyre/hle/rdp_types.h"

namespace Vyre {

class State;
struct DrawCall;
struct GBI;

// The rasteriser as display lists see it: TMEM, images, tiles, colour and mode
// registers with their stacks, and the FIFO carry of the RDP command stream.
class RDP {
 public:
  static constexpr int kStackSize = 16;
  static constexpr uint32_t kTmemSize = 4096;
  static constexpr uint32_t kCarryCapacity = 22 * 8;
  // The side of the square from the origin that the RDP draws into, in quarter pixels
  // (2048 pixels): the scissor after a reset, and the most a rectangle is charged for
  // whatever its scissor, which may be null (no clipping) or as wide as the 16-bit
  // corners of the extended commands reach.
  static constexpr int32_t kDrawableExtent = 8192;

  explicit RDP(State* state);

  // Images and tiles.
  void setColorImage(uint8_t fmt, uint8_t siz, uint16_t width, uint32_t address);
  void setDepthImage(uint32_t address);
  void setTextureImage(uint8_t fmt, uint8_t siz, uint16_t width, uint32_t address);
  void setTile(uint8_t tile, uint8_t fmt, uint8_t siz, uint16_t line, uint16_t tmem, uint8_t palette, uint8_t cmt,
               uint8_t cms, uint8_t maskt, uint8_t masks, uint8_t shiftt, uint8_t shifts);
  void setTileSize(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt);
  void loadBlock(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t dxt);
  void loadTile(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt);
  void loadTLUT(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt);
  // The load arithmetic: record mode only checks and tracks, execute mode copies guest
  // memory into TMEM. Returns false when the source lies outside guest memory.
  bool loadBlockOperation(const TileDescriptor& tile, const ImageDescriptor& image, bool recordOnly);
  bool loadTileOperation(const TileDescriptor& tile, const ImageDescriptor& image, bool recordOnly);
  bool loadTLUTOperation(const TileDescriptor& tile, const ImageDescriptor& image, bool recordOnly);
  // The bytes a load writes into TMEM at the full sync: the rows and words (or palette
  // entries) that decide what TMEM holds when it ends, which is all the replay copies.
  uint64_t loadCopyBytes(LoadType type, const TileDescriptor& tile, const ImageDescriptor& image) const;
  // Runs a recorded load in execute mode and remembers it at its TMEM address.
  void replayLoad(const LoadOperation& operation);
  void setTileTextureKey(uint8_t tile, uint64_t key);
  void clearTileTextureKey(uint8_t tile);
  bool canLoadTileFromFramebuffer(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt);
  bool hashTileLoadArea(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt, uint8_t siz, uint8_t fmt,
                        uint16_t loadMode, uint16_t palette, uint64_t& hash);
  void bindRDPCommandSet(const GBI* commandSet) { rdpCommandSet = commandSet; }

  // Colours and modes.
  void setEnvColor(uint32_t rgba);
  void setPrimColor(uint8_t lodFraction, uint8_t minLevel, uint32_t rgba);
  void setBlendColor(uint32_t rgba);
  void setFogColor(uint32_t rgba);
  void setFillColor(uint32_t value);
  void setCombine(uint64_t combine);
  void setOtherMode(uint32_t high, uint32_t low);
  void setPrimDepth(uint16_t z, uint16_t deltaZ);
  void setConvert(int32_t k0, int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5);
  void setKeyR(uint32_t center, uint32_t scale, uint32_t width);
  void setKeyGB(uint32_t centerG, uint32_t scaleG, uint32_t widthG, uint32_t centerB, uint32_t scaleB, uint32_t widthB);

  // Register stacks.
  void pushCombine();
  void popCombine();
  void pushEnvColor();
  void popEnvColor();
  void pushPrimColor();
  void popPrimColor();
  void pushBlendColor();
  void popBlendColor();
  void pushFogColor();
  void popFogColor();
  void pushFillColor();
  void popFillColor();
  void pushScissor();
  void popScissor();

  // Scissor, alignment and extended flags.
  void setScissor(uint8_t mode, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry);
  void setScissorAligned(uint8_t mode, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, const RectAlignment& a);
  void setRectangleAlignment(const RectAlignment& a) { rectAlignment = a; }
  void setScissorAlignment(const RectAlignment& a) { scissorAlignment = a; }
  void resetAlignments();
  int32_t applyOrigin(int32_t x, uint16_t origin) const;
  void setRectangleUpscale(bool flag);
  void setFilterOverride(uint32_t value);
  void setLodScaling(bool flag);

  // Drawing.
  void fillRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry);
  void fillRectangleAligned(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, const RectAlignment& a);
  void textureRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, uint8_t tile, int16_t s, int16_t t,
                        int16_t dsdx, int16_t dtdy, bool flip);
  void textureRectangleAligned(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, uint8_t tile, int16_t s, int16_t t,
                               int16_t dsdx, int16_t dtdy, bool flip, const RectAlignment& a);
  void drawTriangles(uint32_t count, const float* positions, const float* texcoords, const float* colors, uint8_t tile,
                     uint8_t levelCount);

  // Framebuffer pairs.
  void updateFramebufferPair();
  void checkFramebufferPairRead(uint32_t start, uint32_t end);

  void reset();

  const FixedRect& scissor() const { return scissorStack[scissorDepth - 1]; }

  // State of the load arithmetic and images.
  std::array<uint8_t, kTmemSize> tmem = {};
  ImageDescriptor textureImage;
  std::array<TileDescriptor, 8> tiles = {};
  std::array<uint64_t, 8> tileTextureKeys = {};
  ImageDescriptor colorImage;
  bool colorImageChanged = false;
  uint32_t depthImageAddress = 0;
  bool depthImageChanged = false;
  RectAlignment rectAlignment, scissorAlignment;
  uint16_t scissorOriginLeft = kNoOrigin, scissorOriginRight = kNoOrigin;
  RdpExtendedFlags extendedFlags;
  std::vector<LoadOperation> lastLoadByTmem;
  const GBI* rdpCommandSet = nullptr;
  std::array<uint8_t, 256> commandWords = {};
  State* state;

  // Registers of the colour combiner and blender.
  OtherMode otherMode;
  std::array<uint64_t, kStackSize> combineStack = {};
  std::array<std::array<float, 4>, kStackSize> envColorStack = {}, primColorStack = {}, primLodStack = {},
                                               blendColorStack = {}, fogColorStack = {};
  float primDepth[2] = {};
  std::array<uint32_t, kStackSize> fillColorStack = {};
  std::array<FixedRect, kStackSize> scissorStack = {};
  std::array<uint8_t, kStackSize> scissorModeStack = {};
  int32_t combineDepth = 1, envColorDepth = 1, primColorDepth = 1, blendColorDepth = 1, fogColorDepth = 1,
          fillColorDepth = 1, scissorDepth = 1;
  int32_t convert[6] = {};
  float keyCenter[4] = {}, keyScale[4] = {};

  // The partial RDP command carried between runRDP calls.
  std::array<uint8_t, kCarryCapacity> carryBuffer = {};
  uint32_t carryHeld = 0;
  uint32_t carryMissing = 0;

  // Scratch of the raw triangle decoder and of framebuffer tracking.
  std::vector<const uint8_t*> rawTriangles;
  std::vector<float> trianglePositions, triangleColors, triangleTexcoords;
  std::vector<FramebufferTracker::TmemRange*> framebufferTileRefs;

  // Grows the texture-coordinate bounds of the pending draw call's tiles: by one
  // coordinate pair, or by the bounds of several gathered first.
  void extendTexcoordBounds(float s, float t);
  void extendTexcoordBounds(const TexcoordBounds& bounds);

 private:
  struct LoadRange {
    uint32_t start = 0;
    uint32_t rowBytes = 0;
    uint32_t wordsPerRow = 0;
    uint32_t rows = 0;
    uint64_t length = 0;  // bytes from start to the end of the last row's words
  };
  bool loadCommand(LoadType type, uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt);
  void trackFramebufferLoad(uint32_t tmemWord, uint32_t tmemWords, uint32_t mask, uint32_t start, uint32_t end,
                            uint32_t width, uint32_t height, bool rgba32, bool tileShaped);
  // Whether [start, end) lies in guest memory; reports the fault when not.
  bool sourceInGuestMemory(int64_t start, int64_t end);
  LoadRange tileLoadRange(const TileDescriptor& tile, const ImageDescriptor& image) const;
  // The range a tile load with these coordinates would read from the texture image.
  LoadRange queryLoadRange(uint8_t tileIndex, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt,
                           TileDescriptor& tile) const;
  // Places the eight guest bytes from `address` on (any alignment) at TMEM index t.
  void placeWord(uint32_t address, uint32_t& t, uint32_t x, bool rgba32);
  void drawRect(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int16_t s, int16_t t, int16_t dsdx, int16_t dtdy,
                bool flip, const RectAlignment& a);
  // Steps of drawing a rectangle: its cost charged (false: the budget is spent), its draw
  // call begun in a rectangle projection of the current pair, and, when the scissor cuts
  // it, the texture-coordinate bounds of the part inside grown.
  bool chargeRect(const FixedRect& rect);
  DrawCall& beginRectCall(const FixedRect& rect, int16_t dsdx, int16_t dtdy, const RectAlignment& a);
  void extendRectTexcoordBounds(const FixedRect& rect, int16_t s, int16_t t, int16_t dsdx, int16_t dtdy, bool flip,
                                float tOffset);
  void warnLoad(const char* format, uint32_t a, uint32_t b = 0, uint32_t c = 0);
  uint32_t normalizeAddress(uint32_t address) const;
};

}  // namespace Vyre
