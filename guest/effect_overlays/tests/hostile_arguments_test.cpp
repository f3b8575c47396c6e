// Every effect overlay spawned through the effect system with its arguments at the ends
// of their range (the integers INT32_MIN, INT32_MAX, -1, 0 and 100000, and the first
// integer past the table the overlay's integers index where it has one: a kind past its
// table by kind, the counted fan's first number past what its digits show; the floats
// huge either way, NaN and 0; each value for every argument of its type at once, then the
// values turned across the arguments), stepped and drawn in both passes, the world's and
// the interface's, for a few frames and asked to end, in a world of the whole effect
// catalogue with the game data their code follows (pointer tables, divisors, the routines
// their data name). The guest's 32-bit arithmetic wraps where such values overflow, its
// conversions saturate and a kind without a row reads a table's last, so every overlay
// runs on without a fault; the sanitizer build checks that no host arithmetic overflows
// on the way. A kind times the four bytes of a word wraps to the table's start or the
// word before it for the first four integers; 100000 and the integer just past the table
// are the ones that read past its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "boot_core_testing/fatal_halt.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/attached_shape.h"
#include "effect_overlays/bolt.h"
#include "effect_overlays/bouncing_throw.h"
#include "effect_overlays/breaking_box.h"
#include "effect_overlays/burst_ring.h"
#include "effect_overlays/bursting_ring.h"
#include "effect_overlays/chapter_change.h"
#include "effect_overlays/character_sign.h"
#include "effect_overlays/confetti.h"
#include "effect_overlays/counted_fan.h"
#include "effect_overlays/crossfaded_flipbook.h"
#include "effect_overlays/drifting_flipbook.h"
#include "effect_overlays/dust_puff.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/energy_in_out.h"
#include "effect_overlays/frame_buffer_copy.h"
#include "effect_overlays/held_marker.h"
#include "effect_overlays/keyed_billboard.h"
#include "effect_overlays/kind_symbol.h"
#include "effect_overlays/landing_dust.h"
#include "effect_overlays/nested_shells.h"
#include "effect_overlays/particle_field.h"
#include "effect_overlays/pattern_particles.h"
#include "effect_overlays/popup_label.h"
#include "effect_overlays/puff_ring.h"
#include "effect_overlays/puff_stream.h"
#include "effect_overlays/pulsing_layers.h"
#include "effect_overlays/radial_shimmer.h"
#include "effect_overlays/rising_billboard.h"
#include "effect_overlays/scrolling_overlay.h"
#include "effect_overlays/scrolling_window_sprite.h"
#include "effect_overlays/shimmer_layers.h"
#include "effect_overlays/signed_badge.h"
#include "effect_overlays/sparkle_constellation.h"
#include "effect_overlays/sprite_band.h"
#include "effect_overlays/streaks_and_shafts.h"
#include "effect_overlays/table_animated_puff.h"
#include "effect_overlays/threefold_burst.h"
#include "effect_overlays/tinted_flipbook.h"
#include "effect_overlays/trail_ribbon.h"
#include "effect_overlays/trailing_screen_patch.h"
#include "effect_overlays/travelling_sprite.h"
#include "effect_overlays/tumbling_drop.h"
#include "effect_overlays/turning_shapes.h"
#include "effect_overlays/wandering_flyer.h"
#include "effect_overlays_testing/effect_mains.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/models.h"
#include "guest/section.h"
#include "guest/section_table.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"

namespace game {
namespace hostile_arguments_test {
namespace {

constexpr int32_t kInts[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0, 100000};
constexpr float kFloats[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::quiet_NaN(), 0.0f};

// The records an address argument names (the word that receives the instance, the NPC or
// the record an effect follows): a zeroed block of their own each.
constexpr guest::addr_t kRecords = 0x80440000, kRecordRoom = 0x400;

// The rows of an overlay's table by kind, as the overlay declares it.
template <const auto& Table>
constexpr int32_t rows() {
  return static_cast<int32_t>(std::remove_cvref_t<decltype(Table)>::kCount);
}
// What an overlay without a table its integers index has instead of its end.
constexpr int32_t kNoTable = -1;

// A round's values: with `turned`, argument k of a type takes value first + k, else every
// argument of the type takes value `first`.
struct Round {
  size_t first_int, first_float;
  bool turned;
};

// The integers of an overlay's rounds: the ends of the range, then the first integer past
// the table its integers index.
std::vector<int32_t> integers(int32_t past_table) {
  std::vector<int32_t> out(std::begin(kInts), std::end(kInts));
  if (past_table != kNoTable)
    out.push_back(past_table);
  return out;
}

std::string describe(const Round& r, const std::vector<int32_t>& ints) {
  return "integers from " + std::to_string(ints[r.first_int]) + ", floats from " +
         std::to_string(kFloats[r.first_float]) + (r.turned ? ", turned" : ", all alike");
}

std::vector<Round> rounds(size_t ints) {
  constexpr size_t floats = std::size(kFloats);
  std::vector<Round> out;
  for (size_t i = 0; i < ints; ++i)
    for (size_t f = 0; f < floats; ++f)
      out.push_back({i, f, false});
  for (size_t k = 0; k < std::max(ints, floats); ++k)
    out.push_back({k % ints, k % floats, true});
  return out;
}

// Hands out the round's values in argument order.
class Arguments {
 public:
  Arguments(const Round& round, const std::vector<int32_t>& ints) : round_(round), ints_(ints) {}
  template <class T>
  T next() {
    if constexpr (std::is_same_v<T, float>) {
      return kFloats[(round_.first_float + (round_.turned ? floats_taken_++ : 0)) % std::size(kFloats)];
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return ints_[(round_.first_int + (round_.turned ? ints_taken_++ : 0)) % ints_.size()];
    } else {
      static_assert(std::is_same_v<T, guest::addr_t>);
      return kRecords + kRecordRoom * records_++;
    }
  }

 private:
  Round round_;
  const std::vector<int32_t>& ints_;
  size_t ints_taken_ = 0, floats_taken_ = 0;
  guest::addr_t records_ = 0;
};

template <class R, class... P>
void call_spawn(const guest::Callee<R(P...)>& spawn, guest::Rdram rdram, Arguments& arguments) {
  // A braced list is evaluated in order: the arguments take their values left to right.
  const std::tuple<P...> values{arguments.next<P>()...};
  std::apply([&](const P&... a) { spawn(rdram, a...); }, values);
}

struct Overlay {
  const char* name;
  guest::addr_t spawn_address, main;
  void (*spawn)(guest::Rdram rdram, Arguments& arguments);
  int32_t past_table;  // the first integer past the table its integers index, or kNoTable
};

template <const auto& Spawn>
constexpr Overlay overlay(int32_t effect_id, int32_t past_table = kNoTable) {
  return {Spawn.name, Spawn.address, test_data::effect_main(effect_id),
          [](guest::Rdram rdram, Arguments& arguments) { call_spawn(Spawn, rdram, arguments); }, past_table};
}

// Each effect's spawn entry point and its effect's id, whose catalogue entry names the
// effect's main function, and the end of the table its integers index where it reads
// one: the rows of its table by kind, or the numbers the counted fan's digits show.
constexpr Overlay kOverlays[] = {
    overlay<effects::spawn_effect_01>(0x01),
    overlay<effects::spawn_landing_dust>(0x06),
    overlay<effects::spawn_effect_07>(0x07),
    overlay<effects::spawn_effect_08>(0x08),
    overlay<effects::spawn_effect_09>(0x09),
    overlay<effects::spawn_effect_0a>(0x0A),
    overlay<effects::spawn_effect_0b>(0x0B),
    overlay<effects::spawn_effect_0c>(0x0C),
    overlay<effects::spawn_effect_0d>(0x0D),
    overlay<effects::spawn_effect_0e>(0x0E),
    overlay<effects::spawn_effect_0f>(0x0F),
    overlay<effects::spawn_effect_10>(0x10, rows<data::character_sign_setup_lists>()),
    overlay<effects::spawn_sparkles>(0x11),
    overlay<effects::spawn_effect_12>(0x12),
    overlay<effects::spawn_effect_13>(0x13),
    overlay<effects::spawn_effect_14>(0x14),
    overlay<effects::spawn_effect_15>(0x15),
    overlay<effects::spawn_effect_16>(0x16),
    overlay<effects::spawn_effect_17>(0x17),
    overlay<effects::spawn_damage_stars>(0x18),
    overlay<effects::spawn_effect_19>(0x19),
    overlay<effects::spawn_effect_1a>(0x1A, rows<data::effect_1a_setup_lists>()),
    overlay<effects::spawn_effect_1b>(0x1B),
    overlay<effects::spawn_effect_1c>(0x1C),
    overlay<effects::spawn_effect_1d>(0x1D, rows<data::effect_1d_setup_lists>()),
    overlay<effects::spawn_effect_1e>(0x1E, kCountedFanNumbers),
    overlay<effects::spawn_effect_1f>(0x1F),
    overlay<effects::spawn_effect_20>(0x20, rows<effect_20_kinds>()),
    overlay<effects::spawn_effect_21>(0x21),
    overlay<effects::spawn_stars_shimmer>(0x22),
    overlay<effects::spawn_effect_23>(0x23),
    overlay<effects::spawn_effect_24>(0x24, rows<data::effect_24_setup_lists>()),
    overlay<effects::spawn_shockwave>(0x25),
    overlay<effects::spawn_effect_26>(0x26),
    overlay<effects::spawn_effect_27>(0x27, rows<data::effect_27_sprite_lists>()),
    overlay<effects::spawn_effect_28>(0x28),
    overlay<effects::spawn_effect_29>(0x29),
    overlay<effects::spawn_effect_2b>(0x2B),
    overlay<effects::spawn_effect_2c>(0x2C),
    overlay<effects::spawn_effect_2d>(0x2D),
    overlay<effects::spawn_effect_2e>(0x2E, rows<data::drifting_flipbook_lists>()),
    overlay<effects::spawn_effect_2f>(0x2F),
    overlay<effects::spawn_effect_30>(0x30),
    overlay<effects::spawn_effect_31>(0x31),
    overlay<effects::spawn_effect_32>(0x32, rows<data::turning_shapes_setup_lists>()),
    overlay<effects::spawn_radial_shimmer>(0x33, rows<data::radial_shimmer_setup_lists>()),
    overlay<effects::spawn_effect_34>(0x34, rows<data::held_marker_setup_lists>()),
    overlay<effects::spawn_effect_35>(0x35, rows<data::streaks_and_shafts_setup_lists>()),
    overlay<effects::spawn_effect_36>(0x36, rows<data::scrolling_overlay_setup_lists>()),
    overlay<effects::spawn_effect_37>(0x37, rows<data::travelling_sprite_setup_lists>()),
    overlay<effects::spawn_effect_38>(0x38),
    overlay<effects::spawn_effect_39>(0x39),
    overlay<effects::spawn_effect_3a>(0x3A),
    overlay<effects::spawn_effect_3b>(0x3B, rows<data::attached_shape_setup_lists>()),
    overlay<effects::spawn_effect_3c>(0x3C, rows<data::frame_buffer_copy_setup_lists>()),
    overlay<effects::spawn_effect_3d>(0x3D),
    overlay<effects::spawn_effect_3e>(0x3E),
    overlay<effects::spawn_fire_flower>(0x3F),
    overlay<effects::spawn_effect_40>(0x40),
    overlay<effects::spawn_effect_41>(0x41),
    overlay<effects::spawn_effect_42>(0x42, rows<data::breaking_box_piece_lists>()),
    overlay<effects::spawn_effect_43>(0x43, rows<data::threefold_burst_kind_lists>()),
    overlay<effects::spawn_confetti>(0x44, rows<data::confetti_lists>()),
    overlay<effects::spawn_effect_45>(0x45, rows<data::particle_field_lists>()),
    overlay<effects::spawn_effect_46>(0x46),
    overlay<effects::spawn_effect_47>(0x47),
    overlay<effects::spawn_effect_48>(0x48, kPopupLabelKinds),
    overlay<effects::spawn_effect_49>(0x49),
    overlay<effects::spawn_effect_4a>(0x4A),
    overlay<effects::spawn_effect_4b>(0x4B, rows<data::effect_4b_image_lists>()),
    overlay<effects::spawn_effect_4c>(0x4C, rows<data::effect_4c_lists>()),
    overlay<effects::spawn_gnasher_drop>(0x4D),
    overlay<effects::spawn_effect_4e>(0x4E),
    overlay<effects::spawn_effect_4f>(0x4F),
    overlay<effects::spawn_effect_50>(0x50),
    overlay<effects::spawn_effect_51>(0x51, rows<data::effect_51_kind_lists>()),
    overlay<effects::spawn_energy_orb_wave>(0x52),
    overlay<effects::spawn_effect_53>(0x53),
    overlay<effects::spawn_effect_54>(0x54),
    overlay<effects::spawn_effect_55>(0x55, rows<data::wandering_flyer_lists>()),
    overlay<effects::spawn_effect_56>(0x56, rows<signed_badge_kinds>()),
    overlay<effects::spawn_effect_57>(0x57),
    overlay<effects::spawn_effect_58>(0x58),
    overlay<effects::spawn_effect_59>(0x59),
    overlay<effects::spawn_effect_5a>(0x5A),
    overlay<effects::spawn_effect_5b>(0x5B),
    overlay<effects::spawn_effect_5c>(0x5C),
    overlay<effects::spawn_effect_5d>(0x5D),
    overlay<effects::spawn_effect_5e>(0x5E, rows<data::bolt_frames>()),
    overlay<effects::spawn_effect_5f>(0x5F),
    overlay<effects::spawn_snowman_doll>(0x60),
    overlay<effects::spawn_fright_jar>(0x61),
    overlay<effects::spawn_effect_62>(0x62),
    overlay<effects::spawn_effect_63>(0x63, rows<data::puff_stream_setups>()),
    overlay<effects::spawn_effect_64>(0x64, rows<data::effect_64_picture_lists>()),
    overlay<effects::spawn_effect_65>(0x65, rows<data::effect_65_setup_lists>()),
    overlay<effects::spawn_brute_heart_attack>(0x66),
    overlay<effects::spawn_effect_67>(0x67),
    overlay<effects::spawn_effect_68>(0x68, rows<data::effect_68_setup_lists>()),
    overlay<effects::spawn_effect_69>(0x69),
    overlay<effects::spawn_energy_in_out>(0x6B, rows<data::energy_in_out_counts>()),
    overlay<effects::spawn_effect_6c>(0x6C),
    overlay<effects::spawn_effect_6d>(0x6D),
    overlay<effects::spawn_effect_6e>(0x6E, rows<data::scrolling_window_sprite_lists>()),
    overlay<effects::spawn_effect_6f>(0x6F, rows<data::table_animated_puff_setup_lists>()),
    overlay<effects::spawn_effect_70>(0x70),
    overlay<effects::spawn_effect_71>(0x71),
    overlay<effects::spawn_effect_72>(0x72, rows<data::sprite_band_setup_lists>()),
    overlay<effects::spawn_effect_73>(0x73, rows<data::bursting_ring_cycles>()),
    overlay<effects::spawn_effect_74>(0x74),
    overlay<effects::spawn_effect_75>(0x75, rows<data::shimmer_layers_shape_lists>()),
    overlay<effects::spawn_effect_77>(0x77, rows<data::sparkle_constellation_lists>()),
    overlay<effects::spawn_effect_78>(0x78),
    overlay<effects::spawn_chapter_change>(0x79, rows<data::chapter_change_text_ids>()),
    overlay<effects::spawn_effect_7a>(0x7A),
    overlay<effects::spawn_effect_7b>(0x7B),
    overlay<effects::spawn_lil_piglet>(0x7C),
    overlay<effects::spawn_something_rotating>(0x7D),
    overlay<effects::spawn_effect_7e>(0x7E),
    overlay<effects::spawn_partner_buff>(0x7F),
    overlay<effects::spawn_effect_80>(0x80),
    overlay<effects::spawn_effect_81>(0x81),
    overlay<effects::spawn_effect_82>(0x82),
    overlay<effects::spawn_effect_83>(0x83),
    overlay<effects::spawn_effect_84>(0x84, kPatternKinds),
    overlay<effects::spawn_effect_85>(0x85),
    overlay<effects::spawn_effect_86>(0x86, rows<data::kind_symbol_lists>()),
};

// The effect section whose 0x2000 bytes hold a main function, or none.
const guest::CodeSectionRow* section_of(guest::addr_t main) {
  for (const guest::CodeSectionRow& row : guest::code_section_rows()) {
    if (row.family == guest::SectionFamily::kEffect && main >= row.address && main - row.address < 0x2000)
      return &row;
  }
  return nullptr;
}

// The effect sections, the overlays of unknown cartridge place one page each from here.
constexpr uint32_t kCataloguePages = 0x03000000;

// The pointer tables of the overlays' data that their code follows, every entry at one
// sequence of cells (0 to 7, then the end) where the game's data has sequences of its own.
struct PointerTable {
  guest::addr_t address;
  uint32_t count;
};
template <const auto& Table>
constexpr PointerTable pointer_table() {
  return {Table.address, std::remove_cvref_t<decltype(Table)>::kCount};
}
constexpr PointerTable kPointerTables[] = {
    pointer_table<data::dust_puff_sequences>(),
    pointer_table<data::landing_dust_sequences>(),
    pointer_table<data::character_sign_sequences>(),
    pointer_table<data::effect_17_sequences>(),
    pointer_table<data::bolt_frames>(),
};
constexpr guest::addr_t kCells = 0x80450000;
// The byte the model system's globals name, as its storage set holds it.
constexpr guest::addr_t kModelByte = 0x80450100;
// The strips the frame-buffer copy divides its squares into, of every kind.
constexpr int32_t kFrameCopyStrip = 8;
// The camera's distance from what it looks at: the half-size of the particle field's box,
// which its wrap divides by.
constexpr float kCameraDistance = 100.0f;

// The object's box the breaking box asks its bounds routine for, and the object's drawing
// through the library (the game's routines and the models they reach are outside this
// test): a cube of 32 units about the origin, drawn as nothing. They lie beside the kit's
// scripted random integer.
constexpr guest::SectionNumber kStandInSection{testing::kScriptedRandSection};
constexpr guest::addr_t kBoxRoutine = testing::kScriptedRand + 0xE0, kObjectDrawing = testing::kScriptedRand + 0xF0;
constexpr int32_t kObjectDrawingStub = 22;
static_assert(fxlib::append_model_gfx.address == fxlib_stub_address(kObjectDrawingStub));
void box_of(guest::Rdram rdram, int32_t, guest::addr_t cx, guest::addr_t cy, guest::addr_t cz, guest::addr_t sx,
            guest::addr_t sy, guest::addr_t sz) {
  for (const guest::addr_t centre : {cx, cy, cz})
    guest::store<float>(rdram, centre, 0.0f);
  for (const guest::addr_t size : {sx, sy, sz})
    guest::store<float>(rdram, size, 32.0f);
}
GUEST_FUNCTION(kStandInSection, kBoxRoutine, box_of)
void draw_no_object(guest::Rdram, guest::addr_t, uint32_t) {}
GUEST_FUNCTION(kStandInSection, kObjectDrawing, draw_no_object)

class HostileArguments : public testing::EffectTest, public ::testing::WithParamInterface<Overlay> {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    put_catalogue();
    for (uint8_t cell = 0; cell < 8; ++cell)
      guest::store<uint8_t>(rdram, kCells + cell, cell);
    guest::store<uint8_t>(rdram, kCells + 8, 0xFF);
    for (const PointerTable& table : kPointerTables) {
      for (uint32_t k = 0; k < table.count; ++k)
        put_overlay_word(table.address + 4 * k, kCells);
    }
    for (int32_t kind = 0; kind < kFrameBufferCopyKinds; ++kind)
      put_overlay_word(frame_buffer_copy_geometry(rdram, kind).strip_height().address(), kFrameCopyStrip);
    put_overlay_word(data::breaking_box_bounds_routine.address, kBoxRoutine);
    data::fxlib_forward_table(rdram, kObjectDrawingStub - 1) = kObjectDrawing;
    data::current_model_byte(rdram) = kModelByte;
    cameras(rdram, data::current_camera_id(rdram)).distance() = kCameraDistance;
  }

  // Every effect's catalogue entry and section, as the game's catalogue binds them: each
  // overlay in the section whose 0x2000 bytes hold its main function, where its row puts
  // it on the cartridge, else on a page of its own; every one with the kit's graphics.
  struct Placed {
    guest::addr_t link;
    uint32_t rom, size;
  };
  void put_catalogue() {
    placed.clear();
    uint32_t page = kCataloguePages;
    for (const Overlay& o : kOverlays) {
      const guest::CodeSectionRow* row = section_of(o.main);
      ASSERT_NE(row, nullptr) << "no effect section holds " << o.main;
      Placed at{row->address, row->rom, row->size};
      if (at.rom == guest::kUnknown) {
        at = {row->address, page, testing::kOverlaySize};
        page += testing::kOverlaySize;
        ASSERT_TRUE(recomp::overlays::bind_section_rom(row->number, at.rom, at.size)) << row->number;
      }
      const int32_t id = effect_id(o);
      catalogue(id, at.link, at.rom, at.size, testing::kGraphicsRom);
      effect_catalog(rdram, id).entry() = o.main;
      placed.push_back(at);
    }
  }
  static int32_t effect_id(const Overlay& o) {
    return static_cast<int32_t>((o.spawn_address - effect_spawn_address(0)) / 0x60);
  }
  // A word of an overlay's data, on the cartridge where the overlay lies.
  void put_overlay_word(guest::addr_t address, uint32_t word) {
    for (const Placed& at : placed) {
      if (address >= at.link && address - at.link < at.size) {
        testing::put_cartridge_word(at.rom + (address - at.link), word);
        return;
      }
    }
    FAIL() << "no overlay holds " << address;
  }

  void request_every_end() {
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const guest::addr_t a = data::effect_instances(rdram, i);
      if (a != 0)
        request_end(EffectObject(rdram, a));
    }
  }

  std::vector<Placed> placed;
};

// A round plays on a thread of a child process: the spawn, three frames stepped and
// drawn in both passes, the end requested and two more. It comes back, or its thread parks for good
// where the game parks it (a block the heap cannot give, an instance table full: what a
// huge count asks for); a fault ends the child, a hang reaches the deadline.
TEST_P(HostileArguments, TheOverlayRunsOnWithoutAFault) {
  const std::vector<int32_t> ints = integers(GetParam().past_table);
  bool first = true;
  for (const Round& round : rounds(ints.size())) {
    SCOPED_TRACE(describe(round, ints));
    if (!first) {
      TearDown();
      ASSERT_NO_FATAL_FAILURE(SetUp());
    }
    first = false;
    const platform::testing::ChildResult child = test_data::run_until_parked(ctx, [&] {
      Arguments arguments(round, ints);
      GetParam().spawn(rdram, arguments);
      for (int frame = 0; frame < 3; ++frame) {
        step();
        draw_frame();
        draw_ui_frame();
      }
      request_every_end();
      step(2);
      draw_frame();
      draw_ui_frame();
    });
    constexpr int kParked = 0, kCameBack = 4;
    EXPECT_TRUE(child.exit_code == kParked || child.exit_code == kCameBack)
        << "exit code " << child.exit_code << ", signal " << child.signal << "\n"
        << child.err;
  }
}

// The table holds every effect overlay: each section of the effect catalogue holds the
// main function of one row.
TEST(HostileArgumentsTable, ItHoldsEveryEffectOverlay) {
  std::vector<uint16_t> held;
  for (const Overlay& o : kOverlays) {
    const guest::CodeSectionRow* row = section_of(o.main);
    ASSERT_NE(row, nullptr) << o.name;
    EXPECT_EQ(row->catalogue, guest::SectionCatalogue::kEffectCatalogue) << o.name;
    EXPECT_EQ(std::count(held.begin(), held.end(), row->number), 0) << o.name;
    held.push_back(row->number);
  }
  const auto sections = std::count_if(
      guest::code_section_rows().begin(), guest::code_section_rows().end(),
      [](const guest::CodeSectionRow& row) { return row.catalogue == guest::SectionCatalogue::kEffectCatalogue; });
  EXPECT_EQ(static_cast<size_t>(sections), held.size());
}

std::string overlay_name(const ::testing::TestParamInfo<Overlay>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryOverlay, HostileArguments, ::testing::ValuesIn(kOverlays), overlay_name);

}  // namespace
}  // namespace hostile_arguments_test
}  // namespace game
