/*
 * Runs an aiming command: the stick steers a cursor toward a reticle on the target's part, and
 * pressing A or running out of time fires. The command step is called again each frame and passes
 * through set-up, lead-in and aiming, drawing after each call that does not fire. The partner's
 * movement record carries the state: its position is the cursor, its goal the aim point and its
 * arc angle the size factor of the target. The HUD element ids and the timer live in shared data
 * between calls. Set-up also raises the ready flag that releases the popup-holding step.
 */
#include "battle_partners/stick_aim.h"

#include <algorithm>

#include "battle_actors/actor_lookup.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "data/battle_core.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace partner7_aim {

using namespace partner_overlay;

// The command's states, passed in this order and without going back.
inline constexpr int32_t kSetUp = 0, kLeadIn = 1, kAiming = 2;
inline constexpr int32_t kWorldDrawOrder = 10, kIndicatorDrawOrder = 0;
inline constexpr int32_t kIndicatorStartX = -48, kIndicatorRow = 70, kIndicatorSlide = 20, kIndicatorEndX = 50;
inline constexpr float kCursorOffsetX = 33.0f, kCursorOffsetY = 34.0f, kCursorOffsetZ = 15.0f;
inline constexpr int32_t kLeadInFrames = 30, kAimingFrames = 80;
inline constexpr int32_t kWindUpFrame = 60, kReleaseFrame = 30;
inline constexpr int32_t kWindUpAnim = 0x100010, kReleaseAnim = 0x100011;
inline constexpr int32_t kAimSound = 0x312;
inline constexpr int32_t kPopupHeld = 99, kPopupClosing = 0;
inline constexpr int32_t kRetreatDegrees = 10;
inline constexpr int32_t kMostMagnitude = 80, kDampedBelow = 35, kSteersFrom = 31, kCruiseMagnitude = 40;
inline constexpr float kSpeedCap = 6.7f;
inline constexpr float kFieldLeft = -30.0f, kFieldRight = 170.0f, kFieldBottom = 0.0f, kFieldTop = 130.0f;
inline constexpr float kPartSizeUnit = 24.0f;

// Where a world point lands on the screen through the game's current camera.
struct ScreenPoint {
  int32_t x, y;
};
// The call writes three words through guest addresses, so they need room in a guest stack frame.
// They are loaded while that frame still exists, and the third word is dropped.
ScreenPoint project(guest::Rdram rdram, Vec3f at) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  call::project_to_screen(rdram, data::current_camera_id(rdram), at.x(), at.y(), at.z(), out, out + 4, out + 8);
  return {guest::load<int32_t>(rdram, out), guest::load<int32_t>(rdram, out + 4)};
}

void place(guest::Rdram rdram, int32_t element, Vec3f at) {
  const ScreenPoint p = project(rdram, at);
  call::hud_element_set_screen_pos(rdram, element, p.x, p.y);
}

int32_t alloc_element(guest::Rdram rdram, guest::addr_t script, int32_t draw_order) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_set_byte_44(rdram, id, draw_order);
  return id;
}

// Creates the four HUD elements that firing later destroys, then places the cursor and the aim
// point and resets the steering.
void set_up(guest::Rdram rdram, BattleActor partner) {
  data::partner7_cursor_element(rdram) = alloc_element(rdram, data::kAimArrowheadScript, kWorldDrawOrder);
  const int32_t reticle = alloc_element(rdram, data::kAimReticleScript, kWorldDrawOrder);
  data::partner7_reticle_element(rdram) = reticle;
  // The reticle is the one element that gets zoomed and turned, so it gets a transform.
  call::hud_element_add_transform(rdram, reticle);
  data::partner7_indicator_x(rdram) = kIndicatorStartX;
  data::partner7_indicator_y(rdram) = kIndicatorRow;
  const int32_t indicator = call::hud_element_alloc(rdram, data::kStickPromptScript);
  data::partner7_indicator_element(rdram) = indicator;
  // Starts left of the screen's edge; drawing slides it in from here.
  call::hud_element_set_screen_pos(rdram, indicator, kIndicatorStartX, kIndicatorRow);
  call::hud_element_set_byte_44(rdram, indicator, kIndicatorDrawOrder);
  data::partner7_marker_element(rdram) = alloc_element(rdram, data::partner7_marker_scripts(rdram, 0), kWorldDrawOrder);

  const ActorMotion m = partner.motion();
  const Vec3f at = partner.position();
  m.position().set(at.x() + kCursorOffsetX, at.y() + kCursorOffsetY, at.z() + kCursorOffsetZ);
  m.goal_copy().set(m.position());
  // Must run before the part's offsets are added below, since they shift the goal that this call
  // fills in.
  call::aim_movement_at_part(rdram, m.address(), partner.target_actor(), partner.target_part());
  // A target that is gone leaves the aim point where the aiming put it and a reticle of
  // unit size.
  float factor = 1.0f, zoom = 1.0f;
  if (const BattleActor target = call::actor_from_id(rdram, partner.target_actor())) {
    if (const ActorPartRecord part = call::actor_part_by_index(rdram, target, partner.target_part())) {
      // The extra bytes are signed offsets: 0xFB moves the aim point 5 to the left, not 251 to the
      // right.
      m.goal().x() += static_cast<float>(static_cast<int8_t>(part.extra(0).get()));
      m.goal().y() += static_cast<float>(static_cast<int8_t>(part.extra(1).get()));
      // The mean of width and height in whole units against 24. A part of 30 by 43 gives 36, a
      // factor of 1.5.
      factor = static_cast<float>((part.size_x() + part.size_y()) / 2) / kPartSizeUnit;
      // The actor's own scale enters the drawn zoom but not the factor, so it does not change how
      // the hit is judged.
      zoom = target.size_factor() * factor;
    }
  }
  m.distance() = call::planar_distance(rdram, m.position().x(), m.position().y(), m.goal().x(), m.goal().y());
  m.pace() = 0.0f;
  m.line_velocity().x() = 0.0f;
  m.line_velocity().y() = 0.0f;
  data::partner7_aim_timer(rdram) = kLeadInFrames;
  data::partner7_reticle_rotation(rdram) = 0;
  // With an empty history the first deflection counts in full as a sudden push.
  for (int32_t i = 0; i < 3; ++i)
    data::partner7_stick_magnitudes(rdram, i) = 0.0f;
  // A negative heading means no direction yet, and steering leaves the cursor still until one is
  // set.
  data::partner7_aim_heading(rdram) = -1.0f;
  // Kept for firing, which divides the cursor's distance by it.
  m.arc_angle() = factor;
  call::hud_element_set_zoom(rdram, reticle, zoom);
  // Lets the popup-holding step finish, now that drawing keeps the popup up itself.
  data::partner7_aim_ready(rdram) = 1;
}

// The lead-in: it ends early once the stick moves.
void lead_in(guest::Rdram rdram, ScriptInstance script) {
  const BattleRecord battle = battle_record(rdram);
  // A zeroed timer falls through the test below, so aiming is entered in this same call. With the
  // stick at rest, 30 calls count down and the 31st goes on.
  if (battle.stick_x() != 0 || battle.stick_y() != 0)
    data::partner7_aim_timer(rdram) = 0;
  if (data::partner7_aim_timer(rdram) != 0) {
    data::partner7_aim_timer(rdram) -= 1;
    return;
  }
  // The same timer now counts the aiming time. Steering begins with the next call.
  data::partner7_aim_timer(rdram) = kAimingFrames;
  call::hud_element_change_script(rdram, data::partner7_indicator_element(rdram), data::kStickAimingScript);
  call::sound_play_positional(rdram, kAimSound, 0, 0.0f, 0.0f, 0.0f);
  set_state(script, kAiming);
}

// The cursor's speed from how far and how suddenly the stick is pushed, and its step
// along the aim heading, held within the field.
void steer(guest::Rdram rdram, BattleActor partner) {
  const BattleRecord battle = battle_record(rdram);
  int32_t m = std::min(battle.stick_magnitude().get(), kMostMagnitude);
  // The magnitude is scaled by the sine of twice itself in degrees: 20 becomes 12 and 30 becomes
  // 25, while 34 still reaches 31, just enough to steer.
  if (m < kDampedBelow)  // small deflections count less
    m = guest::trunc_w(static_cast<float>(m) *
                       call::sine_radians(rdram, degrees_to_radians(static_cast<float>(2 * m))));
  const float theta = static_cast<float>(battle.stick_angle().get());
  const float newest = data::partner7_stick_magnitudes(rdram, 0), second = data::partner7_stick_magnitudes(rdram, 1),
              third = data::partner7_stick_magnitudes(rdram, 2);
  // The mean covers the three earlier frames. It is taken before this frame's magnitude enters the
  // history, so a sudden push stands out against it.
  const float average = (newest + second + third) / 3.0f;
  data::partner7_stick_magnitudes(rdram, 2) = second;
  data::partner7_stick_magnitudes(rdram, 1) = newest;
  data::partner7_stick_magnitudes(rdram, 0) = static_cast<float>(m);
  const int32_t push = guest::trunc_w(static_cast<float>(m) - average);
  const ActorMotion motion = partner.motion();
  // A stick held steady or let go gives no push. From rest, a magnitude of 60 against an empty
  // history gives a step of about 7.06, half of which becomes the speed.
  if (push > 0) {
    const double step = static_cast<double>(push) / 8.5;
    const double speed = motion.pace();
    // From rest half the step counts, while in motion it is a third, so the first flick moves the
    // cursor most.
    motion.pace() = static_cast<float>(speed == 0.0 ? speed + step * 0.5 : speed + step / 3.0);
    data::partner7_aim_heading(rdram) = theta;
  }
  // Lets a stick held steadily at 31 or more go on turning the heading, which a push alone would
  // not do.
  if (m >= kSteersFrom)
    data::partner7_aim_heading(rdram) = theta;
  // The limit is read from data, but the speed falls back to the constant. This comes before the
  // change below, which can lift the speed above it again.
  if (static_cast<double>(motion.pace()) > data::partner7_cursor_speed_limit(rdram))
    motion.pace() = kSpeedCap;
  // A deflection past the cruise magnitude speeds the cursor up, a smaller one brakes it.
  const float braked =
      static_cast<float>(static_cast<double>(motion.pace()) - static_cast<double>((kCruiseMagnitude - m) * 2) / 40.0);
  // A centred stick takes 2 off the speed each frame, 40 leaves it alone and 80 adds 2. Stopping
  // at zero keeps a braked cursor from running backwards.
  motion.pace() = braked <= 0.0f ? 0.0f : braked;
  const float heading = data::partner7_aim_heading(rdram);
  const Vec3f cursor = motion.position();
  if (heading >= 0.0f) {
    const float radians = degrees_to_radians(heading);
    // Heading 0 raises y and heading 90 raises x, so angles turn from straight up toward the
    // right.
    cursor.x() += motion.pace() * call::sine_radians(rdram, radians);
    cursor.y() += motion.pace() * call::cosine_radians(rdram, radians);
  }
  // Each axis is held by itself and the speed is kept, so a cursor pushed slantwise into an edge
  // slides along it.
  cursor.x() = std::clamp(cursor.x().get(), kFieldLeft, kFieldRight);
  cursor.y() = std::clamp(cursor.y().get(), kFieldBottom, kFieldTop);
}

// Fires: the cursor's place and whether it lay on the reticle go to the script, and the
// command's HUD and sound end.
int32_t fire(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ActorMotion m = partner.motion();
  script.localWords(14) = 0;
  script.localWords(kPartner7HitLocal) = 0;
  // The three coordinates go into consecutive locals, cut toward zero.
  script.localWords(kPartner7CursorLocal) = guest::trunc_w(m.position().x().get());
  script.localWords(kPartner7CursorLocal + 1) = guest::trunc_w(m.position().y().get());
  script.localWords(kPartner7CursorLocal + 2) = guest::trunc_w(m.position().z().get());
  // Dividing by the size factor makes a larger part easier to hit: 30 units away at a factor of
  // 1.5 counts as 20. A distance equal to the radius is still a hit.
  const float d =
      call::planar_distance(rdram, m.position().x(), m.position().y(), m.goal().x(), m.goal().y()) / m.arc_angle();
  m.distance() = d;
  if (d <= kPartner7HitRadius)
    script.localWords(kPartner7HitLocal) = 1;
  call::hud_element_destroy(rdram, data::partner7_reticle_element(rdram));
  call::hud_element_destroy(rdram, data::partner7_cursor_element(rdram));
  call::hud_element_destroy(rdram, data::partner7_indicator_element(rdram));
  call::hud_element_destroy(rdram, data::partner7_marker_element(rdram));
  // Undoes the hold that drawing renews each frame.
  call::btl_message_popup_set_time(rdram, kPopupClosing);
  call::sound_halt(rdram, kAimSound);
  return kScriptDoneGoOn;
}

// The reticle turning on the aim point, the cursor, the sliding indicator and the marker.
void show(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ActorMotion m = partner.motion();
  const int32_t reticle = data::partner7_reticle_element(rdram);
  place(rdram, reticle, m.goal());
  call::hud_element_turn(rdram, reticle, 0.0f, 0.0f, static_cast<float>(data::partner7_reticle_rotation(rdram).get()));
  // Ten degrees back each frame, a full turn in 36 frames. The wrap takes -10 to 350.
  data::partner7_reticle_rotation(rdram) = guest::trunc_w(
      call::wrap_angle_360(rdram, static_cast<float>(data::partner7_reticle_rotation(rdram).get() - kRetreatDegrees)));
  place(rdram, data::partner7_cursor_element(rdram), m.position());
  if (state(script) == kLeadIn || state(script) == kAiming) {
    // From -48 the indicator passes -28, -8, 12 and 32 and then stops at 50, because the fifth
    // step would reach 52.
    data::partner7_indicator_x(rdram) = std::min(data::partner7_indicator_x(rdram) + kIndicatorSlide, kIndicatorEndX);
    call::hud_element_set_screen_pos(rdram, data::partner7_indicator_element(rdram), data::partner7_indicator_x(rdram),
                                     kIndicatorRow);
    // The marker stands where the cursor is, by way of the player's movement position.
    if (const BattleActor player(rdram, battle_record(rdram).player_actor()); player)
      player.motion().position().set(m.position());
    place(rdram, data::partner7_marker_element(rdram), m.position());
  }
  // Renewed on each drawn frame so the popup does not run out while the player aims.
  call::btl_message_popup_set_time(rdram, kPopupHeld);
}

}  // namespace partner7_aim

int32_t battle_partner7_HoldPopupUntilDone(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // Clears a flag left up by an earlier use, which would end the wait at once.
  if (isInitialCall)
    data::partner7_aim_ready(rdram) = 0;
  if (data::partner7_aim_ready(rdram) != 0)
    return kScriptDoneGoOn;
  call::btl_message_popup_set_time(rdram, partner7_aim::kPopupHeld);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238000, battle_partner7_HoldPopupUntilDone)

int32_t battle_partner7_AimCommandStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner7_aim;
  const BattleActor p = partner(rdram);
  begin(script, isInitialCall);
  switch (state(script)) {
    case kSetUp:
      set_up(rdram, p);
      // The state changes before the drawing below, so the indicator and marker are already
      // handled on the set-up frame.
      set_state(script, kLeadIn);
      break;
    case kLeadIn:
      lead_in(rdram, script);
      break;
    case kAiming: {
      // Steering comes before the button test, so the stick's movement on the firing frame still
      // counts.
      steer(rdram, p);
      // The timer jumps to 0 and the shot goes off in this call, skipping any animation frame not
      // yet reached.
      if ((battle_record(rdram).buttons_pressed() & kButtonA) != 0)
        data::partner7_aim_timer(rdram) = 0;
      const int32_t t = data::partner7_aim_timer(rdram);
      // The timer falls from 80, so the wind-up starts after 20 frames and the release pose after
      // 50.
      if (t == kWindUpFrame)
        call::change_actor_part_anim(rdram, actor_id::kPartner, 0, kWindUpAnim);
      if (t == kReleaseFrame)
        call::change_actor_part_anim(rdram, actor_id::kPartner, 0, kReleaseAnim);
      // Returns past the drawing, which would otherwise use the elements that firing has just
      // destroyed.
      if (t == 0)
        return fire(rdram, script, p);
      data::partner7_aim_timer(rdram) = t - 1;
      break;
    }
    default:
      break;
  }
  show(rdram, script, p);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x8023803C, battle_partner7_AimCommandStep)

}  // namespace game
