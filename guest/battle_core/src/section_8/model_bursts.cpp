// Model bursts and the effect over an actor's parts.

#include "battle_core/model_bursts.h"

#include "battle_core/battle_camera.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/battle_record.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Runs bursts of flying, spinning models in the battle popup slots, plus a separate effect laid
// over an actor's parts. Spawning takes a popup, stores the particle count in its message field
// and hangs a heap array of particles on it; from then on the popup's update and draw callbacks
// work from that array. Update moves, slows and fades the particles, and gives back the array and
// the popup once none is active. The alpha callback reads a particle's fade counter, which the
// fade-out function can shorten. Two script functions expose spawning and fading out.
constexpr int16_t kBurstInUse = BattleMessagePopup::kInUse | BattleMessagePopup::kModelBurst;
constexpr uint32_t kModelHeld = 0x20;
constexpr int32_t kPhaseFrames = 14, kSlowPhase = 10, kFadeFrames = 240, kSingleFadeFrames = 10;
constexpr int32_t kFadeOutFrames = 20, kAlphaFrames = 10;
constexpr float kRollSpeed = 107.0f;
constexpr int32_t kPartEffectMode = 0;

ModelBurstParticle particle_of(guest::Rdram rdram, BattleMessagePopup popup, int32_t i) {
  return ModelBurstParticle(rdram, popup.heap_block()).at(i);
}

// Degrees, derived from the camera and wrapped: a camera yaw of 30 gives 150. Update recomputes it
// each frame, so the models keep turning with the camera.
float facing_yaw(guest::Rdram rdram) { return call::wrap_angle_360(rdram, 180.0f - battle_camera(rdram).yaw()); }

}  // namespace

void btl_spawn_model_burst(guest::Rdram rdram, float x, float y, float z, int32_t count, int32_t delay,
                           int32_t direction) {
  float motion = 1.0f, size = 1.0f;
  // A count of zero or less still makes one particle, slower, smaller and with a much shorter
  // fade.
  const bool single = count <= 0;
  if (single) {
    count = 1;
    motion = 0.7f;
    size = 0.4f;
  }
  const BattleRecord battle = battle_record(rdram);
  if ((battle.flags1() & kBattleBigBursts) != 0)
    size *= 2.0f;
  const BattleMessagePopup popup = call::btl_popup_alloc(rdram);
  if (popup.is_null())
    return;
  float sign = 1.0f;
  // The sign only mirrors x and the spin; the magnitude picks the first direction entry. Values
  // above 5 fold back into 1 to 5, so -7 becomes entry 2 mirrored, while 0 stays 0.
  int32_t d = direction;
  if (d < 0) {
    d = -d;
    sign = -1.0f;
  }
  while (d > 5)
    d -= 5;
  battle.frames_since_burst() = 0;
  popup.update() = call::btl_model_burst_update.address;
  popup.draw_world() = call::btl_model_burst_draw.address;
  popup.draw_ui() = 0;
  popup.reserved() = 0;
  popup.in_use() = kBurstInUse;
  popup.message() = static_cast<int16_t>(count);
  popup.heap_block() = call::game_alloc(rdram, static_cast<uint32_t>(count) * ModelBurstParticle::kSize);
  // Checked before the loop, because every particle below is written through this address.
  if (popup.heap_block() == 0)
    sdk::pause_self(rdram);
  for (int32_t k = 0; k < count; ++k) {
    const ModelBurstParticle particle = particle_of(rdram, popup, k);
    // Neighbouring particles take neighbouring entries, wrapping after eight: with d = 5, particle
    // 3 uses entry 0.
    const Vec3f v = btl_burst_directions(rdram, (d + k) % 8);
    particle.active() = 1;
    // The list is chosen by the burst's count, not by k, so all its particles share one look.
    const int32_t model = call::entity_model_create(rdram, data::btl_burst_command_lists(rdram, count));
    particle.model() = model;
    call::entity_model_add_flags(rdram, model, kModelHeld);
    // The particle's own address goes with the callback, so each model is drawn with its own fade.
    call::entity_model_set_render_setup(rdram, model, particle.address(), call::btl_model_burst_set_alpha.address);
    particle.position().set(x, y, z);
    // Velocity starts at twice the drift. Drift stays untouched until the slow phase, where its
    // halved value replaces velocity.
    particle.velocity().set(2.0f * sign * v.x() * motion, 2.0f * v.y() * motion, 2.0f * v.z() * motion);
    particle.drift().set(sign * v.x() * motion, v.y() * motion, v.z() * motion);
    particle.scale() = btl_burst_scales(rdram, k % 8).x() * size;
    particle.roll() = 0.0f;
    particle.roll_speed() = sign * kRollSpeed;
    particle.yaw() = facing_yaw(rdram);
    particle.phase_timer() = kPhaseFrames;
    particle.start_delay() = delay;
    particle.fade() = single ? kSingleFadeFrames : kFadeFrames;
    particle.reserved() = 255.0f;
  }
}
GUEST_FUNCTION(kBattleSection, 0x8024EFE0, btl_spawn_model_burst)

void btl_model_burst_update(guest::Rdram rdram, BattleMessagePopup popup) {
  // Stays false only when no particle was active at the start of the pass, so the popup is
  // released one update after its last particle dies.
  bool alive = false;
  for (int32_t k = 0; k < popup.message(); ++k) {
    const ModelBurstParticle p = particle_of(rdram, popup, k);
    if (p.active() == 0)
      continue;
    alive = true;
    if (p.start_delay() != 0) {
      // A held particle keeps the later ones waiting, so equal delays show one after another.
      p.start_delay() -= 1;
      // With a delay of 3, particle 0 is released on update 3 and particle 1, which starts
      // counting on update 4, on update 6.
      if (p.start_delay() == 0) {
        call::entity_model_remove_flags(rdram, p.model(), kModelHeld);
        call::entity_model_tick(rdram, p.model());
      }
      break;
    }
    call::entity_model_tick(rdram, p.model());
    // The timer runs from 14 down to 0, which gives fifteen moves before the particle stands
    // still.
    if (p.phase_timer() >= 0) {
      const Vec3f pos = p.position(), vel = p.velocity();
      pos.set(pos.x() + vel.x(), pos.y() + vel.y(), pos.z() + vel.z());
    }
    p.yaw() = facing_yaw(rdram);
    p.roll() = call::wrap_angle_360(rdram, p.roll() + p.roll_speed());
    p.roll_speed() = static_cast<float>(static_cast<double>(p.roll_speed()) * data::btl_burst_roll_damping(rdram));
    // The move comes first, so timers 14 to 9 travel at full speed. The next step drops to a
    // quarter of it and each later one halves again.
    if (p.phase_timer() < kSlowPhase) {
      const Vec3f drift = p.drift();
      drift.set(drift.x() * 0.5f, drift.y() * 0.5f, drift.z() * 0.5f);
      p.velocity().set(drift.x(), drift.y(), drift.z());
    }
    p.phase_timer() -= 1;
    // Fading starts in the same update that takes the timer below zero. A fade of 10 therefore
    // ends the particle on its 25th running update, a fade of 240 on its 255th.
    if (p.phase_timer() < 0) {
      p.fade() -= 1;
      if (p.fade() < 0) {
        call::entity_model_destroy(rdram, p.model());
        p.active() = 0;
      }
    }
  }
  if (alive)
    return;
  // The array goes first, while the popup that holds its address is still owned.
  call::game_free(rdram, popup.heap_block());
  popup.heap_block() = 0;
  call::btl_popup_free(rdram, popup);
}
GUEST_FUNCTION(kBattleSection, 0x8024F394, btl_model_burst_update)

void btl_model_burst_draw(guest::Rdram rdram, BattleMessagePopup popup) {
  for (int32_t k = 0; k < popup.message(); ++k) {
    const ModelBurstParticle p = particle_of(rdram, popup, k);
    if (p.active() == 0)
      continue;
    // Matches the update's stop: a waiting particle hides itself and those after it.
    if (p.start_delay() != 0)
      break;
    guest::Frame frame(rdram);
    const FloatMatrix scale = frame.alloc<FloatMatrix>(), roll = frame.alloc<FloatMatrix>(),
                      yaw = frame.alloc<FloatMatrix>(), move = frame.alloc<FloatMatrix>();
    const FixedMatrix fixed = frame.alloc<FixedMatrix>();
    call::mtx_f_scale(rdram, scale, p.scale(), p.scale(), p.scale());
    call::mtx_f_rotate_axis(rdram, roll, p.roll(), 0.0f, 0.0f, 1.0f);
    call::mtx_f_rotate_axis(rdram, yaw, p.yaw(), 0.0f, 1.0f, 0.0f);
    call::mtx_f_translate(rdram, move, p.position().x(), p.position().y(), p.position().z());
    // The order matters: size, spin in the model's own plane, turn towards the camera, then move.
    // Translating last keeps the position from being scaled or rotated.
    call::mtx_f_multiply(rdram, scale, roll, scale);
    call::mtx_f_multiply(rdram, scale, yaw, scale);
    call::mtx_f_multiply(rdram, scale, move, scale);
    call::mtx_f_to_fixed(rdram, scale, fixed);
    call::entity_model_queue_draw(rdram, p.model(), fixed.address());
  }
}
GUEST_FUNCTION(kBattleSection, 0x8024F5AC, btl_model_burst_draw)

// Black at the particle's alpha: opaque until its last ten fade frames.
void btl_model_burst_set_alpha(guest::Rdram rdram, ModelBurstParticle particle) {
  // Integer steps: a fade of 4 gives 4 * 255 / 10 = 102, and 10 or more gives 255.
  const int32_t a = particle.fade() < kAlphaFrames ? particle.fade().get() : kAlphaFrames;
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(a * 255 / kAlphaFrames) & 0xFF));
}
GUEST_FUNCTION(kBattleSection, 0x8024F768, btl_model_burst_set_alpha)

void btl_fade_out_model_bursts(guest::Rdram rdram) {
  for (int32_t i = 0; i < kBattlePopups; ++i) {
    const BattleMessagePopup popup = btl_popups(rdram, i);
    if (popup.in_use() == 0 || (popup.in_use() & BattleMessagePopup::kModelBurst) == 0)
      continue;
    for (int32_t k = 0; k < popup.message(); ++k) {
      const ModelBurstParticle p = particle_of(rdram, popup, k);
      if (p.active() == 0)
        continue;
      // Overrides whatever stage a particle is in, even one already fading, and clears delays so
      // that all end together. Two more short moves remain, and the particle is destroyed on the
      // 22nd update.
      p.phase_timer() = 1;
      p.start_delay() = 0;
      p.fade() = kFadeOutFrames;
    }
  }
}
GUEST_FUNCTION(kBattleSection, 0x8024F7C8, btl_fade_out_model_bursts)

void spawn_effect_on_actor_parts(guest::Rdram rdram, BattleActor actor) {
  const int32_t size = actor.size_y();
  const float scale = actor.size_factor();
  for (ActorPartRecord part = actor.first_part(); !part.is_null(); part = part.next_part()) {
    // Hidden parts and those without an animation table get no effect.
    if ((part.flags() & (ActorPartRecord::kHidden | 0x40000000u)) != 0 || part.anim_table() == 0)
      continue;
    const int32_t w = part.size_x(), h = part.size_y();
    const Vec3f at = part.world_position();
    // Height comes from the whole actor, x and z from the part. An actor 40 high raises the effect
    // by 4, or lowers it by 16 when its anchors sit at half height.
    float y = at.y() + static_cast<float>(size / 10);
    if ((actor.flags() & BattleActor::kHalfHeightAnchors) != 0)
      y -= static_cast<float>(size / 2);
    // A part 30 wide and 28 high at scale 1 gets an effect of 37 by 26, since w / 4 drops its
    // fraction.
    effects::spawn_effect_4a(rdram, kPartEffectMode, at.x(), y, at.z(),
                             static_cast<float>(guest::trunc_w(static_cast<float>(w + w / 4) * scale)),
                             static_cast<float>(guest::trunc_w(static_cast<float>(h - 2) * scale)));
  }
}
GUEST_FUNCTION(kBattleSection, 0x80251474, spawn_effect_on_actor_parts)

int32_t SpawnModelBurst(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Each read advances the script's argument list, so these declarations must keep this order.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const int32_t count = args.next_int(), delay = args.next_int(), direction = args.next_int();
  call::btl_spawn_model_burst(rdram, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), count, delay,
                              direction);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024F84C, SpawnModelBurst)

int32_t FadeOutModelBursts(guest::Rdram rdram, ScriptInstance, bool) {
  // Reaches every model burst in the popup slots, whoever spawned it, and returns without waiting
  // for the fade.
  call::btl_fade_out_model_bursts(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024F940, FadeOutModelBursts)

}  // namespace game
