/*
 * Fills in the cartridge's effect catalogue together with the code addresses, overlay data and
 * display lists that its entries lead to. The effect library's forwarding words go in first, then
 * the cartridge ranges about to be used are checked to be still zero, and only then does one pass
 * over the effect ids write the catalogue. That pass pairs ids in rising order with the effect
 * rows of the code section table, so the two must agree in number and order. An effect with
 * graphics of its own also has a row in a small table, whose function writes the overlay's data
 * and the display lists. Those functions work in cartridge offsets, which they derive from the
 * overlay's linked addresses and from segment addresses.
 */
#include "road/road_effects.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effect_overlays.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "effect_overlays/buff_counters.h"
#include "effect_overlays/counted_fan.h"
#include "effect_overlays/counter_badge.h"
#include "effect_overlays/damage_stars.h"
#include "effect_overlays/dust_puff.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/landing_dust.h"
#include "effect_overlays/threefold_burst.h"
#include "effect_overlays_testing/effect_mains.h"
#include "game_data/effects.h"
#include "gbi/commands.h"
#include "guest/section_table.h"
#include "road_battle_effects.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// The counted fan's digit lists, one of four commands per digit, and the square every
// piece draws, in its graphics after the lists the draw names.
constexpr uint32_t kCountedFanDigitLists = 0x09002240, kCountedFanSquare = 0x09002380;
// The square is the last list: it starts at 0x2380 and has six commands of 8 bytes, 0x30 in all,
// which ends at 0x23B0. A longer square needs a larger size here, since both the free-space check
// and the catalogue's end offset use it.
constexpr uint32_t kCountedFanGraphicsSize = 0x23B0;
// The threefold burst's graphics: its kinds' set-up list, then the square its stages draw.
constexpr uint32_t kThreefoldBurstSetup = 0x09000000, kThreefoldBurstSquare = 0x09000008;
// The set-up list's single command takes bytes 0 to 7, and the square's six commands run from 8 to
// 0x38.
constexpr uint32_t kThreefoldBurstGraphicsSize = 0x38;
constexpr uint64_t kPrimitiveOnly = 0xFFFFFF'FFFDF6FBull;  // colour and alpha = primitive
constexpr uint32_t kOpaqueRectangle = 0x0F0A4000;

// The ids whose catalogue entry names no code.
constexpr int32_t kIdsWithoutCode[] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x2A, 0x6A, 0x76};

// Stops the build of the cartridge at an id without a main function, so that no zero address gets
// into the catalogue. The message gives the id in decimal: effect 0x2A is reported as 42.
addr_t main_of(int32_t id) {
  const addr_t main = game::test_data::effect_main(id);
  if (main == 0)
    throw std::logic_error("the road's effect catalogue has no main function for effect " + std::to_string(id));
  return main;
}

// The library's forwarding table: stub k continues at word k - 1.
void put_effect_library(CartridgeWriter& writer) {
  // Stub numbers count from 1 and have gaps (7 and 13, for example); the words of the numbers left
  // out are not written here.
  const struct {
    int32_t stub;
    addr_t target;
  } forwards[] = {
      {1, call::mtx_f_rotate_axis.address},
      {2, call::mtx_f_translate.address},
      {3, call::mtx_translate.address},
      {4, call::mtx_f_scale.address},
      {5, call::mtx_f_multiply.address},
      {6, call::mtx_f_to_fixed.address},
      {8, call::render_queue_push.address},
      {9, call::create_effect_object.address},
      {10, call::free_effect_instance.address},
      {11, call::general_heap_alloc.address},
      {12, call::fill_zero.address},
      {14, call::random_at_most.address},
      {15, call::wrap_angle_360.address},
      {16, call::sine_degrees.address},
      {17, call::cosine_degrees.address},
      {20, call::load_effect_code.address},
      {21, call::square_root_f.address},
      {24, call::mtx_f_perspective.address},
      {32, call::mtx_f_rotate_euler.address},
      {33, call::mtx_f_ortho.address},
      {34, call::mtx_f_frustum.address},
  };
  for (const auto& [stub, target] : forwards) {
    // Stub 1 has the table's first word and stub 34 the word 4 * 33 = 132 bytes on.
    const addr_t word = data::fxlib_forward_table.address + 4 * static_cast<addr_t>(stub - 1);
    // The library is placed by its own cartridge start and linked address, not by a section
    // number, so the word's distance from the linked address is added to the cartridge start.
    writer.put_word(game::kEffectLibraryRomStart + (word - game::kEffectLibraryAddress), target);
  }
}

// The dust puff's overlay data, its two sequences of cells, and its graphics: the
// display lists its draw calls, each an end.
void put_dust_puff(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  // Turns an address in the linked overlay into its cartridge offset: with the link at 0xE0002000,
  // address 0xE0002010 lies 0x10 bytes past overlay_rom. The address must not lie below the link,
  // or the unsigned difference wraps.
  const auto rom = [&](addr_t address) { return overlay_rom + (address - link); };
  // The two pointers fill the first 8 bytes, so the first sequence starts at 8 and the second at
  // 16. The first is exactly 8 bytes with its 0xFF end; one more cell would be overwritten by the
  // second sequence.
  const addr_t sequences[2] = {data::dust_puff_sequences.address + 8, data::dust_puff_sequences.address + 16};
  const std::vector<uint8_t> cells[2] = {{0, 1, 2, 3, 4, 5, 6, 0xFF}, {0, 1, 2, 3, 4, 5, 6, 7, 0xFF}};
  for (size_t k = 0; k < 2; ++k) {
    writer.put_word(rom(data::dust_puff_sequences.address + 4 * static_cast<addr_t>(k)), sequences[k]);
    writer.put(rom(sequences[k]), cells[k]);
  }
  const gbi::Command end = gbi::end_list();
  // These are segment addresses: the top byte, 9, is the segment and the low 24 bits are the
  // offset into the graphics, so 0x09002780 is written at graphics_rom + 0x2780.
  for (const uint32_t list : {0x09002780u, 0x09002868u, 0x09002950u, 0x09002B20u, 0x09002B40u}) {
    writer.put_word(graphics_rom + (list & 0xFFFFFF), end.w0);
    writer.put_word(graphics_rom + (list & 0xFFFFFF) + 4, end.w1);
  }
}

// The last of the lists starts at 0x2B40 and its one command takes 8 bytes, which gives 0x2B48.
constexpr uint32_t kDustPuffGraphicsSize = 0x2B48;

// The landing dust's overlay data, its four sequences of cells (each its eight cells at
// full alpha, then the end), and its graphics: the one list every type's opening and
// puff lists name, an end.
constexpr uint32_t kLandingDustGraphicsSize = 8, kLandingDustList = 0x09000000;
void put_landing_dust(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  const auto rom = [&](addr_t address) { return overlay_rom + (address - link); };
  constexpr addr_t kSequences = decltype(data::landing_dust_sequences)::kCount;
  // The cells start at the first byte after the pointer table. They are stored once, and each
  // pointer in the table names this same address.
  const addr_t cells = data::landing_dust_sequences.address + 4 * kSequences;
  writer.put(rom(cells), Bytes{0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0xFF});
  for (addr_t k = 0; k < kSequences; ++k)
    writer.put_word(rom(data::landing_dust_sequences.address + 4 * k), cells);
  for (addr_t t = 0; t < static_cast<addr_t>(game::kLandingDustTypes); ++t) {
    writer.put_word(rom(data::landing_dust_opening_lists.address + 4 * t), kLandingDustList);
    writer.put_word(rom(data::landing_dust_puff_lists.address + 4 * t), kLandingDustList);
  }
  const gbi::Command end = gbi::end_list();
  writer.put(graphics_rom + (kLandingDustList & 0xFFFFFF), list_bytes(std::span(&end, 1)));
}

// The command takes corners in quarter pixels, hence the factor of 4, and the far corner is the
// box's origin plus its size. A box at x 10 with width 8 gives 40 and 72. Coordinates must not be
// negative, as the cast to unsigned would turn them into huge values.
gbi::Command rectangle(const ScreenBox& box) {
  const auto q = [](int32_t v) { return 4 * static_cast<uint32_t>(v); };
  return gbi::fill_rectangle(q(box.x), q(box.y), q(box.x + box.width), q(box.y + box.height));
}

// The threefold burst's overlay data (its kinds' and stages' lists, its kinds' lives and
// its curves by frame) and its graphics: each stage of every piece the square in the
// primitive colour the draw sets from the burst's colours.
void put_threefold_burst(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  const auto rom = [&](addr_t address) { return overlay_rom + (address - link); };
  // Drops the segment number from a list's address and leaves its offset into the graphics.
  const auto at = [graphics_rom](uint32_t list) { return graphics_rom + (list & 0xFFFFFF); };
  for (int32_t kind = 0; kind < game::kThreefoldBurstKinds; ++kind) {
    writer.put_word(rom(data::threefold_burst_kind_lists.address + 4 * static_cast<addr_t>(kind)),
                    kThreefoldBurstSetup);
    // The braces make one byte that holds the life; parentheses would make that many zero bytes
    // instead. The kinds' lives lie one byte apart.
    writer.put(rom(data::threefold_burst_lives.address + static_cast<addr_t>(kind)), Bytes{kThreefoldBurstLife});
  }
  for (int32_t stage = 0; stage < game::kThreefoldBurstStages; ++stage)
    writer.put_word(rom(data::threefold_burst_stage_lists.address + 4 * static_cast<addr_t>(stage)),
                    kThreefoldBurstSquare);
  // Both curves get one byte for each frame of the burst's life. Frame 3 has progress 48 and
  // distance 6. Progress fits a byte up to frame 15, at 240; frame 16 would wrap to 0, so a life
  // above 16 needs a smaller step.
  Bytes progress, distance;
  for (uint8_t frame = 0; frame < kThreefoldBurstLife; ++frame) {
    progress.push_back(static_cast<uint8_t>(16 * frame));
    distance.push_back(static_cast<uint8_t>(2 * frame));
  }
  writer.put(rom(data::threefold_burst_progress.address), progress);
  writer.put(rom(data::threefold_burst_distance.address), distance);
  writer.put(rom(data::threefold_burst_brightness.address), Bytes(game::kThreefoldBurstBrightFrames, 0xFF));
  const gbi::Command end = gbi::end_list();
  // There is room for this one command only, because the square's list begins 8 bytes later.
  writer.put(at(kThreefoldBurstSetup), list_bytes(std::span(&end, 1)));
  const gbi::Command square[] = {gbi::pipe_sync(),
                                 gbi::set_cycle_type(gbi::CycleType::OneCycle),
                                 gbi::set_combine(kPrimitiveOnly),
                                 gbi::set_render_mode(kOpaqueRectangle),
                                 rectangle(kThreefoldBurstBox),
                                 end};
  writer.put(at(kThreefoldBurstSquare), list_bytes(square));
}

// The counted fan's overlay data (its digits' lists, size steps, palette, trail factors
// and fading factors) and its graphics: the set-up and shape lists end at once, every
// piece is a square in the primitive colour the draw sets from the palette, a digit's
// list takes that digit's colour, and the number's place lists draw it where it stands.
void put_counted_fan(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  const auto rom = [&](addr_t address) { return overlay_rom + (address - link); };
  const auto at = [graphics_rom](uint32_t list) { return graphics_rom + (list & 0xFFFFFF); };
  for (int32_t digit = 0; digit < 10; ++digit) {
    // A digit's list is four commands, 0x20 bytes, so the lists lie end to end. Digit 9's starts
    // at 0x2360 and stops at 0x2380, where the square begins; a fifth command would run into the
    // next list.
    const uint32_t list = kCountedFanDigitLists + 0x20 * static_cast<uint32_t>(digit);
    writer.put_word(rom(data::counted_fan_digit_lists.address + 4 * static_cast<addr_t>(digit)), list);
    const gbi::Command commands[] = {gbi::pipe_sync(), gbi::set_cycle_type(gbi::CycleType::OneCycle),
                                     gbi::set_prim_color(digit_colour(digit)), gbi::end_list()};
    writer.put(at(list), list_bytes(commands));
  }
  // Here the parentheses are meant: as many bytes as there are size steps, each with the value 10.
  writer.put(rom(data::counted_fan_size_steps.address), Bytes(game::kCountedFanSizeSteps, 10));
  for (int32_t k = 0; k < game::kCountedFanPaletteColours; ++k)
    writer.put(rom(data::counted_fan_palette.address + 3 * static_cast<addr_t>(k)),
               Bytes{kCountedFanStarColour[0], kCountedFanStarColour[1], kCountedFanStarColour[2]});
  for (int32_t g = 0; g < game::kCountedFanTrailSteps; ++g)
    writer.put_word(rom(data::counted_fan_trail_factors.address + 4 * static_cast<addr_t>(g)),
                    std::bit_cast<uint32_t>(1.0f));
  // These three are stored as doubles, unlike the trail factors above, which are single floats
  // written as their bit patterns.
  const struct {
    addr_t address;
    double value;
  } factors[] = {{data::counted_fan_fade.address, 0.8},
                 {data::counted_fan_ending_drag.address, 0.8},
                 {data::counted_fan_size_scale.address, 0.1}};
  for (const auto& [address, value] : factors)
    put_double(writer, rom(address), value);
  const gbi::Command end = gbi::end_list();
  // Each list needs its end command even though it draws nothing: without one, the display list
  // would run on into whatever follows it.
  for (const uint32_t list : {0x09001D40u, 0x09001DE0u, 0x09002150u, 0x09002160u, 0x09002190u, 0x090021A8u})
    writer.put(at(list), list_bytes(std::span(&end, 1)));
  // The two lists lie 0x10 bytes apart, too close for the square's 0x30 bytes, so each holds just
  // a branch. A branch does not come back, so the end of the square's list returns straight to
  // whoever called the shape list.
  const gbi::Command to_square[] = {gbi::branch_list(kCountedFanSquare)};
  for (const uint32_t list : {0x09002170u, 0x09002180u})
    writer.put(at(list), list_bytes(to_square));
  const gbi::Command square[] = {gbi::pipe_sync(),
                                 gbi::set_cycle_type(gbi::CycleType::OneCycle),
                                 gbi::set_combine(kPrimitiveOnly),
                                 gbi::set_render_mode(kOpaqueRectangle),
                                 rectangle(kCountedFanStarBox),
                                 end};
  writer.put(at(kCountedFanSquare), list_bytes(square));
  const struct {
    uint32_t list;
    ScreenBox box;
  } places[] = {
      {0x090021C0u, kCountedFanOneDigitBox}, {0x09002200u, kCountedFanUnitsBox}, {0x090021E0u, kCountedFanTensBox}};
  // The place lists lie 0x20 bytes apart, which four commands fill exactly. They set no primitive
  // colour, so the digit's list has to run before them.
  for (const auto& [list, box] : places) {
    const gbi::Command digit[] = {gbi::set_combine(kPrimitiveOnly), gbi::set_render_mode(kOpaqueRectangle),
                                  rectangle(box), end};
    writer.put(at(list), list_bytes(digit));
  }
}

// A range counts as free when all its bytes are zero, so this must run before anything is written
// there. The bounds test comes first and cuts the search short, which keeps the iterators inside
// the image; a range past the end is reported with the same message.
void check_free(const CartridgeWriter& writer, uint32_t start, uint32_t size, const char* what) {
  const Bytes& image = writer.image();
  if (start + size > image.size() ||
      std::any_of(image.begin() + start, image.begin() + start + size, [](uint8_t b) { return b != 0; }))
    throw std::logic_error(std::string("the road's ") + what + " overlaps what the cartridge holds");
}

// The effects whose catalogue entries name graphics: where the graphics lie and what
// writes them and the overlay's data.
struct EffectGraphics {
  // The key by which the catalogue pass finds the row; an id without a row here gets no graphics
  // words.
  int32_t id;
  // The cartridge offset and length of the graphics. The length must cover the last list that the
  // function writes, since the check tests no further and the catalogue gives rom + size as the
  // end.
  uint32_t rom, size;
  // Takes the overlay's cartridge offset and linked address, which it needs together to place
  // data, and the cartridge offset of the graphics.
  void (*put)(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom);
  // Completes the error text after "the road's", so it is a bare noun phrase.
  const char* what;
};
constexpr EffectGraphics kEffectGraphics[] = {
    {game::kDustPuffEffectId, kDustPuffGraphicsRom, kDustPuffGraphicsSize, put_dust_puff, "dust puff's graphics"},
    {game::kCountedFanEffectId, kCountedFanGraphicsRom, kCountedFanGraphicsSize, put_counted_fan,
     "counted fan's graphics"},
    {game::kThreefoldBurstEffectId, kThreefoldBurstGraphicsRom, kThreefoldBurstGraphicsSize, put_threefold_burst,
     "threefold burst's graphics"},
    {game::kCounterBadgeEffectId, kCounterBadgeGraphicsRom, kCounterBadgeGraphicsSize, put_counter_badge,
     "counter badge's graphics"},
    {game::kBuffCountersEffectId, kBuffCountersGraphicsRom, kBuffCountersGraphicsSize, put_buff_counters,
     "buff counters' graphics"},
    {game::kDamageStarsEffectId, kDamageStarsGraphicsRom, kDamageStarsGraphicsSize, put_damage_stars,
     "damage stars' graphics"},
    {game::kLandingDustEffectId, kLandingDustGraphicsRom, kLandingDustGraphicsSize, put_landing_dust,
     "landing dust's graphics"},
};

}  // namespace

// Throws std::logic_error when a range is taken, a main function is absent, or the table's effect
// rows and the ids with code differ in number.
void put_road_effects(CartridgeWriter& writer) {
  put_effect_library(writer);
  std::vector<const CodeSectionRow*> rows;
  for (const CodeSectionRow& row : code_section_rows()) {
    if (row.catalogue == SectionCatalogue::kEffectCatalogue)
      rows.push_back(&row);
  }
  // Reserves a page for each effect row, though a row with a cartridge place of its own will not
  // use one; the pages taken below therefore stay within the checked range.
  check_free(writer, kEffectOverlaysRom, kEffectOverlayRoom * static_cast<uint32_t>(rows.size()), "effect overlays");
  for (const EffectGraphics& g : kEffectGraphics)
    check_free(writer, g.rom, g.size, g.what);
  // Rows and pages advance separately: each id with code uses up a row, but only a row without a
  // place uses up a page.
  size_t next_row = 0;
  uint32_t next_rom = kEffectOverlaysRom;
  for (int32_t id = 0; id < game::kEffectIds; ++id) {
    if (std::find(std::begin(kIdsWithoutCode), std::end(kIdsWithoutCode), id) != std::end(kIdsWithoutCode))
      continue;
    if (next_row == rows.size())
      throw std::logic_error("the code section table has fewer effect overlays than the catalogue");
    // Nothing in a row names its effect, so the order alone decides. Ids 0 and 2 to 5 have no
    // code, so effect 1 takes the first row and effect 6 the second. An error in the list of ids
    // without code would shift each later pairing.
    const CodeSectionRow& row = *rows[next_row++];
    // A row's own facts where the table has them, else a page of the road's own.
    uint32_t rom = row.rom, size = row.size == kUnknown ? kEffectOverlayRoom : row.size;
    // The page advances by its full room even if the row knows a smaller size, so pages start at
    // even steps.
    if (rom == kUnknown) {
      rom = next_rom;
      next_rom += kEffectOverlayRoom;
    }
    // The substitute links lie 0x2000 bytes apart, so each id has its own: effect 6 gets
    // 0xE000C000.
    const addr_t link = row.address != kUnknown ? row.address : 0xE0000000 + 0x2000 * static_cast<addr_t>(id);
    // An entry is six words, 24 bytes: the main function, the overlay's start and end in the
    // cartridge, its link address, and the graphics' start and end. Effect 6's entry starts 144
    // bytes into the catalogue.
    const addr_t entry = game::effect_catalog.address + 24 * static_cast<addr_t>(id);
    writer.put_section_word(0, entry + 0x00, main_of(id));
    writer.put_section_word(0, entry + 0x04, rom);
    writer.put_section_word(0, entry + 0x08, rom + size);
    writer.put_section_word(0, entry + 0x0C, link);
    const auto* own = std::find_if(std::begin(kEffectGraphics), std::end(kEffectGraphics),
                                   [id](const EffectGraphics& g) { return g.id == id; });
    // Without graphics, the entry's last two words are left as the image has them.
    if (own != std::end(kEffectGraphics)) {
      writer.put_section_word(0, entry + 0x10, own->rom);
      writer.put_section_word(0, entry + 0x14, own->rom + own->size);
      // Passes on the same offset and link that the entry just received, so the data land where
      // the game will load this overlay from.
      own->put(writer, rom, link, own->rom);
    }
  }
  // Rows left over mean that the ids and the rows may have been paired wrongly from some point on,
  // so the cartridge is rejected as a whole.
  if (next_row != rows.size())
    throw std::logic_error("the code section table has more effect overlays than the catalogue");
}

}  // namespace guest::testing::road
