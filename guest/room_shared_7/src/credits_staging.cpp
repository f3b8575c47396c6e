// The staging behind the credits: the rooms' NPCs placed from a table, one NPC and the
// camera's target drifting along x at one pace, and blocks borrowed from the sprite heap.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "credits_glyphs.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// A room NPC table entry.
struct CreditsNpcEntry : guest::Record<CreditsNpcEntry, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, animation, 0x00);
  GUEST_FIELD(uint32_t, animations, 0x04);
  GUEST_SUBRECORD(Vec3f, pos, 0x08);
  GUEST_FIELD(float, angle, 0x14);
};

constexpr uint32_t kCreditsNpcFlags = 0x100;
constexpr uint32_t kNpcFlagCleared = 0x04000000;
// The drift of the NPC and of the camera's target per call.
constexpr float kDrift = 2.0f / 3.0f;
constexpr int kScrolledNpcWord = 1;  // scratch word +0x74

HeapBlockHeader sprite_heap(guest::Rdram rdram) { return HeapBlockHeader(rdram, data::kSpriteHeap); }

}  // namespace

int32_t CreateCreditsNpc(guest::Rdram rdram, const CreateCreditsNpcCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t n = args.next_int();
  const CreditsNpcEntry entry(rdram, copy.npc_table + CreditsNpcEntry::kSize * static_cast<uint32_t>(n));
  guest::Frame frame(rdram);
  const NpcCreateInfo blueprint = frame.alloc<NpcCreateInfo>();
  blueprint.flags() = kCreditsNpcFlags;
  blueprint.animation() = entry.animation();
  blueprint.update_callback() = 0;
  blueprint.draw_callback() = 0;
  // This NPC's sprite memory comes from the general heap, and so does every later one's.
  data::sprite_component_heap_switch(rdram) = 1;
  const NpcRecord npc =
      call::npc_by_list_index(rdram, call::create_npc_with_anims(rdram, blueprint, entry.animations()));
  npc.npc_id() = static_cast<int8_t>(n);
  npc.flags() = npc.flags() & ~kNpcFlagCleared;
  npc.pos().set(entry.pos().x(), entry.pos().y(), entry.pos().z());
  call::npc_set_angle_and_facing(rdram, npc, entry.angle());
  return kScriptDoneGoOn;
}

int32_t ScrollNpcX(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    script.scratch(kScrolledNpcWord) = call::find_npc_by_id(rdram, args.next_int()).address();
  }
  const NpcRecord npc(rdram, script.scratch(kScrolledNpcWord));
  npc.pos().x() = npc.pos().x() + kDrift;
  return kScriptBlocked;
}

int32_t ScrollCameraTargetX(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  camera.next_fixed_position().x() = camera.next_fixed_position().x() + kDrift;
  camera.force_settings_change() = 1;
  return kScriptDoneGoOn;
}

int32_t AllocSpriteHeapBlock(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t size = args.next_int();
  const guest::addr_t block = call::heap_alloc_best_fit(rdram, sprite_heap(rdram), static_cast<uint32_t>(size));
  args.next_var().set_int(static_cast<int32_t>(block));
  return kScriptDoneGoOn;
}

int32_t FreeSpriteHeapBlock(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::heap_free(rdram, sprite_heap(rdram), static_cast<guest::addr_t>(args.next_int()));
  return kScriptDoneGoOn;
}

}  // namespace game
