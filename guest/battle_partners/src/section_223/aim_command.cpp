/*
 * Runs an aiming command in which a line swings between two limits and is released when it points
 * at the target. It sets up, waits for the stick, sweeps, then judges, drawing after each pass but
 * the last. The motion record carries the aim: heading is the line's angle, command value the
 * target's angle, goal copy the two limits, vertical velocity the sweep speed and arc angle the
 * reticle's size. The HUD elements created in the set-up are kept by id and destroyed by the
 * judging, so a command that starts must run through to it.
 */
#include "battle_partners/aim_command.h"

#include <algorithm>
#include <cmath>

#include "battle_actors/action_command.h"
#include "battle_actors/actor_lookup.h"
#include "battle_script_api/aiming_points.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "data/battle_core.h"
#include "data/battle_partners.h"
#include "game_data/battle_popups.h"
#include "game_data/camera.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace partner4_aim {

using namespace partner_overlay;

inline constexpr int32_t kSetUp = 0, kLeadIn = 1, kSweep = 2, kResult = 3;

// The HUD scripts (the battle code's data) of the line, its second layer, the reticle and
// the indicator.
inline constexpr guest::addr_t kDotScripts[kAimLineDots] = {0x80293014, 0x80292F7C, 0x80292EE4,
                                                            0x80292E4C, 0x80292DB4, 0x80292D1C};
inline constexpr guest::addr_t kUnderDotScripts[kAimLineDots] = {0x802934D4, 0x8029343C, 0x802933A4,
                                                                 0x8029330C, 0x80293274, 0x802931DC};
GUEST_DATA(guest::kSection1, 0x80108E48, kIndicatorOffScript, guest::addr_t)
inline constexpr int32_t kLineOrder = 10, kUnderOrder = 9, kIndicatorOrder = 0;
// New elements wait here until the drawing places them.
inline constexpr int32_t kOffScreen = -100;
inline constexpr int32_t kIndicatorStartX = -48, kIndicatorX = 50, kIndicatorY = 80, kIndicatorStep = 20;

// The line: its origin from the partner, its length, how far the limits may open and the
// screen rows that close them.
inline constexpr float kOriginDx = 8.0f, kOriginDy = 16.0f, kLineLength = 116.0f;
// Each limit opens at most 30 degrees from the target. Screen rows grow downwards, so the lowest
// row has the larger number.
inline constexpr int32_t kLimitSteps = 30, kLowestRow = 181, kHighestRow = 30;
inline constexpr int16_t kMoveTime = 120;
inline constexpr float kSweepSpeed = 3.0f;
inline constexpr int32_t kLeadInFrames = 90, kSweepFrames = 60;
inline constexpr int32_t kSweepSound = 785;
inline constexpr int32_t kReticleTurnStep = 10;
// How close the line must be (in the reticle's units) to hit, to light the indicator and,
// when the command succeeds by itself, to fire.
inline constexpr float kHitMeasure = 7.0f, kAutoFireMeasure = 3.0f;
inline constexpr uint32_t kAimInput = 0x40000;  // the stick held left
inline constexpr int32_t kPopupKept = 99;
inline constexpr int8_t kHit = 1, kMissBelow = 0, kMissAbove = -1;
inline constexpr int8_t kRatingGood = 1, kRatingTooSoon = -1, kRatingNone = 0;

struct Point {
  float x, y;
};
struct Screen {
  int32_t x, y;
};

BattleActor target_of(guest::Rdram rdram, BattleActor partner) {
  return call::actor_from_id(rdram, partner.target_actor());
}
// The target may vanish during the command, and a scale of 1 then keeps the measure usable.
float target_scale(BattleActor target) { return target ? target.size_factor() : 1.0f; }

// How far the line is off the target, in the reticle's units.
float off_target(guest::Rdram rdram, BattleActor partner) {
  // Dividing by the reticle's size makes large targets more forgiving. At scale 1, 12 degrees off
  // measures 6 with size 2, which hits, and 12 with size 1, which misses. The set-up must have
  // filled the size first.
  const ActorMotion m = partner.motion();
  const float d = call::signed_angle_difference(rdram, m.heading(), m.command_value());
  return std::fabs(d) / m.arc_angle() * target_scale(target_of(rdram, partner));
}

Screen project(guest::Rdram rdram, float x, float y, float z) {
  // The projection writes its results to guest addresses, so the outputs need room in guest
  // memory. They are read back before the frame goes out of scope, and the depth is not used.
  guest::Frame frame(rdram);
  const guest::addr_t sx = frame.bytes(4), sy = frame.bytes(4), depth = frame.bytes(4);
  call::project_to_screen(rdram, data::current_camera_id(rdram), x, y, z, sx, sy, depth);
  return {guest::load<int32_t>(rdram, sx), guest::load<int32_t>(rdram, sy)};
}

// The point `distance` from the line's origin at `angle`, moved as the game's own routine
// moves it.
Point along(guest::Rdram rdram, ActorMotion m, float distance, float angle) {
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  // The routine moves the point it is given, so it works on a copy and the line's origin stays
  // put.
  guest::store<float>(rdram, x, m.position().x());
  guest::store<float>(rdram, y, m.position().y());
  call::move_point_by_heading(rdram, x, y, distance, angle);
  return {guest::load<float>(rdram, x), guest::load<float>(rdram, y)};
}

int32_t new_element(guest::Rdram rdram, guest::addr_t script, int32_t order) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_set_byte_44(rdram, id, order);
  call::hud_element_set_screen_pos(rdram, id, kOffScreen, kOffScreen);
  return id;
}

void set_up(guest::Rdram rdram, BattleActor partner, BattleActor target) {
  // The line's list has one entry more than there are dots, and the arrowhead takes that last
  // place.
  for (int32_t i = 0; i < kAimLineDots; ++i)
    data::partner4_aim_line(rdram, i) = new_element(rdram, kDotScripts[i], kLineOrder);
  data::partner4_aim_line(rdram, kAimLineDots) = new_element(rdram, data::kAimArrowheadScript, kLineOrder);
  for (int32_t i = 0; i < kAimLineDots; ++i)
    data::partner4_aim_line_under(rdram, i) = new_element(rdram, kUnderDotScripts[i], kUnderOrder);
  // The reticle is built by hand because it also needs a transform for its turning and zoom.
  const int32_t reticle = call::hud_element_alloc(rdram, data::kAimReticleScript);
  data::partner4_aim_reticle(rdram) = reticle;
  call::hud_element_set_byte_44(rdram, reticle, kLineOrder);
  call::hud_element_add_transform(rdram, reticle);
  call::hud_element_set_screen_pos(rdram, reticle, kOffScreen, kOffScreen);
  const int32_t indicator = call::hud_element_alloc(rdram, data::kIndicatorOffScript);
  data::partner4_aim_indicator(rdram) = indicator;
  // The indicator starts beyond the left edge and the drawing slides it in by 20 a frame: -48,
  // -28, -8, 12, 32, then 50 where 52 would pass the stop.
  data::partner4_aim_indicator_x(rdram) = kIndicatorStartX;
  data::partner4_aim_indicator_y(rdram) = kIndicatorY;
  call::hud_element_set_screen_pos(rdram, indicator, kIndicatorStartX, kIndicatorY);
  call::hud_element_set_byte_44(rdram, indicator, kIndicatorOrder);

  const ActorMotion m = partner.motion();
  // This fills the goal, so it has to run before the part's own offsets are added.
  call::aim_movement_at_part(rdram, m.address(), partner.target_actor(), partner.target_part());
  const ActorPartRecord part = call::actor_part_by_index(rdram, target, partner.target_part());
  const float scale = target.size_factor();
  // The two extra bytes are signed, so the aim point can shift either way, and they scale with the
  // target.
  m.goal().x() = m.goal().x() + static_cast<float>(static_cast<int8_t>(part.extra(0))) * scale;
  m.goal().y() = m.goal().y() + static_cast<float>(static_cast<int8_t>(part.extra(1))) * scale;
  // The mean of width and height in units of 24: a part of 24 by 24 gives 1, one of 48 by 48 gives
  // 2.
  m.arc_angle() = static_cast<float>((part.size_x() + part.size_y()) / 2 / 24.0);
  call::hud_element_set_zoom(rdram, reticle, m.arc_angle() * scale);

  const Vec3f at = partner.position();
  m.position().set(at.x() + kOriginDx, at.y() + kOriginDy, at.z());
  const float angle = call::angle_to_point(rdram, m.position().x(), m.position().y(), m.goal().x(), m.goal().y());
  m.heading() = angle;
  // The target's angle is kept here for the judging, because the heading soon moves away from it.
  m.command_value() = angle;
  m.goal_copy().x() = angle;
  m.distance() = kLineLength;
  // The limits open a degree at a time until the line's end would leave the screen.
  for (int32_t i = 0; i < kLimitSteps; ++i) {
    m.goal_copy().x() = m.goal_copy().x() - 1.0f;
    const Point p = along(rdram, m, kLineLength, m.goal_copy().x());
    // The angle that first reaches the row is kept as the limit.
    if (project(rdram, p.x, p.y, m.position().z()).y >= kLowestRow)
      break;
  }
  // The heading still equals the target's angle here. The upper limit must be opened before the
  // heading is randomised below.
  m.goal_copy().y() = m.heading();
  for (int32_t i = 0; i < kLimitSteps; ++i) {
    m.goal_copy().y() = m.goal_copy().y() + 1.0f;
    const Point p = along(rdram, m, kLineLength, m.goal_copy().y());
    if (project(rdram, p.x, p.y, m.position().z()).y < kHighestRow)
      break;
  }
  m.move_time() = kMoveTime;
  // The line starts at a random angle between the limits. With 70 and 110 the range is 38, the 2
  // taken off keeping the start short of the upper limit.
  const int32_t r = call::random_number(rdram, static_cast<int32_t>(m.goal_copy().y() - m.goal_copy().x() - 2.0f));
  m.heading() = m.goal_copy().x() + static_cast<float>(r);
  m.vertical_velocity() = kSweepSpeed;
  data::partner4_aim_timer(rdram) = kLeadInFrames;
  data::partner4_aim_reticle_turn(rdram) = 0;
  battle_record(rdram).action_rating() = kRatingNone;
  // The automatic success is prepared before the first waiting pass, which already asks for it.
  call::action_command_prepare_auto_success(rdram);
  call::record_action_command_attempt(rdram);
}

// A command that succeeds by itself counts as if the stick were held.
bool aiming(guest::Rdram rdram) {
  return action_command_state(rdram).auto_succeed() != 0 || (battle_record(rdram).buttons_held() & kAimInput) != 0;
}

void lead_in(guest::Rdram rdram, ScriptInstance script, ActorMotion m) {
  // Aiming clears the timer, so the wait is skipped and the sweep begins in this pass from the
  // random angle of the set-up.
  if (aiming(rdram))
    data::partner4_aim_timer(rdram) = 0;
  const int32_t timer = data::partner4_aim_timer(rdram);
  if (timer > 1) {
    data::partner4_aim_timer(rdram) = timer - 1;
    return;
  }
  // Only a wait that ran out gets here. The line then jumps to one of the two limits, with even
  // odds.
  if (timer == 1) {
    data::partner4_aim_timer(rdram) = 0;
    m.heading() = call::random_number(rdram, 100) < 50 ? m.goal_copy().x() : m.goal_copy().y();
  }
  call::sound_start(rdram, kSweepSound);
  // The same timer now counts the sweep's frames, which matter only when the command succeeds by
  // itself.
  data::partner4_aim_timer(rdram) = kSweepFrames;
  set_state(script, kSweep);
}

void sweep(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ActorMotion m = partner.motion();
  if (action_command_state(rdram).auto_succeed() != 0) {
    // An automatic command sweeps for its full count first and then fires at the first angle
    // within 3 of the target.
    if (data::partner4_aim_timer(rdram) != 0) {
      data::partner4_aim_timer(rdram) = data::partner4_aim_timer(rdram) - 1;
    } else if (off_target(rdram, partner) < kAutoFireMeasure) {
      set_state(script, kResult);
      return;
    }
  } else if ((battle_record(rdram).buttons_held() & kAimInput) == 0) {
    // Letting go of the stick fires. Someone who never held it fires here on the first sweep pass,
    // from the limit chosen at the end of the wait.
    set_state(script, kResult);
    return;
  }
  // Both exits above come before this move, so the angle judged is the one last drawn.
  m.heading() = m.heading() + m.vertical_velocity();
  // At a limit the angle is held and the speed reversed: 109 + 3 passes 110, so the line stays at
  // 110 and the next step is -3.
  if (m.heading() <= m.goal_copy().x()) {
    m.heading() = m.goal_copy().x();
    m.vertical_velocity() = -m.vertical_velocity();
  }
  if (m.heading() >= m.goal_copy().y()) {
    m.heading() = m.goal_copy().y();
    m.vertical_velocity() = -m.vertical_velocity();
  }
}

// The indicator, the reticle and, while sweeping, the line, every frame of the command.
void draw(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ActorMotion m = partner.motion();
  // The state is read after this pass's step, so a sweep that has just ended is no longer drawn as
  // one.
  const int32_t now = state(script);
  if (now == kLeadIn || now == kSweep) {
    const int32_t indicator = data::partner4_aim_indicator(rdram);
    // The prompt lights by the same measure the judging uses, so letting go while it is lit scores
    // a hit.
    call::hud_element_change_script(
        rdram, indicator,
        off_target(rdram, partner) < kHitMeasure ? data::kStickPromptScript : data::kIndicatorOffScript);
    data::partner4_aim_indicator_x(rdram) =
        std::min(data::partner4_aim_indicator_x(rdram) + kIndicatorStep, kIndicatorX);
    call::hud_element_set_screen_pos(rdram, indicator, data::partner4_aim_indicator_x(rdram),
                                     data::partner4_aim_indicator_y(rdram));
  }
  // The goal is projected again each pass, so the reticle follows the current camera.
  const Screen on_target = project(rdram, m.goal().x(), m.goal().y(), m.goal().z());
  const int32_t reticle = data::partner4_aim_reticle(rdram);
  call::hud_element_set_screen_pos(rdram, reticle, on_target.x, on_target.y);
  call::hud_element_turn(rdram, reticle, 0.0f, 0.0f, static_cast<float>(data::partner4_aim_reticle_turn(rdram)));
  // The turn goes backwards and wraps: from 0 to -10, which becomes 350.
  data::partner4_aim_reticle_turn(rdram) = static_cast<int32_t>(
      call::wrap_angle_360(rdram, static_cast<float>(data::partner4_aim_reticle_turn(rdram) - kReticleTurnStep)));
  // Outside the sweep the line is left where it is: off the screen during the wait, or at its last
  // angle once fired.
  if (now != kSweep)
    return;
  const Point end = along(rdram, m, m.distance(), m.heading());
  const float x0 = m.position().x(), y0 = m.position().y(), z = m.position().z();
  for (int32_t k = 0; k < kAimLineDots; ++k) {
    // Counting from 1 leaves the origin bare and puts the last dot on the line's end, where the
    // arrowhead also goes.
    const float f = static_cast<float>(k + 1) / static_cast<float>(kAimLineDots);
    const Screen s = project(rdram, x0 + (end.x - x0) * f, y0 + (end.y - y0) * f, z);
    call::hud_element_set_screen_pos(rdram, data::partner4_aim_line(rdram, k), s.x, s.y);
    call::hud_element_set_screen_pos(rdram, data::partner4_aim_line_under(rdram, k), s.x, s.y);
  }
  const Screen tip = project(rdram, end.x, end.y, z);
  call::hud_element_set_screen_pos(rdram, data::partner4_aim_line(rdram, kAimLineDots), tip.x, tip.y);
  // Renewing the time on each sweep pass keeps the message up until the judging sets it to 0.
  call::btl_message_popup_set_time(rdram, kPopupKept);
}

void destroy_elements(guest::Rdram rdram) {
  // The limit is included here because the arrowhead shares this list.
  for (int32_t i = 0; i <= kAimLineDots; ++i)
    call::hud_element_destroy(rdram, data::partner4_aim_line(rdram, i));
  for (int32_t i = 0; i < kAimLineDots; ++i)
    call::hud_element_destroy(rdram, data::partner4_aim_line_under(rdram, i));
  call::hud_element_destroy(rdram, data::partner4_aim_reticle(rdram));
  call::hud_element_destroy(rdram, data::partner4_aim_indicator(rdram));
}

int32_t judge(guest::Rdram rdram, BattleActor partner) {
  const ActorMotion m = partner.motion();
  const BattleRecord battle = battle_record(rdram);
  const float d = call::signed_angle_difference(rdram, m.heading(), m.command_value());
  const float e = off_target(rdram, partner);
  const float speed = m.vertical_velocity();
  // Speed and angle difference of the same sign mean the line was still closing in, so a miss is
  // rated as too soon. Zero counts as positive for both.
  const bool closing = (speed >= 0.0f && d >= 0.0f) || (speed < 0.0f && d < 0.0f);
  battle.action_rating() = closing ? kRatingTooSoon : kRatingNone;
  battle.action_level() = kMissBelow;
  if (e < kHitMeasure) {
    battle.action_level() = kHit;
    battle.action_rating() = kRatingGood;
    // Only a hit is recorded as a success, while the attempt was recorded for every command in the
    // set-up.
    call::record_action_command_success(rdram);
  } else if (m.command_value() > m.heading()) {
    battle.action_level() = kMissAbove;
  }
  // The ids are finished with after this, so the step returns at once and nothing is drawn again.
  destroy_elements(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  return kScriptDoneGoOn;
}

}  // namespace partner4_aim

int32_t battle_partner4_AimCommandStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner4_aim;
  const BattleActor p = partner(rdram);
  begin(script, isInitialCall);
  switch (state(script)) {
    case kSetUp: {
      // With no target left to aim at, the shot misses at once.
      const BattleActor target = target_of(rdram, p);
      // Leaving here precedes any HUD element and the recorded attempt, so there is nothing to
      // undo.
      if (!target) {
        battle_record(rdram).action_level() = kMissBelow;
        battle_record(rdram).action_rating() = kRatingNone;
        return kScriptDoneGoOn;
      }
      set_up(rdram, p, target);
      set_state(script, kLeadIn);
      [[fallthrough]];
    }
    case kLeadIn:
      lead_in(rdram, script, p.motion());
      break;
    case kSweep:
      sweep(rdram, script, p);
      break;
    // The result state ends here and skips the drawing below, whose elements no longer exist.
    default:
      return judge(rdram, p);
  }
  draw(rdram, script, p);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner4Section, 0x80238000, battle_partner4_AimCommandStep)

}  // namespace game
