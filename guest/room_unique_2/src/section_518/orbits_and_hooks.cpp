// Room kkj_x518's NPC orbits, its flag hook and its animated model.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/system_library.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/copy.h"
#include "guest/frame.h"
#include "room_unique_2/player_reflections.h"
#include "script_interpreter/native.h"

namespace game {

namespace kkj_x518 {

// Moves two NPCs along circles in one-degree steps, and registers world hooks that set NPC flags
// and handle an animated model. Each orbit function makes one step and finishes, so continuous
// motion depends on the script calling it again. The functions that add hooks only register
// addresses; the flag setting and the model drawing happen later, when those hooks run. The
// model's draw finds its animator through an id held in a room word.
constexpr int32_t kPartnerId = -4, kOrbitingId = 0;
constexpr int16_t kOrbitingFloor = 5;
constexpr float kCentreX = 0.0f, kCentreZ = -100.0f;
constexpr float kOneDegree = 0.0174533f;  // in radians
constexpr float kCircleX = -250.0f, kCircleZ = -100.0f, kTurn = 6.28318f;
constexpr uint32_t kKeptFlags = 0xA0000, kFlag20000 = 0x20000, kFlag80000 = 0x80000;
constexpr float kAnimatorX = -484.0f, kAnimatorY = 25.0f, kAnimatorZ = -40.0f;
// The room's copy of the shared hook update that advances the animator whose id the
// room's word holds.
#define COPY_ROW(section, address, ...) {section, address, {}},
constexpr guest::CopyPlace kAnimatorHookCopies[] = {
#include "copies/hook_update_room_animator.inc"
};
#undef COPY_ROW
constexpr guest::addr_t kHookUpdateAnimator = guest::copy_address_in(kAnimatorHookCopies, kKkjX518Section.value);
static_assert(kHookUpdateAnimator != 0);

}  // namespace kkj_x518

int32_t kkj_x518_OrbitNpc0Step(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace kkj_x518;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kOrbitingId);
  // A missing NPC, or one standing on any floor collider but 5, is left where it is and the script
  // still goes on.
  if (!npc || npc.floor_collider() != kOrbitingFloor)
    return kScriptDoneGoOn;
  const float s = call::sine_radians(rdram, kOneDegree), c = call::cosine_radians(rdram, kOneDegree);
  // Both offsets are taken before either coordinate is written, as the new z needs the old x. From
  // (100, -100) the offsets are 100 and 0, and one step gives about (99.985, -101.745).
  const float dx = npc.pos().x() - kCentreX, dz = npc.pos().z() - kCentreZ;
  npc.pos().x() = kCentreX + dx * c + dz * s;
  npc.pos().z() = kCentreZ - dx * s + dz * c;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX518Section, 0x80240000, kkj_x518_OrbitNpc0Step)

int32_t kkj_x518_OrbitNpcToAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kkj_x518;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kPartnerId);
  if (!npc)
    return kScriptDoneGoOn;
  // The fixed centre is used only for the radius, which is measured afresh from the partner's
  // position on each call.
  const float r = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), kCircleX, kCircleZ);
  const int32_t v = script.localWords(0);
  // Local word 0 is an angle in degrees, and the partner moves by the difference between the
  // circle's points at v - 1 and v. With v = 90 and a radius of 100, x changes by about -1.745 and
  // z by about -0.015. The script must therefore raise v by one per call, starting from a value
  // that matches where the partner stands.
  const float a = static_cast<float>(v - 1) * kTurn / 360.0f;
  const float b = static_cast<float>(v) * kTurn / 360.0f;
  npc.pos().x() = npc.pos().x() + r * call::cosine_radians(rdram, b) - r * call::cosine_radians(rdram, a);
  npc.pos().z() = npc.pos().z() - r * call::sine_radians(rdram, b) + r * call::sine_radians(rdram, a);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX518Section, 0x802400FC, kkj_x518_OrbitNpcToAngle)

int32_t kkj_x518_AddNpcFlagHook(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kkj_x518;
  const int32_t hook = call::render_hook_add_world(rdram, call::kkj_x518_set_npc_flags.address, 0);
  // The hook's id goes into the second word of the script's array, so an array of at least two
  // words must be set before this call.
  guest::store<int32_t>(rdram, script.arrayAddress() + 4, hook);
  if (const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerId))
    partner.flags() |= kKeptFlags;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX518Section, 0x80240510, kkj_x518_AddNpcFlagHook)

void kkj_x518_set_npc_flags(guest::Rdram rdram) {
  using namespace kkj_x518;
  // The partner is looked up on each run, so the hook does nothing while there is none.
  if (const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerId)) {
    partner.flags() |= kFlag20000;
    partner.flags() |= kFlag80000;
  }
}
GUEST_FUNCTION(kKkjX518Section, 0x80240574, kkj_x518_set_npc_flags)

void kkj_x518_draw_animator(guest::Rdram rdram) {
  using namespace kkj_x518;
  guest::Frame frame(rdram);
  const auto place = frame.alloc<FloatMatrix>();
  const auto fixed = frame.alloc<FixedMatrix>();
  // The matrix is a translation only; the model gets no rotation or scale from it.
  call::mtx_f_translate(rdram, place, kAnimatorX, kAnimatorY, kAnimatorZ);
  call::mtx_f_to_fixed(rdram, place, fixed);
  call::animators_queue_render(rdram, data::kkj_x518_animator_id(rdram), fixed.address());
}
GUEST_FUNCTION(kKkjX518Section, 0x802405D4, kkj_x518_draw_animator)

int32_t kkj_x518_AddAnimatorHook(guest::Rdram rdram, ScriptInstance, bool) {
  // One hook carries both the update and the draw. Its id is not kept here, unlike that of the
  // flag hook.
  call::render_hook_add_world(rdram, kkj_x518::kHookUpdateAnimator, call::kkj_x518_draw_animator.address);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX518Section, 0x80240628, kkj_x518_AddAnimatorHook)

}  // namespace game
