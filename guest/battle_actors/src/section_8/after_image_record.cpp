// After-image trails: the start and stop requests and the history one entry a frame.

#include "battle_actors/after_image.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/battle_record.h"
#include "guest/arith.h"

namespace game {

namespace {

// How the pivot goes into the history: multiplied by the actor's size factor, or as the actor
// holds it. Filling a trail and recording the player use Scaled, while the part-by-part recording
// of other actors uses Raw.
enum class PivotRule { Scaled, Raw };

// Writes history entry `i` of the part's record from the actor and the part.
void write_trail_entry(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, int32_t i, PivotRule pivot) {
  const PartRenderRecord rr = part.render();
  const Vec3f p = part.world_position();
  // Coordinates lose their fraction towards zero: 12.9 is kept as 12 and -12.9 as -12. The
  // position is the part's, while yaw, pivot and rotation come from the actor.
  rr.trail_x(i) = static_cast<int16_t>(guest::trunc_w(p.x().get()));
  rr.trail_y(i) = static_cast<int16_t>(guest::trunc_w(p.y().get()));
  rr.trail_z(i) = static_cast<int16_t>(guest::trunc_w(p.z().get()));
  rr.trail_yaw(i) = static_cast<int16_t>(guest::trunc_w(actor.yaw().get()));
  if (pivot == PivotRule::Raw) {
    rr.trail_pivot_x(i) = static_cast<int8_t>(actor.pivot(0).get());
    rr.trail_pivot_y(i) = static_cast<int8_t>(actor.pivot(1).get());
  } else {
    const float size = actor.size_factor();
    // A pivot of 15 at size factor 0.5 gives 7.5 and is stored as 7. The field is a signed byte,
    // so the scaled value has to stay within -128 to 127.
    rr.trail_pivot_x(i) = static_cast<int8_t>(guest::trunc_w(static_cast<float>(actor.pivot(0).get()) * size));
    rr.trail_pivot_y(i) = static_cast<int8_t>(guest::trunc_w(static_cast<float>(actor.pivot(1).get()) * size));
  }
  // A full turn doesn't fit a byte in degrees, so the angle is wrapped and halved: -90 becomes 270
  // and is stored as 135. Drawing doubles it again, and odd degrees lose one.
  const auto units = [&](float degrees) {
    return static_cast<uint8_t>(guest::trunc_w(call::wrap_angle_360(rdram, degrees) * 0.5f));
  };
  const Vec3f r = actor.rotation();
  rr.trail_rotation_x(i) = units(r.x());
  rr.trail_rotation_y(i) = units(r.y());
  rr.trail_rotation_z(i) = units(r.z());
}

// Every entry holds the present state: copies drawn right after a start lie on the actor.
void fill_trail(guest::Rdram rdram, BattleActor actor, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  rr.trail_start() = 0;
  // Starting at slot 0 is as good as anywhere, because the loop gives the slots the same contents.
  rr.trail_index() = 0;
  for (int32_t i = 0; i < PartRenderRecord::kHistory; ++i)
    write_trail_entry(rdram, actor, part, i, PivotRule::Scaled);
}

void record_next_entry(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, PivotRule pivot) {
  const PartRenderRecord rr = part.render();
  // The entry is written first and the index moved afterwards, so between calls the index names
  // the oldest slot. The drawing code relies on this when it steps back from it.
  write_trail_entry(rdram, actor, part, rr.trail_index(), pivot);
  rr.trail_index() = static_cast<int8_t>(rr.trail_index() + 1 >= PartRenderRecord::kHistory ? 0 : rr.trail_index() + 1);
}

// The part must not be null. An animation table and a part that may be rendered are the two
// conditions for having a history.
bool keeps_trail(ActorPartRecord part) {
  return part.anim_table() != 0 && (part.flags() & ActorPartRecord::kNoRender) == 0;
}

// A start is counted in the first part's record; an actor whose first part has no render
// record has nowhere to count it and keeps no trail.
bool has_trail_record(BattleActor actor) {
  // Callers use this as the guard before they touch the first part's render record, which the
  // request helpers read without a test.
  if (actor.is_null())
    return false;
  const ActorPartRecord first = actor.first_part();
  return !first.is_null() && first.render_ptr() != 0;
}

void request_trail(BattleActor actor) {
  const PartRenderRecord rr = actor.first_part().render();
  // Requests are counted, so overlapping starts each need a stop of their own before the trail
  // closes.
  rr.trail_requests() += 1;
  // A new start during the closing visits calls off the countdown, and the trail simply goes on.
  rr.trail_closing() = 0;
  actor.flags() |= BattleActor::kTrailActive;
}

// Withdraws one request; with none left the trail closes over 20 visits, or at once.
void withdraw_trail(BattleActor actor, bool now) {
  const PartRenderRecord rr = actor.first_part().render();
  // A stop without an open request is ignored. Otherwise the count would drop below zero, or a
  // countdown already running would start afresh.
  if (static_cast<int8_t>(rr.trail_requests().get()) == 0)
    return;
  rr.trail_requests() -= 1;
  // After two starts, the first stop leaves one request and the trail keeps running; only the
  // second goes on to close it.
  if (rr.trail_requests() != 0)
    return;
  // Clearing the flag here stops the recording at the next update. The count of 1 makes the next
  // drawing visit, if there is one, end the trail without drawing this part's copies.
  if (now) {
    actor.flags() &= ~BattleActor::kTrailActive;
    rr.trail_closing() = 1;
  } else {
    rr.trail_closing() = kTrailClosingVisits;
  }
}

// Looks at the animation table and the render flag of the first part, not at its render pointer as
// has_trail_record does.
bool first_part_keeps_trail(BattleActor actor) {
  return !actor.is_null() && !actor.first_part().is_null() && keeps_trail(actor.first_part());
}

BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }
BattleActor partner_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).partner_actor()); }

}  // namespace

void actor_trail_start(guest::Rdram rdram, BattleActor actor) {
  if (!has_trail_record(actor))
    return;
  // One request is counted per call, on the first part, however many parts the actor has.
  // Refilling below also happens when a trail is already running, so its older copies collapse
  // onto the actor.
  request_trail(actor);
  ActorPartRecord part = actor.first_part();
  for (int32_t n = 0; n < actor.part_count() && !part.is_null(); ++n, part = part.next_part()) {
    if (keeps_trail(part))
      fill_trail(rdram, actor, part);
  }
}
GUEST_FUNCTION(kBattleSection, 0x802542CC, actor_trail_start)

void actor_trail_stop(guest::Rdram, BattleActor actor) {
  // The first part is tested because its record holds the request count and the countdown for the
  // whole actor.
  if (first_part_keeps_trail(actor))
    withdraw_trail(actor, false);
}
GUEST_FUNCTION(kBattleSection, 0x8025455C, actor_trail_stop)

void actor_trail_stop_now(guest::Rdram, BattleActor actor) {
  if (first_part_keeps_trail(actor))
    withdraw_trail(actor, true);
}
GUEST_FUNCTION(kBattleSection, 0x802545AC, actor_trail_stop_now)

void actor_trail_cancel(guest::Rdram, BattleActor actor) {
  // Unlike a stop, a cancel drops the open requests together, however many there are, and sets the
  // countdown even if none was open. The active flag stays set until the countdown runs out in
  // drawing, so the trail still fades.
  if (!first_part_keeps_trail(actor))
    return;
  const PartRenderRecord rr = actor.first_part().render();
  rr.trail_requests() = 0;
  rr.trail_closing() = kTrailClosingVisits;
}
GUEST_FUNCTION(kBattleSection, 0x80254610, actor_trail_cancel)

void partner_trail_start(guest::Rdram rdram) { call::actor_trail_start(rdram, partner_actor(rdram)); }
GUEST_FUNCTION(kBattleSection, 0x80254644, partner_trail_start)
void partner_trail_stop(guest::Rdram rdram) { call::actor_trail_stop(rdram, partner_actor(rdram)); }
GUEST_FUNCTION(kBattleSection, 0x80254668, partner_trail_stop)
void partner_trail_stop_now(guest::Rdram rdram) { call::actor_trail_stop_now(rdram, partner_actor(rdram)); }
GUEST_FUNCTION(kBattleSection, 0x8025468C, partner_trail_stop_now)
void partner_trail_cancel(guest::Rdram rdram) { call::actor_trail_cancel(rdram, partner_actor(rdram)); }
GUEST_FUNCTION(kBattleSection, 0x802546B0, partner_trail_cancel)

void player_trail_start(guest::Rdram rdram) {
  const BattleActor actor = player_actor(rdram);
  // The player's trail covers the first part alone, so there is no walk over the parts as for
  // other actors.
  if (!has_trail_record(actor))
    return;
  request_trail(actor);
  fill_trail(rdram, actor, actor.first_part());
}
GUEST_FUNCTION(kBattleSection, 0x802546D4, player_trail_start)

void player_trail_stop(guest::Rdram rdram) {
  // The guard is needed because withdrawing reads the first part's render record directly. It also
  // covers the time before a player actor exists.
  if (has_trail_record(player_actor(rdram)))
    withdraw_trail(player_actor(rdram), false);
}
GUEST_FUNCTION(kBattleSection, 0x80254914, player_trail_stop)

void player_trail_stop_now(guest::Rdram rdram) {
  if (has_trail_record(player_actor(rdram)))
    withdraw_trail(player_actor(rdram), true);
}
GUEST_FUNCTION(kBattleSection, 0x80254950, player_trail_stop_now)

void player_trail_cancel(guest::Rdram rdram) {
  const BattleActor actor = player_actor(rdram);
  // Returning here leaves a missing actor or render record alone; the lines below read both
  // without further tests.
  if (!has_trail_record(actor))
    return;
  const PartRenderRecord rr = actor.first_part().render();
  rr.trail_requests() = 0;
  rr.trail_closing() = kTrailClosingVisits;
}
GUEST_FUNCTION(kBattleSection, 0x802549A0, player_trail_cancel)

void player_trail_cancel_now(guest::Rdram rdram) {
  const BattleActor actor = player_actor(rdram);
  if (!has_trail_record(actor))
    return;
  const PartRenderRecord rr = actor.first_part().render();
  // Works like an immediate stop, but without regard to how many starts are open.
  actor.flags() &= ~BattleActor::kTrailActive;
  rr.trail_requests() = 0;
  rr.trail_closing() = 1;
}
GUEST_FUNCTION(kBattleSection, 0x802549C0, player_trail_cancel_now)

void player_trail_record(guest::Rdram rdram, BattleActor actor) {
  const ActorPartRecord part = actor.first_part();
  // For a hidden part nothing is written and the index stands still, so the history resumes where
  // it left off once the part is shown again.
  if ((part.flags() & ActorPartRecord::kHidden) != 0 || part.anim_table() == 0 || part.render_ptr() == 0)
    return;
  record_next_entry(rdram, actor, part, PivotRule::Scaled);
}
GUEST_FUNCTION(kBattleSection, 0x802549F4, player_trail_record)

void actor_trail_record(guest::Rdram rdram, int32_t, BattleActor actor) {
  // The middle parameter has no name because partner and enemy are recorded in the same way; the
  // difference in facing is made when drawing.
  ActorPartRecord part = actor.first_part();
  for (int32_t n = 0; n < actor.part_count() && !part.is_null(); ++n, part = part.next_part()) {
    // Each part has its own ring and index, so a part that is skipped while hidden falls behind
    // the others without disturbing them.
    if ((part.flags() & ActorPartRecord::kHidden) == 0 && keeps_trail(part))
      record_next_entry(rdram, actor, part, PivotRule::Raw);
  }
}
GUEST_FUNCTION(kBattleSection, 0x802550BC, actor_trail_record)

void enemy_trail_record(guest::Rdram rdram, BattleActor actor) { call::actor_trail_record(rdram, 0, actor); }
GUEST_FUNCTION(kBattleSection, 0x8025593C, enemy_trail_record)

void partner_trail_record(guest::Rdram rdram, BattleActor actor) { call::actor_trail_record(rdram, 1, actor); }
GUEST_FUNCTION(kBattleSection, 0x8025597C, partner_trail_record)

}  // namespace game
