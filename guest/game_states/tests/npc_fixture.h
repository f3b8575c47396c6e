#pragma once

// The fixture of the NPC tests: guest memory with both heaps, true trigonometry
// tables, the game status, empty entity, shadow, entity-model, sprite and collision
// tables, one camera, and stand-ins at the sprite services' and the effects' guest
// addresses that record each call with its argument words (and, for the drawing
// calls, the model matrix they were handed).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/fatal_halt.h"
#include "boot_core_testing/game_data.h"
#include "calls/hud_sprites.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entities_models/entities.h"
#include "entities_models/entity_models.h"
#include "entities_models/render_queue.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_record.h"
#include "game_states/npc_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_sprites.h"
#include "hud_sprites/sprites.h"
#include "player_movement/player_frame.h"
#include "recomp/overlays.h"
#include "game_data/collision.h"

namespace game::npc_testing {

using collision_testing::CollisionFixture;
using guest::addr_t;

// One call that reached a stand-in: where, its first argument words (a0..a3, then the
// caller's stack words) and, for drawing calls, the 16 floats of the matrix.
struct RecordedCall {
  addr_t address;
  std::array<uint32_t, 9> word;
  std::array<float, 16> matrix;
  int32_t effect_id = -1;

  int32_t arg(int i) const { return static_cast<int32_t>(word[i]); }
  float farg(int i) const { return std::bit_cast<float>(word[i]); }
};

inline std::vector<RecordedCall>& recorded_calls() {
  static std::vector<RecordedCall> calls;
  return calls;
}

inline RecordedCall read_call(guest::Rdram rdram, recomp_context* ctx, addr_t address, int matrix_word) {
  RecordedCall call{address, {}, {}};
  for (int i = 0; i < 9; ++i)
    call.word[i] = guest::abi::read_word(rdram, ctx, i);
  if (matrix_word >= 0 && call.word[matrix_word] != 0) {
    const addr_t m = call.word[matrix_word];
    for (int i = 0; i < 16; ++i)
      call.matrix[i] = guest::load<float>(rdram, m + 4u * static_cast<uint32_t>(i));
  }
  return call;
}

template <addr_t Address, int MatrixWord>
void record_call(uint8_t* rdram, recomp_context* ctx) {
  recorded_calls().push_back(read_call(rdram, ctx, Address, MatrixWord));
  ctx->r2 = 0;
}

// The calls made to one address, in order.
inline std::vector<RecordedCall> calls_to(addr_t address) {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : recorded_calls()) {
    if (c.address == address)
      out.push_back(c);
  }
  return out;
}

// The NPC code's view of a sprite instance, for tests that lay out no sprite files: the
// lowest free instance takes the id (and the data when a test planted it), counted per
// id, with no component list.
inline void stand_in_npc_sprite_instantiate(uint8_t* rdram, recomp_context* ctx) {
  const int32_t id = static_cast<int32_t>((static_cast<uint32_t>(ctx->r4) >> 16) & 0x7FFF);
  int32_t slot = 0;
  while (slot < kNpcSpriteInstances && npc_sprite_instances(rdram, slot).sprite_id() != 0)
    ++slot;
  if (slot > data::npc_sprite_highest_instance(rdram))
    data::npc_sprite_highest_instance(rdram) = slot;
  ctx->r2 = static_cast<uint32_t>(-1);
  if (slot == kNpcSpriteInstances || id >= kNpcSpriteIds)
    return;
  const NpcSpriteInstance instance = npc_sprite_instances(rdram, slot);
  data::npc_sprite_counts(rdram, id) += 1;
  instance.sprite_id() = id;
  instance.data() = data::npc_sprite_table(rdram, id);
  instance.components() = 0;
  instance.animation() = -1;
  ctx->r2 = static_cast<uint32_t>(slot);
}

// The image-effect entries and the cartridge reads of the sprite system: nothing loaded.
inline void stand_in_sprite_service(uint8_t*, recomp_context* ctx) { ctx->r2 = 0; }

// Stand-in entry routines of the effects, reached through the spawn entry points by the
// catalogue: each records its call; those whose callers keep the instance get one (from
// the general heap, with a zeroed data block, in the instance table), through the
// pointer argument or in v0.
inline constexpr addr_t kEffectStandIns = 0xE0100000;
inline constexpr uint32_t kEffectDataSize = 0x70;

inline addr_t make_effect_instance(guest::Rdram rdram, int32_t id) {
  const EffectObject instance(rdram, general_heap_alloc(rdram, EffectObject::kSize));
  instance.flags() = 1;
  instance.effect_id() = id;
  instance.data() = general_heap_alloc(rdram, kEffectDataSize);
  for (uint32_t i = 0; i < kEffectDataSize; i += 4)
    guest::store<uint32_t>(rdram, instance.data() + i, 0);
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    if (data::effect_instances(rdram, i) == 0) {
      data::effect_instances(rdram, i) = instance.address();
      break;
    }
  }
  return instance.address();
}

template <int32_t Id>
void effect_entry(uint8_t* rdram, recomp_context* ctx) {
  RecordedCall call = read_call(rdram, ctx, effect_spawn_address(Id), -1);
  call.effect_id = Id;
  // Leading floats travel in f12 and f14.
  if (Id == 0x08 || Id == 0x0A || Id == 0x0C) {
    call.word[0] = std::bit_cast<uint32_t>(ctx->f12.fl);
    call.word[1] = std::bit_cast<uint32_t>(ctx->f14.fl);
  }
  recorded_calls().push_back(call);
  ctx->r2 = 0;
  if (Id == 0x2F)
    guest::store<uint32_t>(rdram, call.word[6], make_effect_instance(rdram, Id));
  if (Id == 0x3B)
    guest::store<uint32_t>(rdram, call.word[5], make_effect_instance(rdram, Id));
  if (Id == 0x52)
    ctx->r2 = recomp::sign_extend32(make_effect_instance(rdram, Id));
}

inline constexpr int32_t kStoodInEffects[] = {0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                              0x23, 0x28, 0x2C, 0x2F, 0x3B, 0x52, 0x72};

template <size_t... I>
void install_effect_entries(guest::Rdram rdram, std::index_sequence<I...>) {
  ((effect_catalog(rdram, kStoodInEffects[I]).entry() = kEffectStandIns + 0x100 * kStoodInEffects[I],
    recomp::overlays::replace_function(kEffectStandIns + 0x100 * kStoodInEffects[I],
                                       &effect_entry<kStoodInEffects[I]>)),
   ...);
}

// The effect calls (through the spawn entry points), in order.
inline std::vector<RecordedCall> effect_calls() {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : recorded_calls()) {
    if (c.effect_id >= 0)
      out.push_back(c);
  }
  return out;
}

// Test data lives here, away from the game's globals, the heaps and the stack.
inline constexpr addr_t kTestData = 0x80190000;
inline constexpr addr_t kTestDataEnd = 0x801C0000;

class NpcTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (const guest::SectionNumber section : {guest::kSection1, guest::kSection2, guest::kSection4})
      load_section(section);
    for (addr_t a = kTestData; a < kTestDataEnd; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    next_data_ = kTestData;
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    data::game_flags(rdram) = 0;
    clear_player_record(rdram);
    // The shadow blueprints, the default entity-model list and the depth bases.
    for (addr_t a = 0x802E98BC; a < 0x802E9914; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (int32_t mode = 0; mode < 64; ++mode)
      data::render_mode_depth_base(rdram, mode) = 1000000 + 1000 * mode;
    for (int32_t i = 0; i < kEffectInstances; ++i)
      data::effect_instances(rdram, i) = 0;
    collider_set(rdram).count() = 0;  // no colliders
    // No sprite bank: the sprite system's reads of it and its image effects are stand-ins.
    for (const addr_t address : {call::sprite_rom_init.address, call::sprite_load_data.address,
                                 call::imgfx_init.address, call::imgfx_alloc.address, call::imgfx_free.address,
                                 call::imgfx_update.address, call::imgfx_render_image.address})
      recomp::overlays::replace_function(address, stand_in_sprite_service);
    select_context(0);
    // Camera 0 looks along -z: its yaw 0, its matrix the identity.
    const CameraRecord camera = cameras(rdram, 0);
    camera.flags() = kCameraInUse;
    camera.yaw() = 0.0f;
    for (int i = 0; i < 16; ++i)
      camera.projection().entry(i) = i % 5 == 0 ? 1.0f : 0.0f;
    data::active_camera_index(rdram) = 0;
    data::current_camera_id(rdram) = 0;

    recorded_calls().clear();
    recomp::overlays::replace_function(call::npc_sprite_instantiate.address, stand_in_npc_sprite_instantiate);
    recomp::overlays::replace_function(call::npc_sprite_animate.address,
                                       &record_call<call::npc_sprite_animate.address, -1>);
    recomp::overlays::replace_function(call::npc_sprite_render.address,
                                       &record_call<call::npc_sprite_render.address, 4>);
    recomp::overlays::replace_function(call::npc_sprite_apply_imgfx_simple.address,
                                       &record_call<call::npc_sprite_apply_imgfx_simple.address, -1>);
    recomp::overlays::replace_function(call::player_sprite_animate.address,
                                       &record_call<call::player_sprite_animate.address, -1>);
    recomp::overlays::replace_function(call::player_sprite_render.address,
                                       &record_call<call::player_sprite_render.address, 4>);
    install_effect_entries(rdram, std::make_index_sequence<std::size(kStoodInEffects)>{});
  }

  // Selects the field (0) or battle (1) tables of every system the NPCs use, empty.
  void select_context(uint8_t context) {
    status.in_battle() = context;
    entities_init(rdram, 0);
    entity_models_init(rdram);
    render_queue_init(rdram);
    sprites_init(rdram, 0);
    reset_npc_list(rdram);
  }

  addr_t alloc(uint32_t size) {
    const addr_t a = next_data_;
    next_data_ += (size + 15) & ~15u;
    EXPECT_LE(next_data_, kTestDataEnd);
    return a;
  }

  NpcCreateInfo create_info(uint32_t flags = 0, uint32_t animation = 0x00050001, addr_t update = 0, addr_t draw = 0) {
    const NpcCreateInfo info(rdram, alloc(NpcCreateInfo::kSize));
    info.flags() = flags;
    info.animation() = animation;
    info.update_callback() = update;
    info.draw_callback() = draw;
    return info;
  }

  // A new NPC at a position.
  NpcRecord make_npc(uint32_t flags = 0, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
    const int32_t index = create_npc_basic(rdram, create_info(flags));
    const NpcRecord npc = npc_by_list_index(rdram, index);
    npc.pos().x() = x;
    npc.pos().y() = y;
    npc.pos().z() = z;
    return npc;
  }

  GameStatusRecord status{nullptr, 0};

 private:
  addr_t next_data_ = kTestData;
};

// The call, made on a thread of a child process, parks for good after printing a line
// that holds `text`.
inline void expect_stops_with(recomp_context& ctx, const std::function<void()>& call, const std::string& text) {
  const platform::testing::ChildResult child = test_data::run_until_parked(ctx, call);
  EXPECT_EQ(child.exit_code, 0) << "the call came back";
  EXPECT_NE(child.err.find(text), std::string::npos) << child.err;
  EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
}

}  // namespace game::npc_testing
