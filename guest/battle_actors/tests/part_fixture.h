#pragma once

// A battle actor with parts and render records laid out by the test, a sprite's palette
// list of the test's own colours, and recording stand-ins at the sprite services, the
// random number, the image effects and the effect spawns, so that the part presentation
// can be driven frame by frame and what it hands those services read back.

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"

namespace game::testing {

using guest::addr_t;

inline constexpr addr_t kActor = 0x80600000;
inline constexpr addr_t kParts = 0x80601000;          // part i at kParts + 0x100 i
inline constexpr addr_t kRenderRecords = 0x80610000;  // render record i at + 0x1000 i
inline constexpr addr_t kPaletteList = 0x80620000;
inline constexpr addr_t kPalettes = 0x80621000;  // palette i at kPalettes + 32 i
inline constexpr addr_t kMatrix = 0x80630000;
inline constexpr addr_t kEffectRecords = 0x80640000;  // spawned instance n at + 0x200 n, its data at + 0x100
inline constexpr int32_t kSpriteInstance = 7;
inline constexpr int32_t kSpriteId = 0x2A;

using Palette = std::array<uint16_t, 16>;

// One call of a sprite renderer, with the colours of the palettes it was handed.
struct RenderCall {
  bool player;
  uint32_t sprite;
  int32_t yaw;
  int32_t alpha;
  addr_t palettes;
  addr_t matrix;
  std::vector<Palette> colours;  // the palettes of the list given, up to its first 0 or end
  std::array<float, 16> m;       // the matrix as it was at the call, m[4 r + c]
};

// One effect spawn: its id, its integer and float arguments in order, and the instance.
struct SpawnCall {
  int32_t effect;
  std::vector<int32_t> ints;
  std::vector<float> floats;
  addr_t instance;
};

struct ImgfxCall {
  bool player;
  int32_t instance;
  std::array<int32_t, 6> args;  // type and five parameters
};

struct PartWorld {
  static inline std::vector<RenderCall> renders;
  static inline std::vector<SpawnCall> spawns;
  static inline std::vector<ImgfxCall> imgfx;
  static inline std::vector<int32_t> random_requests;
  static inline int32_t random_result = 0;
  static inline int32_t palettes_per_set = 0;
  static inline int32_t palette_list_count = 0;  // palettes read from a list given to a renderer
  static inline int32_t next_instance = 0;
};

inline std::vector<Palette> palettes_of(guest::Rdram rdram, addr_t list, int32_t count) {
  std::vector<Palette> out;
  for (int32_t i = 0; list != 0 && i < count; ++i) {
    const addr_t palette = guest::load<uint32_t>(rdram, list + 4u * static_cast<uint32_t>(i));
    Palette p{};
    for (uint32_t c = 0; palette != 0 && c < 16; ++c)
      p[c] = guest::load<uint16_t>(rdram, palette + 2 * c);
    out.push_back(p);
  }
  return out;
}

inline std::array<float, 16> matrix_of(guest::Rdram rdram, addr_t matrix) {
  std::array<float, 16> m{};
  for (uint32_t i = 0; matrix != 0 && i < 16; ++i)
    m[i] = guest::load<float>(rdram, matrix + 4 * i);
  return m;
}
inline int32_t stand_in_npc_render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, addr_t palettes,
                                   addr_t matrix) {
  PartWorld::renders.push_back({false, sprite, yaw, alpha, palettes, matrix,
                                palettes_of(rdram, palettes, PartWorld::palette_list_count), matrix_of(rdram, matrix)});
  return 1;
}
inline int32_t stand_in_player_render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, addr_t palettes,
                                      addr_t matrix) {
  PartWorld::renders.push_back({true, sprite, yaw, alpha, palettes, matrix,
                                palettes_of(rdram, palettes, PartWorld::palette_list_count), matrix_of(rdram, matrix)});
  return 1;
}
inline addr_t stand_in_palette_list(guest::Rdram, int32_t) { return kPaletteList; }
inline int32_t stand_in_palette_count(guest::Rdram, int32_t) { return PartWorld::palettes_per_set; }
inline int32_t stand_in_random(guest::Rdram, int32_t n) {
  PartWorld::random_requests.push_back(n);
  return PartWorld::random_result;
}
inline void stand_in_player_imgfx(guest::Rdram, int32_t, int32_t type, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                                  int32_t p5) {
  PartWorld::imgfx.push_back({true, 0, {type, p1, p2, p3, p4, p5}});
}
inline void stand_in_npc_imgfx(guest::Rdram, int32_t instance, int32_t type, int32_t p1, int32_t p2, int32_t p3,
                               int32_t p4, int32_t p5) {
  PartWorld::imgfx.push_back({false, instance, {type, p1, p2, p3, p4, p5}});
}

inline addr_t new_effect_instance(guest::Rdram rdram) {
  const addr_t instance = kEffectRecords + 0x200u * static_cast<uint32_t>(PartWorld::next_instance++);
  for (uint32_t i = 0; i < 0x200; i += 4)
    guest::store<uint32_t>(rdram, instance + i, 0);
  EffectObject(rdram, instance).data() = instance + 0x100;
  return instance;
}
// Effect spawns of the decorations' two shapes: the instance stored in a word, or in v0.
template <int32_t Id>
void stand_in_spawn_to_word(guest::Rdram rdram, int32_t variant, float x, float y, float z, float scale, addr_t out) {
  const addr_t instance = new_effect_instance(rdram);
  guest::store<uint32_t>(rdram, out, instance);
  PartWorld::spawns.push_back({Id, {variant}, {x, y, z, scale}, instance});
}
template <int32_t Id>
addr_t stand_in_spawn_returning(guest::Rdram rdram, int32_t variant, float x, float y, float z, float scale,
                                int32_t word) {
  const addr_t instance = new_effect_instance(rdram);
  PartWorld::spawns.push_back({Id, {variant, word}, {x, y, z, scale}, instance});
  return instance;
}
inline void stand_in_spawn_28(guest::Rdram, int32_t variant, float x, float y, float z, float a, float b,
                              int32_t word) {
  PartWorld::spawns.push_back({0x28, {variant, word}, {x, y, z, a, b}, 0});
}
inline void stand_in_spawn_2f(guest::Rdram rdram, int32_t variant, float x, float y, float z, float a, int32_t word,
                              addr_t out) {
  const addr_t instance = new_effect_instance(rdram);
  guest::store<uint32_t>(rdram, out, instance);
  PartWorld::spawns.push_back({0x2F, {variant, word}, {x, y, z, a}, instance});
}
inline void stand_in_spawn_07(guest::Rdram, int32_t variant, float x, float y, float z, float a, float b) {
  PartWorld::spawns.push_back({0x07, {variant}, {x, y, z, a, b}, 0});
}
inline void stand_in_sparkles(guest::Rdram, int32_t variant, float x, float y, float z, float size) {
  PartWorld::spawns.push_back({0x11, {variant}, {x, y, z, size}, 0});
}

class PartTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(kBattleSection);
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    replace_function(call::npc_sprite_render.address, guest::entry<&stand_in_npc_render>);
    replace_function(call::player_sprite_render.address, guest::entry<&stand_in_player_render>);
    replace_function(call::sprite_palette_list.address, guest::entry<&stand_in_palette_list>);
    replace_function(call::player_sprite_palette_list.address, guest::entry<&stand_in_palette_list>);
    replace_function(call::sprite_palette_count.address, guest::entry<&stand_in_palette_count>);
    replace_function(call::random_number.address, guest::entry<&stand_in_random>);
    replace_function(call::player_sprite_apply_imgfx_simple.address, guest::entry<&stand_in_player_imgfx>);
    replace_function(call::npc_sprite_apply_imgfx_simple.address, guest::entry<&stand_in_npc_imgfx>);
    replace_function(effects::spawn_effect_3b.address, guest::entry<&stand_in_spawn_to_word<0x3B>>);
    replace_function(effects::spawn_effect_65.address, guest::entry<&stand_in_spawn_returning<0x65>>);
    replace_function(effects::spawn_effect_67.address, guest::entry<&stand_in_spawn_returning<0x67>>);
    replace_function(effects::spawn_energy_in_out.address, guest::entry<&stand_in_spawn_returning<0x6B>>);
    replace_function(effects::spawn_effect_28.address, guest::entry<&stand_in_spawn_28>);
    replace_function(effects::spawn_effect_2f.address, guest::entry<&stand_in_spawn_2f>);
    replace_function(effects::spawn_effect_07.address, guest::entry<&stand_in_spawn_07>);
    replace_function(effects::spawn_sparkles.address, guest::entry<&stand_in_sparkles>);
    PartWorld::renders.clear();
    PartWorld::spawns.clear();
    PartWorld::imgfx.clear();
    PartWorld::random_requests.clear();
    PartWorld::random_result = 0;
    PartWorld::palettes_per_set = 3;
    PartWorld::palette_list_count = 0;
    PartWorld::next_instance = 0;
    clear(battle_record.address, BattleRecord::kSize);
    clear(kActor, BattleActor::kSize);
    set_parts(1);
  }
  void TearDown() override {
    recomp::overlays::restore_section_functions();
    GuestTest::TearDown();
  }

  void clear(addr_t at, uint32_t size) {
    for (uint32_t i = 0; i < size; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
  }

  BattleActor actor() const { return BattleActor(rdram, kActor); }
  ActorPartRecord part(int32_t i = 0) const {
    return ActorPartRecord(rdram, kParts + 0x100u * static_cast<uint32_t>(i));
  }
  PartRenderRecord render(int32_t i = 0) const { return part(i).render(); }

  // `count` drawable parts, linked in order, each with an animation table, its render
  // record, opacity 255, the sprite's animation and instance, scale 1 and upright.
  void set_parts(int32_t count) {
    actor().part_count() = static_cast<int8_t>(count);
    actor().first_part_ptr() = part(0).address();
    for (int32_t i = 0; i < count; ++i) {
      const ActorPartRecord p = part(i);
      clear(p.address(), ActorPartRecord::kSize);
      const addr_t rr = kRenderRecords + 0x1000u * static_cast<uint32_t>(i);
      clear(rr, PartRenderRecord::kSize);
      p.render_ptr() = rr;
      p.render().trail_copies() = 3;  // as actor creation sets it
      p.anim_table() = 0x80650000;
      p.opacity() = 255;
      p.anim() = kSpriteId << 16 | 3;
      p.sprite_instance() = kSpriteInstance;
      p.vertical_scale() = 1;
      p.scale().set(1.0f, 1.0f, 1.0f);
      p.next() = i + 1 < count ? part(i + 1).address() : 0;
    }
  }

  // The sprite's palette list: `count` palettes whose colours `colour(palette, entry)`
  // gives, ended by -1; `missing` entries are 0.
  template <class Colour>
  void set_palettes(int32_t count, Colour colour, std::initializer_list<int32_t> missing = {}) {
    for (int32_t i = 0; i < count; ++i) {
      const addr_t palette = kPalettes + 32u * static_cast<uint32_t>(i);
      for (int32_t c = 0; c < 16; ++c)
        guest::store<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(c), colour(i, c));
      guest::store<uint32_t>(rdram, kPaletteList + 4u * static_cast<uint32_t>(i), palette);
    }
    for (const int32_t i : missing)
      guest::store<uint32_t>(rdram, kPaletteList + 4u * static_cast<uint32_t>(i), 0);
    guest::store<uint32_t>(rdram, kPaletteList + 4u * static_cast<uint32_t>(count), 0xFFFFFFFF);
    PartWorld::palette_list_count = count;
  }
  Palette sprite_palette(int32_t i) const {
    Palette p{};
    for (uint32_t c = 0; c < 16; ++c)
      p[c] = guest::load<uint16_t>(rdram, kPalettes + 32u * static_cast<uint32_t>(i) + 2 * c);
    return p;
  }

  // Sets a palette mode as the battle code does and draws the part once through the
  // dispatcher at its guest address; the last renderer call, if any, is returned.
  void set_palette_mode(int32_t mode, int32_t i = 0) { call::apply_palette_mode_to_part(rdram, part(i), mode); }
  void draw(int32_t npc_sprite = 1, int32_t no_advance = 0, int32_t i = 0) {
    call::render_with_adjusted_palettes(rdram, npc_sprite, part(i), 30, kMatrix, no_advance);
  }

  GameStatusRecord status{nullptr, 0};
};

// 5-bit channels and a colour built from them.
constexpr uint16_t rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | a);
}

}  // namespace game::testing
