// The hanging chain's update, shared by battle areas 189 and 190.

#include "battle_unique/hanging_chain_steps.h"

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Full size, and the half size a status key of 10 gives.
struct ChainSize {
  // The anchor offsets are doubles because they are added to the actor's position in double
  // precision, and the sum is narrowed to float afterwards.
  double anchor_x, anchor_y;
  float length, floor;
  float scale_x, scale_y, scale_z;
};
// Between the two sizes the lengths, offsets, floor and x and y scale halve, while scale_z stays
// 1.
constexpr ChainSize kChainFullSize = {12.0, 5.0, 7.0f, 5.0f, 1.0f, 1.0f, 1.0f};
constexpr ChainSize kChainHalfSize = {6.0, 2.5, 3.5f, 2.5f, 0.5f, 0.5f, 1.0f};
constexpr int8_t kChainHalfSizeStatus = 10;

constexpr int32_t kChainFallSound = 0x2063;
constexpr int32_t kChainSoundVariable = 8;  // non-zero: the first segment sounds its fall
constexpr double kChainTensionShare = 0.5, kChainMostPull = 4.0;

// The status key is read again on each call, so a chain takes its new size on the next update
// after the key changes, with nothing stored to refresh.
const ChainSize& chain_size(BattleActor actor) {
  return actor.status_key() == kChainHalfSizeStatus ? kChainHalfSize : kChainFullSize;
}

// Segments lie back to back in the actor's work block. The block's address must be non-zero before
// this is called; the update returns early when it is 0.
ChainSegment chain_segment(BattleActor actor, int32_t i) {
  return ChainSegment(actor.rdram(), actor.work_block() + ChainSegment::kSize * static_cast<uint32_t>(i));
}

}  // namespace

// Walks the chain from its anchor outwards. A segment first falls under its own gravity, is
// stopped by the floor, and is then drawn towards its length from the anchor. Its final position
// becomes the anchor of the next one, so the loop must run in index order.
int32_t update_hanging_chain(guest::Rdram rdram, ScriptInstance script, const HangingChainArea& area,
                             bool depth_argument) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  if (!actor)
    return kScriptBlocked;
  ScriptArgs args(script);
  const int32_t depth = depth_argument ? args.next_int() : 0;
  // A chain whose block could not be had is not there to move.
  if (actor.work_block() == 0)
    return kScriptDoneGoOn;
  const Vec3f at = actor.position();
  float anchor_x = static_cast<float>(at.x() + chain_size(actor).anchor_x);
  float anchor_y = static_cast<float>(at.y() + chain_size(actor).anchor_y);
  const double decay_scale = guest::load<double>(rdram, area.pull_decay_scale);
  guest::Frame frame(rdram);
  // Guest memory for one float, through which the area's cosine function hands back its result.
  const guest::addr_t term = frame.bytes(4);
  for (int32_t i = 0; i < ChainSegment::kCount; ++i) {
    const ChainSegment s = chain_segment(actor, i);
    const float length = chain_size(actor).length;
    // Rewritten on each update, so that the three lengths follow the current size.
    s.pull_length() = length;
    s.slack_length() = length;
    s.tension_length() = length;

    const float g = s.gravity();
    const float fall = s.vertical_speed() - g;
    // The fall is limited to twice the gravity. With gravity 1 a resting segment goes to -1, then
    // -2; the next step would give -3, so it is set back to -2, and that clamp is also where the
    // first segment's sound is played.
    const float fastest = (-g) + (-g);
    if (fall < fastest) {
      s.vertical_speed() = fastest;
      if (actor.variables(kChainSoundVariable) != 0 && i == 0)
        call::sound_play_positional(rdram, kChainFallSound, 0, at.x(), at.y(), at.z());
    } else {
      s.vertical_speed() = fall;
    }
    s.position().y() = s.position().y() + s.vertical_speed();
    const float floor = chain_size(actor).floor;
    // The floor is a fixed height, not one relative to the actor. Clearing the speed keeps a
    // resting segment from building up a fall.
    if (static_cast<double>(floor) > static_cast<double>(s.position().y())) {
      s.vertical_speed() = 0.0f;
      s.position().y() = floor;
    }

    // Taken after the fall and the floor, so distance and angle describe where the segment is now;
    // the polar offset below does not change these copies.
    const float x = s.position().x(), y = s.position().y();
    const float distance = call::planar_distance(rdram, anchor_x, anchor_y, x, y);
    const float angle = call::angle_to_point(rdram, anchor_x, anchor_y, x, y);
    // A stretched segment gets half of the scaled cosine of its excess added to its vertical
    // speed. The height has already moved in this pass, so the change shows in the next update.
    if (distance >= s.tension_length()) {
      guest::call_copy<&scaled_cosine_deg>(rdram, area.scaled_cosine_deg, term, distance - s.tension_length(), angle);
      s.vertical_speed() =
          static_cast<float>(static_cast<double>(s.vertical_speed()) +
                             kChainTensionShare * static_cast<double>(guest::load<float>(rdram, term)));
    }
    float pull;
    // A slack segment coasts on its stored pull speed, which decays and stops at 0. A taut one is
    // moved by its excess instead: at full size, distance 10 against length 7 gives a pull of 3,
    // and the stored speed is left alone.
    if (distance < s.slack_length()) {
      float p =
          static_cast<float>(static_cast<double>(s.pull_speed()) - static_cast<double>(s.pull_decay()) * decay_scale);
      if (p < 0.0f)
        p = 0.0f;
      s.pull_speed() = p;
      pull = p;
    } else {
      pull = distance - s.pull_length();
    }
    guest::call_copy<&add_polar_offset_xy>(rdram, area.add_polar_offset_xy, s.address(), pull, angle);
    // The cap comes after this update's pull was taken, so it bounds what the next update starts
    // from.
    if (static_cast<double>(s.pull_speed()) > kChainMostPull)
      s.pull_speed() = static_cast<float>(kChainMostPull);
    if (depth_argument)
      s.position().z() = static_cast<float>(depth);

    // A part the actor lacks is not placed (the guest would write through a null part).
    const ActorPartRecord part = call::actor_part_by_index(rdram, actor, i + ChainSegment::kFirstPart);
    if (part) {
      part.own_position().set(s.position().x(), s.position().y(), s.position().z());
      const ChainSize& size = chain_size(actor);
      part.scale().set(size.scale_x, size.scale_y, size.scale_z);
    }

    // Read back from the segment, since the polar offset has moved it since x and y were copied.
    anchor_x = s.position().x();
    anchor_y = s.position().y();
  }
  return kScriptDoneGoOn;
}

}  // namespace game
