#pragma once

// A world for effect overlays: the test cartridge, the heap, the effect tables, the
// library's image naming the engine's own functions (and a scripted random integer),
// the trigonometry tables, camera 0 facing along z and an empty display list. A test
// places its effect's overlay on the cartridge (place_overlay, then the overlay's data
// at their guest addresses) and spawns it through the effect system's spawn routine,
// which brings the overlay in as the game does; it then steps the effect's updates
// (step), draws a frame through the world pass and the render queue's executor
// (draw_frame: the commands the draw wrote, for the decoders of gbi/commands.h), reads
// the part records and sees the instance end (live) by its life or by the end request.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "effect_overlays/effect_frame.h"
#include "effects_maps/effect_passes.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "entities_models/render_queue.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/section_table.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "library_image.h"
#include "recomp/overlays.h"
#include "system_library/rotation.h"
#include "system_library/sdk.h"

namespace game::testing {

inline constexpr guest::addr_t kEffectList = 0x80500000;
inline constexpr guest::addr_t kEffectPool = 0x80164000;

// The engine's random integer as a scripted stand-in: it answers n / 2 + the number of
// earlier draws, at most n, and keeps the arguments it was asked for.
// It lies in the test section 732 (effect_fixture.cpp).
inline constexpr guest::addr_t kScriptedRand = 0x80610000;
inline constexpr size_t kScriptedRandSection = 732;
std::vector<int32_t>& rand_asked();
inline int32_t scripted_answer(int32_t n, size_t draw) {
  const int32_t v = n / 2 + static_cast<int32_t>(draw);
  return v > n ? n : v;
}

// A point's place on the screen as a scripted stand-in for the library's slot 23: it
// writes the screen x and y the test chose, answers the result the test chose and keeps
// the points and words it was asked with. It lies in the test section 732 as well.
inline constexpr guest::addr_t kScriptedScreenPoint = kScriptedRand + 0x10;
struct ScriptedScreenPoint {
  float x = 160.0f, y = 120.0f;
  int32_t result = 1;
  std::vector<std::array<float, 3>> points;
  std::vector<int32_t> words;
};
ScriptedScreenPoint& screen_point();

// The positional sounds (id, flags, x, y, z) the library forwarded to the recorder beside
// the scripted random integer, for the tests that have the library's forwarding word name
// it (record_sounds): the engine's sound player stands outside these tests.
inline constexpr guest::addr_t kSoundRecorder = kScriptedRand + 0x20;
struct PlayedSound {
  int32_t id;
  uint32_t flags;
  float x, y, z;
  bool operator==(const PlayedSound&) const = default;
};
std::vector<PlayedSound>& sounds_played();

// The screen rectangles and levels the library's slot 35 was told, recorded beside the
// scripted random integer; the library's forwarding word names the recorder.
inline constexpr guest::addr_t kScreenRectRecorder = kScriptedRand + 0x30;
struct ScreenRectLevel {
  int32_t left, top, right, bottom;
  float level;
  bool operator==(const ScreenRectLevel&) const = default;
};
std::vector<ScreenRectLevel>& screen_rects_told();

// The texts the library's slot 37 was asked to draw, recorded beside the scripted random
// integer, and the width its slot 38 answers for any text (message_width), with the texts
// it was asked about.
inline constexpr guest::addr_t kMessageRecorder = kScriptedRand + 0x40, kMessageWidth = kScriptedRand + 0x50;
struct DrawnMessage {
  int32_t id, x, y, opacity, style, last;
  bool operator==(const DrawnMessage&) const = default;
};
std::vector<DrawnMessage>& messages_drawn();
struct MessageWidth {
  int32_t answer = 0;
  std::vector<int32_t> asked;
};
MessageWidth& message_width();

inline void put_double(uint32_t rom, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  put_cartridge_word(rom, static_cast<uint32_t>(bits >> 32));
  put_cartridge_word(rom + 4, static_cast<uint32_t>(bits));
}
inline void put_float(uint32_t rom, float value) { put_cartridge_word(rom, std::bit_cast<uint32_t>(value)); }

// The library's own generator as the game has it, apart from the guest code:
// the next value in 0..max, the state advanced.
inline uint32_t next_local_rand(uint32_t& state, uint32_t max) {
  const uint32_t a = 4u * state;
  state = ((a + 2u) * (a + 3u)) >> 2;
  return state % (max + 1u);
}

// A draw of the library's table as this kit fills it (7i + 3 at even i, -11i at odd):
// the word at the index's place (the index's remainder by 128, non-negative here) made
// positive, modulo max + 1.
inline int32_t table_draw(int32_t max, int32_t index) {
  const int32_t i = index % 128;
  const int32_t word = i % 2 == 0 ? 7 * i + 3 : -(11 * i);
  return (word < 0 ? -word : word) % (max + 1);
}

// Where a test's overlay and its graphics lie on the test cartridge.
inline constexpr uint32_t kOverlayRom = 0x03F92000, kOverlaySize = 0x1000;
inline constexpr uint32_t kGraphicsRom = 0x03F94000;
// Where the overlay of an effect it starts lies, with its graphics.
inline constexpr uint32_t kStartedOverlayRom = 0x03F96000, kStartedGraphicsRom = 0x03F98000;

class EffectTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    install_overlay_cartridge(rdram);
    guest::testing::make_section_resident(kScriptedRandSection, kScriptedRand);
    load_section(guest::kSection1);  // the floor probes
    load_section(guest::kSection2);
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    for (guest::addr_t a = data::kGeneralHeap; a < data::kGeneralHeap + 0x8000; a += 4)
      guest::store<uint32_t>(rdram, a, 0xABABABAB);
    general_heap_init(rdram);
    data::game_flags(rdram) = 0;
    for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
      effect_code_slots(rdram, i).flags() = 0;
      sdk::osUnmapRange_recomp(rdram, i);
    }
    for (int32_t i = 0; i < kEffectInstances; ++i)
      data::effect_instances(rdram, i) = 0;
    rand_asked().clear();
    screen_point() = {};
    screen_rects_told().clear();
    messages_drawn().clear();
    message_width() = {};

    LibraryImage library;
    library.forward[1 - 1] = call::mtx_f_rotate_axis.address;
    library.forward[2 - 1] = call::mtx_f_translate.address;
    library.forward[3 - 1] = call::mtx_translate.address;
    library.forward[4 - 1] = call::mtx_f_scale.address;
    library.forward[5 - 1] = call::mtx_f_multiply.address;
    library.forward[6 - 1] = call::mtx_f_to_fixed.address;
    library.forward[8 - 1] = call::render_queue_push.address;
    library.forward[9 - 1] = call::create_effect_object.address;
    library.forward[10 - 1] = call::free_effect_instance.address;
    library.forward[11 - 1] = call::general_heap_alloc.address;
    library.forward[12 - 1] = call::fill_zero.address;
    library.forward[14 - 1] = kScriptedRand;
    library.forward[15 - 1] = call::wrap_angle_360.address;
    library.forward[16 - 1] = call::sine_degrees.address;
    library.forward[17 - 1] = call::cosine_degrees.address;
    library.forward[18 - 1] = call::angle_to_point.address;
    library.forward[19 - 1] = call::test_floor_two_rays.address;
    library.forward[20 - 1] = call::load_effect_code.address;
    library.forward[21 - 1] = call::square_root_f.address;
    library.forward[23 - 1] = kScriptedScreenPoint;
    library.forward[24 - 1] = call::mtx_f_perspective.address;
    library.forward[26 - 1] = call::transform_point_homogeneous.address;
    library.forward[32 - 1] = call::mtx_f_rotate_euler.address;
    library.forward[34 - 1] = call::mtx_f_frustum.address;
    library.forward[36 - 1] = call::ui_box_render.address;
    library.forward[33 - 1] = call::mtx_f_ortho.address;
    library.forward[39 - 1] = call::get_model_blend_color.address;
    library.forward[40 - 1] = call::sound_play_positional.address;
    library.forward[35 - 1] = kScreenRectRecorder;
    library.forward[37 - 1] = kMessageRecorder;
    library.forward[38 - 1] = kMessageWidth;
    for (int32_t i = 0; i < kFxlibRandTableWords; ++i)
      library.table[static_cast<size_t>(i)] = i % 2 == 0 ? 7 * i + 3 : -(11 * i);
    library.state = kRandStart;
    put_library_image(library);
    reset_effect_system(rdram);

    render_queue_init(rdram);
    data::current_camera_id(rdram) = 0;
    cameras(rdram, 0).yaw() = 0.0f;
    data::display_list_pool(rdram) = kEffectPool;
    data::display_list_head(rdram) = kEffectList;
    data::matrix_slot_count(rdram) = 0;
  }

  // The effect's catalogue entry: its code on the cartridge at `rom`, linked and entered
  // at `link`, and graphics of 0x1000 bytes at `graphics`.
  void catalogue(int32_t id, guest::addr_t link, uint32_t rom, uint32_t size, uint32_t graphics) {
    const EffectCatalogEntry c = effect_catalog(rdram, id);
    c.entry() = link;
    c.code_rom_start() = rom;
    c.code_rom_end() = rom + size;
    c.code_address() = link;
    c.graphics_rom_start() = graphics;
    c.graphics_rom_end() = graphics + 0x1000;
  }

  // Effect `id`'s overlay, of the section `section` and linked at `link`, on the test
  // cartridge with graphics of 0x1000 bytes, entered at `entry`; its data go at their
  // guest addresses with the overlay_* writers.
  void place_overlay(int32_t id, int32_t section, guest::addr_t link, guest::addr_t entry) {
    ASSERT_TRUE(recomp::overlays::bind_section_rom(static_cast<size_t>(section), kOverlayRom, kOverlaySize));
    overlay_link = link;
    catalogue(id, link, kOverlayRom, kOverlaySize, kGraphicsRom);
    effect_catalog(rdram, id).entry() = entry;
  }
  // Effect `id`'s overlay where its section's own row puts it on the cartridge, linked
  // at the row's address and entered at `entry`, with graphics of 0x1000 bytes; the
  // overlay_* writers then write into the row's range.
  void place_overlay_at_row(int32_t id, int32_t section, guest::addr_t entry) {
    const guest::CodeSectionRow& row = guest::code_section_rows()[static_cast<size_t>(section)];
    ASSERT_EQ(row.number, section);
    ASSERT_NE(row.rom, guest::kUnknown);
    overlay_link = row.address;
    overlay_start = row.rom;
    catalogue(id, row.address, row.rom, row.size, kGraphicsRom);
    effect_catalog(rdram, id).entry() = entry;
  }
  uint32_t overlay_rom(guest::addr_t address) const { return overlay_start + (address - overlay_link); }
  // The overlay of an effect that the effect under test starts, on the cartridge beside
  // the first with graphics of its own; its data go at their guest addresses with
  // started_overlay_word.
  void place_started_overlay(int32_t id, int32_t section, guest::addr_t link, guest::addr_t entry) {
    ASSERT_TRUE(recomp::overlays::bind_section_rom(static_cast<size_t>(section), kStartedOverlayRom, kOverlaySize));
    started_link = link;
    catalogue(id, link, kStartedOverlayRom, kOverlaySize, kStartedGraphicsRom);
    effect_catalog(rdram, id).entry() = entry;
  }
  void started_overlay_word(guest::addr_t address, uint32_t word) const {
    put_cartridge_word(kStartedOverlayRom + (address - started_link), word);
  }
  void overlay_word(guest::addr_t address, uint32_t word) const { put_cartridge_word(overlay_rom(address), word); }
  void overlay_float(guest::addr_t address, float value) const { put_float(overlay_rom(address), value); }
  void overlay_double(guest::addr_t address, double value) const { put_double(overlay_rom(address), value); }
  void overlay_bytes(guest::addr_t address, const std::vector<uint8_t>& bytes) const {
    put_cartridge_bytes(overlay_rom(address), bytes);
  }

  // The library's positional sound goes to the recorder from here on (sounds_played).
  void record_sounds() {
    sounds_played().clear();
    data::fxlib_forward_table(rdram, 40 - 1) = kSoundRecorder;
  }

  // `frames` of the effect system's update pass.
  void step(int frames = 1) {
    for (int k = 0; k < frames; ++k)
      update_effects_frame(rdram);
  }
  // Whether the instance is still in the effect table.
  bool live(EffectObject effect) const {
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      if (data::effect_instances(rdram, i) == effect.address())
        return true;
    }
    return false;
  }
  // Sets the end request, which only the effects whose updates take it answer; the
  // others live out their own life with the bit left set.
  void request_end(EffectObject effect) const { effect.flags() |= kEffectEndRequest; }
  bool end_requested(EffectObject effect) const { return (effect.flags() & kEffectEndRequest) != 0; }

  // One frame's world pass: every drawn effect's render queues its task, the render
  // queue's executor calls the draws; the commands they wrote, from an empty list and
  // matrix slot 0.
  std::vector<gbi::Command> draw_frame() {
    data::display_list_head(rdram) = kEffectList;
    data::matrix_slot_count(rdram) = 0;
    draw_effects_world(rdram);
    render_queue_execute(rdram);
    return commands();
  }
  // One frame's interface pass: every drawn effect's UI render, from an empty list and
  // matrix slot 0; the commands the pass wrote (its camera set-up first, once one draws).
  std::vector<gbi::Command> draw_ui_frame() {
    data::display_list_head(rdram) = kEffectList;
    data::matrix_slot_count(rdram) = 0;
    draw_effects_ui(rdram);
    return commands();
  }
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kEffectList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  // The guest address of the frame's matrix slot `i`.
  static guest::addr_t matrix_slot(uint32_t i) { return kEffectPool + kPoolMatrixSlots + 64 * i; }
  // The opening of most draws: the pipe sync and segment 9 on the instance's graphics.
  std::vector<gbi::Command> opening(EffectObject effect) const {
    const EffectCodeSlot slot(rdram, effect.code_slot());
    return {gbi::pipe_sync(), gbi::segment(9, slot.graphics() - 0x80000000u)};
  }

  // The library's random state as its image brings it.
  static constexpr uint32_t kRandStart = 5;
  guest::addr_t overlay_link = 0;
  uint32_t overlay_start = kOverlayRom;  // the cartridge offset of the overlay's first byte
  guest::addr_t started_link = 0;

  std::vector<uint32_t> list_words() const {
    std::vector<uint32_t> words;
    for (guest::addr_t a = kEffectList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }
  float sin_deg(float a) { return call::sine_degrees(rdram, a); }
  float cos_deg(float a) { return call::cosine_degrees(rdram, a); }
  // The live instances of effect `id`, in table order.
  std::vector<EffectObject> instances_of(int32_t id) const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const guest::addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == id)
        out.emplace_back(rdram, a);
    }
    return out;
  }
  // The instance the spawn made (the first of the table).
  EffectObject spawned() const {
    const EffectObject effect(rdram, data::effect_instances(rdram, 0));
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
};

}  // namespace game::testing
