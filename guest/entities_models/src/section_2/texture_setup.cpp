// The set-up commands of one model texture: palettes into the upper half of TMEM, the
// combiner row of its combine type, the texture unit, the loads of its images into
// TMEM with their tiles and tile sizes, and the texture bits of the other mode.

#include "data/entities_models.h"
#include "entities_models/model_textures.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

using gbi::TexelFormat;
using gbi::TexelSize;

// TMEM addresses count 64-bit words, so 0x100 is byte 2048 of 4096.
constexpr uint16_t kPaletteTmem = 0x100;
// Loads go through this descriptor, while the drawing tiles are numbered from 0 up.
constexpr uint8_t kLoadTile = 7;
// The other-mode high bits this set-up owns (bits 4 to 19).
constexpr gbi::OtherModeField kTextureModeBits{4, 16};
constexpr uint32_t kTlutRgba16 = gbi::kTextureLut.value(gbi::field(gbi::TlutType::Rgba16));
constexpr uint32_t kPerspective = gbi::kTexturePerspective.value(1);
constexpr uint32_t kLevelOfDetail = gbi::kTextureLod.value(1);
constexpr uint32_t kConvertFilterOnly = gbi::kTextureConvert.value(6);

// The bits needed for a side of n texels, never 0.
uint8_t mask_bits(uint32_t n) {
  // Each limit is a power of two plus one, so an exact power gets its own exponent: 32 gives 5 and
  // 33 gives 6. Sides of 0 to 2 give 1, and 513 or more give 10.
  constexpr uint32_t kBelow[] = {3, 5, 9, 17, 33, 65, 129, 257, 513};
  uint8_t bits = 1;
  for (const uint32_t below : kBelow) {
    if (n < below)
      return bits;
    ++bits;
  }
  return bits;
}

// One image as the set-up sees it: format and size fields, size in texels, clamp and
// mirror modes, masks.
struct Image {
  TexelFormat format;
  uint32_t size;  // texel size code; above 3 nothing of the image is loaded
  int32_t width, height;
  uint32_t address;
  uint8_t cms, cmt, masks, maskt;

  TexelSize texel_size() const { return gbi::texel_size(size); }
  // A 4-bit image is loaded as an 8-bit one of half the width.
  TexelSize load_size() const { return size == 0 ? TexelSize::Bits8 : texel_size(); }
  // Row length in 64-bit TMEM words, rounded up: 32 texels of 4 bits are 16 bytes, so 2 words. A
  // 32-bit texel counts as 2 bytes like a 16-bit one, because TMEM splits it between its two
  // halves.
  uint16_t line(int32_t w) const {
    switch (size) {
      case 0:
        return static_cast<uint16_t>(((w / 2) + 7) >> 3);
      case 1:
        return static_cast<uint16_t>((w + 7) >> 3);
      default:
        return static_cast<uint16_t>((2 * w + 7) >> 3);
    }
  }
  // The last texel's coordinate in quarter texels. At 4 bits it is halved to fit the 8-bit form: a
  // width of 32 gives 62, which is 15.5 and still takes in byte 15, the last of the 16.
  uint16_t load_lrs(int32_t w) const { return static_cast<uint16_t>((w - 1) * (size == 0 ? 2 : 4)); }
  uint32_t image_width(int32_t w) const { return static_cast<uint32_t>(size == 0 ? w >> 1 : w); }
};

// The head is the guest address of a word that holds the write position. Each command reads that
// word, stores 8 bytes there and advances it, so the caller finds its position already moved past
// the set-up.
class SetupWriter {
 public:
  SetupWriter(guest::Rdram rdram, guest::addr_t head) : rdram_(rdram), head_(head) {}
  void operator()(gbi::Command command) const {
    const guest::addr_t at = guest::load<uint32_t>(rdram_, head_);
    gfx_store(rdram_, at, command);
    guest::store<uint32_t>(rdram_, head_, at + 8);
  }

 private:
  guest::Rdram rdram_;
  guest::addr_t head_;
};

// The corner is the last colour's index in quarter units: 16 colours give 60 and 256 give 1020.
// The syncs keep the tile change and the load from overtaking work still in progress.
void load_palette(const SetupWriter& emit, uint32_t palette, uint16_t tmem, uint32_t colors) {
  emit(gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 1, palette));
  emit(gbi::tile_sync());
  emit(gbi::set_tile({.tmem = tmem, .tile = kLoadTile}));
  emit(gbi::load_sync());
  emit(gbi::load_tlut({.tile = kLoadTile, .lrs = static_cast<uint16_t>((colors - 1) << 2)}));
  emit(gbi::pipe_sync());
}

// A palette of the size code's colours: 16 for 4-bit, 256 for 8-bit, none otherwise.
void load_palette_for(const SetupWriter& emit, uint32_t palette, uint32_t size, uint16_t tmem16) {
  // A palette entry fills a whole TMEM word, so 256 colours take the entire upper half and have to
  // start at its base, whatever slot was asked for. Sixteen colours fit in one bank, so the
  // caller's slot is used.
  if (size == 0)
    load_palette(emit, palette, tmem16, 16);
  else if (size == 1)
    load_palette(emit, palette, kPaletteTmem, 256);
}

gbi::SetTileFields render_tile(const Image& image, uint8_t tile, uint16_t line, uint16_t tmem) {
  return {.format = image.format,
          .size = image.texel_size(),
          .line = line,
          .tmem = tmem,
          .tile = tile,
          .cmt = image.cmt,
          .maskt = image.maskt,
          .cms = image.cms,
          .masks = image.masks};
}

// The whole image in one block into TMEM 0 through the load tile.
void block_load(const SetupWriter& emit, const Image& image) {
  // Images of 4, 8 and 16 bits are moved as 16-bit units, which copies the same bytes with fewer
  // units to count. A 32-bit image keeps its own size so that it is split over the TMEM halves.
  const TexelSize declared = image.size == 3 ? TexelSize::Bits32 : TexelSize::Bits16;
  emit(gbi::set_texture_image(image.format, declared, 1, image.address));
  gbi::SetTileFields load = render_tile(image, kLoadTile, 0, 0);
  load.size = declared;
  emit(gbi::set_tile(load));
  emit(gbi::load_sync());
  // n is the index of the last unit to load and k the row length in 64-bit words. A 64 x 64 image
  // of 4 bits gives n = 1023 and k = 4.
  const int32_t texels = image.width * image.height;
  int32_t n = 0, k = 0;
  switch (image.size) {
    case 0:
      n = ((texels + 3) >> 2) - 1, k = image.width / 16;
      break;
    case 1:
      n = ((texels + 1) >> 1) - 1, k = image.width / 8;
      break;
    case 2:
      n = texels - 1, k = image.width / 4;
      break;
    default:
      n = texels - 1, k = image.width >> 1;
      break;
  }
  const int32_t count = n < 0x7FF ? n : 0x7FF;
  // The step added per word, with 0x800 standing for one full row, rounded up: k = 4 gives 2051 /
  // 4 = 512, so the row advances after four words. Rows shorter than a word take the full 0x800.
  const int32_t dxt = k >= 1 ? (0x7FF + k) / k : 0x800;
  emit(gbi::load_block(
      {.tile = kLoadTile, .lrs = static_cast<uint16_t>(count & 0xFFF), .lrt = static_cast<uint16_t>(dxt & 0xFFF)}));
}

// A w x h region at `address` through the load tile into TMEM `tmem`; `fields` are the
// tile's modes, masks and shifts.
void tile_load(const SetupWriter& emit, const Image& image, int32_t w, int32_t h, uint32_t address, uint16_t tmem,
               gbi::SetTileFields fields) {
  emit(gbi::set_texture_image(image.format, image.load_size(), image.image_width(w), address));
  // The fields are a copy, so filling in the load form leaves the caller's own set untouched;
  // with_aux reuses its set for the drawing tile.
  fields.format = image.format;
  fields.size = image.load_size();
  fields.line = image.line(w);
  fields.tmem = tmem;
  fields.tile = kLoadTile;
  emit(gbi::set_tile(fields));
  emit(gbi::load_sync());
  emit(gbi::load_tile({.tile = kLoadTile, .lrs = image.load_lrs(w), .lrt = static_cast<uint16_t>((h - 1) * 4)}));
  emit(gbi::pipe_sync());
}

// The far corner moves with the near one, so an offset slides the window without resizing it: uls
// 8 and w 32 give lrs 132. The 12-bit mask wraps a negative offset, -4 becoming 0xFFC.
gbi::Command tile_size(uint8_t tile, int32_t uls, int32_t ult, int32_t w, int32_t h) {
  return gbi::set_tile_size({.tile = tile,
                             .uls = static_cast<uint16_t>(uls & 0xFFF),
                             .ult = static_cast<uint16_t>(ult & 0xFFF),
                             .lrs = static_cast<uint16_t>(((w - 1) * 4 + uls) & 0xFFF),
                             .lrt = static_cast<uint16_t>(((h - 1) * 4 + ult) & 0xFFF)});
}

gbi::Command texture_unit(uint8_t level) {
  return gbi::texture({.tile = 0, .level = level, .on = 1, .scale_s = 0xFFFF, .scale_t = 0xFFFF});
}

void single_image(const SetupWriter& emit, const Image& main) {
  emit(texture_unit(0));
  // The texture unit is already on at this point; an unknown size code just leaves the tiles as
  // they were.
  if (main.size > 3)
    return;
  block_load(emit, main);
  emit(gbi::pipe_sync());
  emit(gbi::set_tile(render_tile(main, 0, main.line(main.width), 0)));
  emit(tile_size(0, 0, 0, main.width, main.height));
}

void mipmapped_image(const SetupWriter& emit, const Image& main) {
  int32_t levels = 0;
  if (main.size <= 3) {
    const int32_t bits = 4 << main.size;
    uint32_t address = main.address;
    // Levels halve while a row still fills a 64-bit word: a 16-bit image 32 wide gives widths 32,
    // 16, 8 and 4. The height may run out first and end the loop below.
    for (int32_t level = 0, d = 1; main.width / d * bits >= 64; ++level, d *= 2) {
      const int32_t w = main.width / d, h = main.height / d;
      if (h == 0)
        break;
      // TMEM placement follows the level's byte offset from the main image, so the levels have to
      // lie one after another in memory. The divisor is 16 for 32-bit texels, since each TMEM half
      // holds half of their bytes.
      const uint16_t tmem = static_cast<uint16_t>(((address - main.address) >> (main.size == 3 ? 4 : 3)) & 0x1FF);
      // Each level has one mask bit less and one shift more, so the same coordinates land on an
      // image half the size: masks 5 with shift 0 becomes masks 4 with shift 1.
      gbi::SetTileFields fields{.cmt = main.cmt,
                                .maskt = static_cast<uint8_t>((main.maskt - level) & 0xF),
                                .shiftt = static_cast<uint8_t>(level),
                                .cms = main.cms,
                                .masks = static_cast<uint8_t>((main.masks - level) & 0xF),
                                .shifts = static_cast<uint8_t>(level)};
      emit(gbi::set_texture_image(main.format, main.load_size(), main.image_width(w), address));
      fields.format = main.format;
      fields.size = main.load_size();
      fields.line = main.line(w);
      fields.tmem = tmem;
      fields.tile = kLoadTile;
      emit(gbi::set_tile(fields));
      emit(gbi::load_sync());
      emit(gbi::load_tile({.tile = kLoadTile, .lrs = main.load_lrs(w), .lrt = static_cast<uint16_t>((h - 1) * 4)}));
      emit(gbi::pipe_sync());
      // The load is done, so the same fields now serve the drawing tile of this level, with the
      // real texel size in place of the load size.
      fields.size = main.texel_size();
      fields.tile = static_cast<uint8_t>(level & 7);
      emit(gbi::set_tile(fields));
      emit(tile_size(static_cast<uint8_t>(level & 7), 0, 0, w, h));
      // Steps over this level's bytes: at 16 bits a 32 x 32 level advances 2048 and the 16 x 16
      // one after it 512.
      const uint32_t texels = static_cast<uint32_t>(w * main.height / d);
      address += main.size == 0 ? texels / 2 : texels << (main.size - 1);
      ++levels;
    }
  }
  // Sent after the loop because the level count is known only then. The field takes the highest
  // level's index, so four levels give 3.
  emit(texture_unit(static_cast<uint8_t>((levels - 1) & 7)));
}

void two_tiles(const SetupWriter& emit, const Image& main, int32_t shift_s, int32_t shift_t, int32_t uls, int32_t ult) {
  emit(texture_unit(0));
  emit(gbi::pipe_sync());
  if (main.size > 3)
    return;
  block_load(emit, main);
  emit(gbi::pipe_sync());
  // The raster holds two images of equal size stacked vertically. One load brings in both; tile 0
  // shows the upper half and tile 1 the lower.
  const int32_t half = main.height >> 1;
  gbi::SetTileFields tile0 = render_tile(main, 0, main.line(main.width), 0);
  // Half the height needs one mask bit less: 64 rows have mask 6, each half of 32 rows has 5.
  tile0.maskt = static_cast<uint8_t>((main.maskt - 1) & 0xF);
  emit(gbi::set_tile(tile0));
  emit(tile_size(0, 0, 0, main.width, half));
  const int32_t texels = main.width * half;
  const int32_t half_bytes = main.size == 0 ? texels >> 1 : main.size == 1 ? texels : 2 * texels;
  gbi::SetTileFields tile1 = tile0;
  // The lower half starts where the upper ends in TMEM: 32 x 32 texels of 4 bits are 512 bytes, so
  // word 64.
  tile1.tmem = static_cast<uint16_t>((half_bytes + 7) >> 3);
  tile1.tile = 1;
  // The mask turns a negative shift into the hardware's upward scaling codes: -1 becomes 15, which
  // doubles the coordinate.
  tile1.shiftt = static_cast<uint8_t>(shift_t & 0xF);
  tile1.shifts = static_cast<uint8_t>(shift_s & 0xF);
  emit(gbi::set_tile(tile1));
  emit(tile_size(1, uls, ult, main.width, half));
}

void with_aux(const SetupWriter& emit, const Image& main, const Image& aux, uint8_t palette, int32_t shift_s,
              int32_t shift_t, int32_t uls, int32_t ult) {
  emit(texture_unit(0));
  if (main.size > 3)
    return;
  // Loaded as a tile rather than a block because block_load writes at TMEM 0, while the second
  // image has to go behind the first.
  tile_load(emit, main, main.width, main.height, main.address, 0,
            {.cmt = main.cmt, .maskt = main.maskt, .cms = main.cms, .masks = main.masks});
  emit(gbi::set_tile(render_tile(main, 0, main.line(main.width), 0)));
  emit(tile_size(0, 0, 0, main.width, main.height));
  // Tile 0 is complete by now, so an unknown aux size still leaves the main image set up.
  if (aux.size > 3)
    return;
  const int32_t texels = main.width * main.height;
  // First free TMEM word after the main image: 32 x 32 texels of 8 bits end at word 128.
  int32_t tmem = 0;
  switch (main.size) {
    case 0:
      tmem = ((texels >> 1) + 7) >> 3;
      break;
    case 1:
      tmem = (texels + 7) >> 3;
      break;
    case 2:
      tmem = (2 * texels + 7) >> 3;
      break;
    default:
      tmem = ((texels / 2) * 2 + 7) >> 3;
      break;
  }
  gbi::SetTileFields fields{.cmt = aux.cmt,
                            .maskt = aux.maskt,
                            .shiftt = static_cast<uint8_t>(shift_t & 0xF),
                            .cms = aux.cms,
                            .masks = aux.masks,
                            .shifts = static_cast<uint8_t>(shift_s & 0xF)};
  tile_load(emit, aux, aux.width, aux.height, aux.address, static_cast<uint16_t>(tmem & 0x1FF), fields);
  fields.format = aux.format;
  fields.size = aux.texel_size();
  fields.line = aux.line(aux.width);
  fields.tmem = static_cast<uint16_t>(tmem & 0x1FF);
  fields.tile = 1;
  // Names the 16-colour bank that the caller loaded the aux palette into, so both have to come
  // from the same number.
  fields.palette = palette;
  emit(gbi::set_tile(fields));
  emit(tile_size(1, uls, ult, aux.width, aux.height));
}

}  // namespace

// Palettes and combiner go out first, then the loads chosen by the tile mode, and the other-mode
// bits last. The shifts and tile 1 offsets matter just to the two modes that set up a second
// image.
void appendGfx_texture_setup(guest::Rdram rdram, TextureHeader header, guest::addr_t head, guest::addr_t main_raster,
                             guest::addr_t main_palette, guest::addr_t aux_raster, guest::addr_t aux_palette,
                             int32_t shift_s, int32_t shift_t, int32_t tile1_uls, int32_t tile1_ult) {
  const SetupWriter emit(rdram, head);
  const uint8_t kind = header.tile_mode();
  // The header packs both images in shared bytes: the low nibble describes the main image, the
  // high one the aux image.
  const Image main{gbi::texel_format(header.formats() & 7u),
                   header.depths() & 0xFu,
                   header.main_width(),
                   header.main_height(),
                   main_raster,
                   static_cast<uint8_t>(header.wrap_s() & 0xF),
                   static_cast<uint8_t>(header.wrap_t() & 0xF),
                   mask_bits(header.main_width()),
                   mask_bits(header.main_height())};
  const Image aux{gbi::texel_format((header.formats() >> 4) & 7u),
                  static_cast<uint32_t>(header.depths() >> 4),
                  header.aux_width(),
                  header.aux_height(),
                  aux_raster,
                  static_cast<uint8_t>(header.wrap_s() >> 4),
                  static_cast<uint8_t>(header.wrap_t() >> 4),
                  mask_bits(header.aux_width()),
                  mask_bits(header.aux_height())};

  // With two palettes the aux one moves to the second bank, at 0x100 + 16 = 0x110, so a 16-colour
  // main palette is not overwritten. Without a main palette it takes the first bank.
  const uint8_t palette = kind == kTextureWithAux && main_palette != 0 ? 1 : 0;
  if (main_palette != 0)
    load_palette_for(emit, main_palette, main.size, kPaletteTmem);
  if (aux_palette != 0)
    load_palette_for(emit, aux_palette, aux.size, static_cast<uint16_t>((kPaletteTmem + 16 * palette) & 0x1FF));

  const uint32_t combine_type = header.combine() >> 2, sub_type = header.combine() & 3u;
  // Types 0 to 2 share rows chosen by tile mode and sub type: mode 2 with sub type 1 gives row 8.
  // From type 3 on the type alone decides, with type 3 at row 13.
  const uint32_t row = combine_type < 3 ? 3u * kind + sub_type + 1 : combine_type + 10;
  const guest::addr_t combiner = data::kCombineModeTable + kCombineModeRowSize * row;
  // A row begins with a ready two-word command, which is copied as it stands.
  emit(gbi::Command{guest::load<uint32_t>(rdram, combiner), guest::load<uint32_t>(rdram, combiner + 4)});

  switch (kind) {
    case kTextureSingle:
      single_image(emit, main);
      break;
    case kTextureMipmapped:
      mipmapped_image(emit, main);
      break;
    case kTextureTwoTiles:
      two_tiles(emit, main, shift_s, shift_t, tile1_uls, tile1_ult);
      break;
    case kTextureWithAux:
      with_aux(emit, main, aux, palette, shift_s, shift_t, tile1_uls, tile1_ult);
      break;
    default:
      break;
  }
  // One palette is enough to turn the lookup on, since the mode covers both tiles.
  const uint32_t tlut = main_palette != 0 || aux_palette != 0 ? kTlutRgba16 : 0u;
  const uint32_t filter = uint32_t{header.filter()} << 12;
  // The field spans all sixteen bits, so whatever is not set here is cleared, and an earlier
  // texture's lookup or level-of-detail mode does not carry over.
  emit(gbi::set_other_mode_h(kTextureModeBits, tlut | filter | kPerspective |
                                                   (kind == kTextureMipmapped ? kLevelOfDetail : 0u) |
                                                   kConvertFilterOnly));
}
GUEST_FUNCTION(guest::kSection2, 0x801180E8, appendGfx_texture_setup)

}  // namespace game
