// The battle camera's framing modes: every frame they work out an aim point from the
// present positions and sizes of the target actor (and of the actor it aims at, or the
// point it walks to), keep it in view, and blend toward it with the timed move; the boom
// grows with the actors' sizes and, in the pair modes, with their distance.

#include <optional>

#include "battle_actors/actor_lookup.h"
#include "battle_camera_move.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"

namespace game {

namespace {

enum class Framing { Pair = 2, PairAlt = 3, PartPair = 4, Focus = 5, Goal = 6 };
constexpr int32_t kPlayerClass = 0x000, kPartnerClass = 0x100, kEnemyClass = 0x200;
constexpr float kGoalXLimit = 75.0f;

// An actor (or a part) as the framing reads it: its position, its size bytes and its
// height point.
struct Framed {
  float x, y, z;
  int32_t w, h;
  float hy;
};

// The pair modes' height point: y + (h >> 1) + (h >> 2).
Framed framed_pair(Vec3f position, int32_t w, int32_t h) {
  return {position.x(), position.y(), position.z(), w, h, position.y() + static_cast<float>((h >> 1) + (h >> 2))};
}

// The single-actor modes' height point: y + (h >> 1), the player's by its own height.
Framed framed_single(guest::Rdram rdram, BattleActor actor, int32_t cls) {
  const Vec3f position = actor.position();
  const int32_t w = actor.size_x(), h = actor.size_y();
  const int32_t rise = cls == kPlayerClass ? player_record(rdram).collision_height() / 2 : h >> 1;
  return {position.x(), position.y(), position.z(), w, h, position.y() + static_cast<float>(rise)};
}

int32_t max0(int32_t v) { return v > 0 ? v : 0; }

// The band around x = 0 that modes 2 to 6 pull the aim point halfway back into.
float keep_in_view(guest::Rdram rdram, Framing mode, float x) {
  if (data::btl_cam_keep_in_view(rdram) == 0)
    return x;
  const double scale = data::btl_cam_keep_in_view_scale(rdram, static_cast<int32_t>(mode) - 2);
  const float limit =
      static_cast<float>(30.0 + (500.0 - static_cast<double>(data::btl_cam_start_boom_length(rdram).get())) * scale);
  if (x < -limit)
    return x + (-limit - x) * 0.5f;
  if (x > limit)
    return x + (limit - x) * 0.5f;
  return x;
}

// The aim height of the pair modes by the height mode.
float pair_height(guest::Rdram rdram, Framing mode, int32_t cls, const Framed& s, const Framed& t) {
  const int32_t m = data::btl_cam_height_mode(rdram);
  if (m > 0)
    return t.hy + (s.hy - t.hy) * 0.5f + (s.hy - t.hy) / 6.0f;
  if (m == 0)
    return s.hy;
  if (mode == Framing::PartPair)
    return battle_camera(rdram).follow().y();
  if (m == -1 || cls == kPartnerClass)
    return t.hy;
  if (cls == kEnemyClass)
    return s.hy;
  return s.hy + (t.hy - s.hy) * 0.25f;
}

// The target actor's record by the class of its id; nothing for a class the modes do not
// know.
std::optional<guest::addr_t> subject_of(guest::Rdram rdram, int32_t id) {
  const BattleRecord battle = battle_record(rdram);
  switch (id & 0x700) {
    case kPlayerClass:
      return battle.player_actor().get();
    case kPartnerClass:
      return battle.partner_actor().get();
    case kEnemyClass: {
      const int32_t slot = id & 0xFF;
      return slot < BattleRecord::kEnemySlots ? battle.enemy_actors(slot).get() : 0u;
    }
    default:
      return std::nullopt;
  }
}

// The subject (or, in the part mode, its part) and the actor it aims at, with the
// subject's size bytes.
struct Measured {
  Framed s, t;
  int32_t w, h;
};

// Nothing when the actor aimed at, or the enemy's part, is missing.
std::optional<Measured> measure(guest::Rdram rdram, Framing mode, int32_t cls, BattleActor subject, bool pair) {
  Measured m{{}, {}, subject.size_x(), subject.size_y()};
  if (!pair) {
    m.s = framed_single(rdram, subject, cls);
    return m;
  }
  const BattleActor other = call::actor_from_id(rdram, subject.target_actor());
  if (other.is_null())
    return std::nullopt;
  m.s = framed_pair(subject.position(), m.w, m.h);
  if (mode == Framing::PartPair && cls == kEnemyClass) {
    // A part the enemy does not have is taken like a missing actor.
    const ActorPartRecord part = call::actor_part_by_index(rdram, subject, data::btl_cam_target_part(rdram));
    if (part.is_null())
      return std::nullopt;
    m.w = part.size_x();
    m.h = part.size_y();
    m.s = framed_pair(part.own_position(), m.w, m.h);
  }
  m.t = framed_pair(other.position(), other.size_x(), other.size_y());
  return m;
}

// The aim point: between the pair, on the focused actor, or toward the actor's goal.
CamPoint aim_point(guest::Rdram rdram, Framing mode, int32_t cls, BattleActor subject, bool pair, const Measured& m) {
  const Framed& s = m.s;
  CamPoint aim{};
  if (pair) {
    aim = {s.x + (m.t.x - s.x) * 0.5f, pair_height(rdram, mode, cls, s, m.t), s.z + (m.t.z - s.z) * 0.5f};
  } else if (mode == Framing::Focus) {
    aim = {s.x, s.hy, s.z};
  } else {
    const Vec3f goal = subject.motion().goal();
    const float gx = goal.x(), gy = goal.y(), gz = goal.z();
    aim.y = data::btl_cam_height_mode(rdram) != 0 ? gy + (s.hy - gy) * 0.5f + (s.hy - gy) / 6.0f : gy;
    aim.x = gx;
    if (data::btl_cam_frame_x(rdram) != 0) {
      aim.x = gx + (s.x - gx) * 0.5f;
      if (aim.x > kGoalXLimit)
        aim.x = kGoalXLimit;
    }
    aim.z = gz;
  }
  aim.x = keep_in_view(rdram, mode, aim.x);
  return aim;
}

// The first frame: the boom grows with the subject's size, an instant pair move puts the
// camera at its goal, and the move's start is taken.
void start_framing(guest::Rdram rdram, Framing mode, bool pair, const CamPoint& aim, const Measured& m) {
  if (mode != Framing::Goal)
    data::btl_cam_goal_boom_length(rdram) = static_cast<int16_t>(guest::trunc_w(
        static_cast<float>(data::btl_cam_goal_boom_length(rdram).get() + max0(m.w - 24) + max0(m.h - 24))));
  if (pair && data::btl_cam_instant(rdram) != 0) {
    const CameraRecord camera = battle_camera(rdram);
    camera.follow().set(aim.x, aim.y, aim.z);
    camera.setting(kCamSettingBoomLength) = data::btl_cam_goal_boom_length(rdram).get();
    camera.setting(kCamSettingLookHeight) = static_cast<int16_t>(data::btl_cam_goal_look_height(rdram) * 256);
    camera.setting(kCamSettingBoomYaw) = data::btl_cam_goal_boom_yaw(rdram).get();
    camera.setting(kCamSettingBoomPitch) = data::btl_cam_goal_boom_pitch(rdram).get();
  }
  btl_cam_capture_start(rdram);
}

// The boom's length: the goal's, grown with the sizes and, in the pair modes, with the
// distances the look still has to go and from the last look to the other actor.
float framed_boom_length(guest::Rdram rdram, Framing mode, const Measured& m, Vec3f look, const CamPoint& before,
                         const CamPoint& aim) {
  const float goal = static_cast<float>(data::btl_cam_goal_boom_length(rdram).get());
  if (mode == Framing::Pair || mode == Framing::PairAlt) {
    const float a_s = static_cast<float>(m.w + m.h) * 0.5f;
    const int32_t a_t = (m.t.w + m.t.h) >> 1;
    const float d1 = call::planar_distance(rdram, look.x(), look.z(), aim.x, aim.z);
    const float d2 = call::spatial_distance(rdram, before.x, before.y, before.z, m.t.x, m.t.hy, m.t.z);
    const float size = mode == Framing::Pair ? (a_s + static_cast<float>(a_t)) / 8.0f : a_s + static_cast<float>(a_t);
    return goal + size + d1 - 64.0f + d2 * 0.5f;
  }
  if (mode == Framing::Focus)
    return goal + static_cast<float>(m.w + m.h) * 0.5f - 32.0f;
  if (mode == Framing::Goal)
    return goal + static_cast<float>((m.w + m.h) >> 1) - 32.0f;
  return goal;
}

int32_t frame_actors(guest::Rdram rdram, Framing mode, bool first) {
  const int32_t id = data::btl_cam_target_actor(rdram);
  const int32_t cls = id & 0x700;
  const bool pair = mode == Framing::Pair || mode == Framing::PairAlt || mode == Framing::PartPair;
  const std::optional<guest::addr_t> subject_address = subject_of(rdram, id);
  if (!subject_address)  // the pair modes wait, the others let their script end
    return mode == Framing::Pair || mode == Framing::PairAlt ? kScriptBlocked : kScriptDoneGoOn;
  const BattleActor subject(rdram, *subject_address);
  if (subject.is_null()) {
    if (mode == Framing::Focus)
      call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
    return kScriptBlocked;
  }
  const std::optional<Measured> m = measure(rdram, mode, cls, subject, pair);
  if (!m)
    return kScriptBlocked;
  const CamPoint aim = aim_point(rdram, mode, cls, subject, pair, *m);
  if (first)
    start_framing(rdram, mode, pair, aim, *m);

  const float w = btl_cam_move_weight(rdram, CamCurve::ThreePasses);
  const CamPoint before = btl_cam_look_at(rdram);
  const Vec3f start = btl_cam_start_look_at(rdram);
  const Vec3f look = battle_camera(rdram).follow();
  if (mode == Framing::Focus) {
    if (data::btl_cam_frame_x(rdram) != 0)
      look.x() = btl_cam_blend(w, start.x(), aim.x + static_cast<float>(data::btl_cam_x_offset(rdram).get()));
    if (data::btl_cam_height_mode(rdram) != 0)
      look.y() = btl_cam_blend(w, start.y(), aim.y);
    look.z() = btl_cam_blend(w, start.z(), aim.z);
  } else {
    btl_cam_blend_look_at(rdram, w, aim);
  }
  btl_cam_blend_boom_length(rdram, w, framed_boom_length(rdram, mode, *m, look, before, aim));
  btl_cam_blend_angles(rdram, w);
  return btl_cam_count_down(rdram);
}

}  // namespace

int32_t btl_cam_mode_pair(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return frame_actors(rdram, Framing::Pair, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80248DE4, btl_cam_mode_pair)

int32_t btl_cam_mode_pair_alt(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return frame_actors(rdram, Framing::PairAlt, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80249804, btl_cam_mode_pair_alt)

int32_t btl_cam_mode_part_pair(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return frame_actors(rdram, Framing::PartPair, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024A214, btl_cam_mode_part_pair)

int32_t btl_cam_mode_focus(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return frame_actors(rdram, Framing::Focus, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024A990, btl_cam_mode_focus)

int32_t btl_cam_mode_goal(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return frame_actors(rdram, Framing::Goal, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024AFE4, btl_cam_mode_goal)

}  // namespace game
