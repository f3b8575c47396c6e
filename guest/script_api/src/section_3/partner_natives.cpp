#include "script_api/partner_natives.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_data/partner_state.h"
#include "script_words.h"

namespace game {

namespace {

constexpr int32_t kFollowSubstateMode15 = 2;

}  // namespace

int32_t ResetPartnerTrailAtNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  if (npc)
    call::partner_reset_follow_trail(rdram, npc.address());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF370, ResetPartnerTrailAtNpc)

int32_t ReadPartnerNpcPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
  if (!npc)
    return kScriptDoneGoOn;
  x.set_int(guest::trunc_w(npc.pos().x().get()));
  y.set_int(guest::trunc_w(npc.pos().y().get()));
  z.set_int(guest::trunc_w(npc.pos().z().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF438, ReadPartnerNpcPosition)

int32_t HaltPartnerFollow(guest::Rdram rdram, ScriptInstance script, bool) {
  if (ScriptArgs(script).next_bool())
    call::partner_set_follow_mode_40(rdram);
  else
    call::partner_set_follow_mode_50(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF4E8, HaltPartnerFollow)

// Without a partner descriptor there is no follow mode to go back to: nothing is done.
int32_t RestartPartnerFollowing(guest::Rdram rdram, ScriptInstance, bool) {
  if (data::partner_descriptor(rdram) != 0)
    call::partner_resume_following(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF52C, RestartPartnerFollowing)

int32_t ClearPartnerFollowState(guest::Rdram rdram, ScriptInstance, bool) {
  call::partner_clear_follow_mode(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF54C, ClearPartnerFollowState)

// The value 2 is no sub-state: it switches to follow state 15.
int32_t SetPartnerFollowSubstate(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t value = ScriptArgs(script).next_int();
  if (value == kFollowSubstateMode15)
    call::partner_set_follow_mode_15(rdram);
  else
    call::partner_set_follow_substate(rdram, static_cast<int16_t>(value));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF56C, SetPartnerFollowSubstate)

int32_t ReadCurrentPartnerId(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(player_stats(rdram).current_partner());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFC74, ReadCurrentPartnerId)

int32_t ReadPartnerPermitRefusal(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(call::partner_ability_refused(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFCA0, ReadPartnerPermitRefusal)

// Without a partner descriptor the answer is 0.
int32_t ReadPartnerDescriptorFlagClear(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t clear = data::partner_descriptor(rdram) != 0 ? call::partner_is_walker(rdram) : 0;
  ScriptArgs(script).next_var().set_int(clear);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFCE8, ReadPartnerDescriptorFlagClear)

namespace {

// The preview's animations: entries of the previewed kind's row.
enum PreviewAnim { kPreviewRising = 1, kPreviewFalling = 2, kPreviewCreated = 4, kPreviewLanded = 5 };
constexpr uint32_t kPreviewNpcFlags = 0x100;
constexpr int16_t kPreviewBodySize = 10;
constexpr float kPreviewSpeed = 4.0f, kPopOutGravity = 1.6f, kPopBackGravity = 2.6f;
constexpr float kPreviewBesidePartner = 30.0f;
constexpr int32_t kPreviewMinFrames = 10;
constexpr uint32_t kPopBackClearedFlags = kNpcNoDropToFloor | kNpcGravity;

void set_preview_anim(guest::Rdram rdram, NpcRecord npc, PreviewAnim anim) {
  npc.animation() = partner_anim_table(rdram, data::previewPartnerKind(rdram)).animation(anim);
}

float player_centre_height(PlayerRecord player) {
  return player.pos_y() + static_cast<float>(player.collision_height() / 2);
}

// Aims a jump of the preview from where it stands to its target at the speed, in at
// least ten frames, and starts it rising.
void aim_preview_jump(guest::Rdram rdram, NpcRecord npc, float from_x, float from_z, float gravity) {
  npc.move_speed() = kPreviewSpeed;
  npc.jump_scale() = gravity;
  const float length = call::planar_distance(rdram, from_x, from_z, npc.target().x(), npc.target().z());
  npc.jump_distance() = length;
  npc.yaw() = call::angle_to_point(rdram, from_x, from_z, npc.target().x(), npc.target().z());
  int32_t frames = guest::trunc_w(length / npc.move_speed());
  if (frames < kPreviewMinFrames) {
    frames = kPreviewMinFrames;
    npc.move_speed() = length / static_cast<float>(kPreviewMinFrames);
  }
  npc.state_timer() = static_cast<int16_t>(frames);
  const auto n = static_cast<float>(frames);
  npc.vertical_speed() = (npc.target().y() - npc.pos().y() + n * n * gravity * 0.5f) / n;
  set_preview_anim(rdram, npc, kPreviewRising);
}

// One frame of the preview's jump; answers the frame counter before it was counted down.
int32_t fly_preview(guest::Rdram rdram, NpcRecord npc) {
  npc.vertical_speed() -= npc.jump_scale();
  npc.pos().y() += npc.vertical_speed();
  if (npc.vertical_speed() <= 0.0f)
    set_preview_anim(rdram, npc, kPreviewFalling);
  call::npc_move_along_heading(rdram, npc, npc.move_speed().get(), npc.yaw().get());
  return npc.state_timer();
}

void set_preview_scale(NpcRecord npc, float scale) { npc.scale().set(scale, scale, scale); }

bool npc_list_has_free_slot(guest::Rdram rdram) {
  for (int32_t i = 0; i < kNpcSlots; ++i)
    if (active_npc_slot(rdram, i) == 0)
      return true;
  return false;
}

}  // namespace

// (partner kind): refused for the present partner's kind. With no partner NPC out, or no
// free NPC slot, the preview is not staged and the native finishes at once.
int32_t PopOutPartnerPreview(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const PlayerRecord player = player_record(rdram);
  if (isInitialCall) {
    const int32_t kind = ScriptArgs(script).next_int();
    data::previewPartnerKind(rdram) = kind;
    const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
    if (kind == player_stats(rdram).current_partner() || !partner || !npc_list_has_free_slot(rdram)) {
      data::previewPartnerKind(rdram) = 0;
      return kScriptDoneGoOn;
    }
    partner.npc_id() = kHiddenPartnerNpcId;
    guest::Frame frame(rdram);
    const NpcCreateInfo blueprint = frame.alloc<NpcCreateInfo>();
    blueprint.flags() = kPreviewNpcFlags;
    blueprint.animation() = partner_anim_table(rdram, kind).animation(kPreviewCreated);
    blueprint.update_callback() = 0;
    blueprint.draw_callback() = 0;
    data::previewPartnerNpcIndex(rdram) = call::create_npc_basic(rdram, blueprint);
    const NpcRecord npc = call::npc_by_list_index(rdram, data::previewPartnerNpcIndex(rdram));
    npc.collision_diameter() = kPreviewBodySize;
    npc.collision_height() = kPreviewBodySize;
    npc.npc_id() = kPartnerNpcId;
    set_preview_scale(npc, 0.0f);
    npc.target().set(partner.pos().x(), player.pos_y(), partner.pos().z() + kPreviewBesidePartner);
    npc.pos().set(player.pos_x(), player_centre_height(player), player.pos_z());
    aim_preview_jump(rdram, npc, player.pos_x(), player.pos_z(), kPopOutGravity);
    return kScriptBlocked;
  }
  const NpcRecord npc = call::npc_by_list_index(rdram, data::previewPartnerNpcIndex(rdram));
  const int32_t left = fly_preview(rdram, npc);
  set_preview_scale(npc, static_cast<float>(kPreviewMinFrames - std::min(left, kPreviewMinFrames)) / 10.0f);
  npc.state_timer() = static_cast<int16_t>(left - 1);
  if (left - 1 >= 0)
    return kScriptBlocked;
  npc.vertical_speed() = 0.0f;
  npc.pos().y() = npc.target().y();
  set_preview_scale(npc, 1.0f);
  set_preview_anim(rdram, npc, kPreviewLanded);
  npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + 180.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF5B8, PopOutPartnerPreview)

// The preview jumps back into the player, shrinking, is deleted, and the present
// partner's NPC takes the id -4 again.
int32_t PopBackPartnerPreview(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  if (data::previewPartnerKind(rdram) == 0)
    return kScriptDoneGoOn;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
  if (!npc)
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record(rdram);
  if (isInitialCall) {
    npc.flags() &= ~kPopBackClearedFlags;
    npc.target().set(player.pos_x(), player_centre_height(player), player.pos_z());
    aim_preview_jump(rdram, npc, npc.pos().x(), npc.pos().z(), kPopBackGravity);
    return kScriptBlocked;
  }
  const int32_t left = fly_preview(rdram, npc);
  set_preview_scale(npc, static_cast<float>(std::min(left, kPreviewMinFrames)) / 10.0f);
  npc.state_timer() = static_cast<int16_t>(left - 1);
  if (left - 1 >= 0)
    return kScriptBlocked;
  if (call::npc_by_list_index(rdram, data::previewPartnerNpcIndex(rdram)))
    call::delete_npc_by_index(rdram, data::previewPartnerNpcIndex(rdram));
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kHiddenPartnerNpcId);
  if (partner)
    partner.npc_id() = kPartnerNpcId;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF988, PopBackPartnerPreview)

}  // namespace game
