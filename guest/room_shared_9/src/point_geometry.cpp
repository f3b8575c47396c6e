// Player, camera and point geometry, shared by the rooms that place things around the
// player and the camera.

#include "room_shared_9/point_geometry.h"

#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Computes points, distances and choices around the player and camera, and finishes in a single
// call each time. Two short setters write a camera or player field; the others leave whole numbers
// in the script's local words, cut toward 0. Several functions also take their input from local
// words and write over some of it, so a script must fill those words again before repeating the
// call. The floor probe borrows guest memory for the length of its call, and nothing else is kept.
constexpr float kAheadFrames = 5.0f;
constexpr float kSphereLift = 15.0f;
constexpr uint32_t kFloorMask = 0x10000;
constexpr float kFloorProbeLength = 2000.0f;
constexpr float kFloorLift = 55.0f;
constexpr float kAcrossDistance = 100.0f;

// Local word 0 := `first` for a heading in [0, 180), then `second` for one in [180, 360);
// any other heading leaves it.
int32_t select_by_heading(guest::Rdram rdram, ScriptInstance script, int32_t first, int32_t second) {
  const float heading = player_record(rdram).facing_heading();
  // The lower bound belongs to the range and the upper does not, so 180 gives the second value. At
  // 360 or below 0 neither applies, and a script that needs a known result should set the word
  // beforehand.
  if (heading >= 0.0f && heading < 180.0f)
    script.localWords(0) = first;
  if (heading >= 180.0f && heading < 360.0f)
    script.localWords(0) = second;
  return kScriptDoneGoOn;
}

float local_float(ScriptInstance script, int i) { return static_cast<float>(script.localWords(i).get()); }

}  // namespace

int32_t SetCameraFieldOfView(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The first argument picks the camera and the second is the angle. The index is used without a
  // range check, so the script must pass an existing camera.
  const int32_t camera = args.next_int();
  cameras(rdram, camera).fov_y() = args.next_float();
  return kScriptDoneGoOn;
}

int32_t SetPlayerSpriteRoll(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  player_record(rdram).flip_rotation() = static_cast<float>(args.next_int());
  return kScriptDoneGoOn;
}

int32_t GetPointAheadOfPlayer(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  const float heading = player.facing_heading();
  // The distance covered in five frames at the present speed. At speed 4 that is 20, and since
  // heading 0 points toward -z, a player at z 100 gets a point at z 80.
  const float reach = player.speed() * kAheadFrames;
  // Both results are whole numbers: x goes to local word 0 and z to word 1. Height plays no part.
  script.localWords(0) = guest::trunc_w(player.pos_x() + call::sine_degrees(rdram, heading) * reach);
  script.localWords(1) = guest::trunc_w(player.pos_z() + -call::cosine_degrees(rdram, heading) * reach);
  return kScriptDoneGoOn;
}

int32_t SelectByHeading425Or325(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return select_by_heading(rdram, script, 425, 325);
}

int32_t SelectByHeading165Or70(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return select_by_heading(rdram, script, 165, 70);
}

int32_t SelectByHeading150Or95(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return select_by_heading(rdram, script, 150, 95);
}

int32_t TestPlayerPastLine(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto x1 = static_cast<float>(args.next_int());
  const auto z1 = static_cast<float>(args.next_int());
  const auto x2 = static_cast<float>(args.next_int());
  const auto z2 = static_cast<float>(args.next_int());
  // The line is turned into z = slope * x + offset. Through (0, 0) and (100, 50) the slope is 0.5,
  // so at player x 40 the line is at z 20: a player at z 30 gets 1, one at z 10 gets 0, and one
  // exactly on the line gets 1.
  const float slope = (z2 - z1) / (x2 - x1);
  const float offset = z1 - x1 * slope;
  const PlayerRecord player = player_record(rdram);
  const float line_z = player.pos_x() * slope + offset;
  // An unordered comparison (a vertical line) counts as past it.
  script.localWords(0) = line_z > player.pos_z() ? 0 : 1;
  return kScriptDoneGoOn;
}

int32_t TestPointInSphere(guest::Rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float cx = args.next_float();
  const float cy = args.next_float();
  const float cz = args.next_float();
  const float r = args.next_float();
  // The point comes from local words 0 to 2 as x, y, z. The sphere's centre is raised by 15, so a
  // centre height of 20 is tested as 35.
  const float dy = local_float(script, 1) - (cy + kSphereLift);
  const float dx = local_float(script, 0) - cx;
  const float dz = local_float(script, 2) - cz;
  const float distance2 = dy * dy + dx * dx + dz * dz;
  // Squares are compared, which avoids a square root. A point exactly on the surface is outside:
  // with radius 10, offsets of 6 and 8 give 100 against 100 and so 0. The result replaces the
  // point's x in word 0.
  script.localWords(0) = r * r > distance2 ? 1 : 0;
  return kScriptDoneGoOn;
}

int32_t GetPlayerDistanceToLocalPoint(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  const float dx = local_float(script, 0) - player.pos_x();
  const float dy = local_float(script, 2) - player.pos_y();
  // The local point has just x in word 0 and y in word 2; its z is taken as 0. The player's own z
  // still counts toward the distance.
  const float dz = 0.0f - player.pos_z();
  // Word 4 is separate from the inputs, so the point stays usable. Differences of 30, 40 and 0
  // give 50.
  script.localWords(4) = guest::trunc_w(call::square_root_f(rdram, (dy * dy + dx * dx) + dz * dz));
  return kScriptDoneGoOn;
}

int32_t SnapLocalPointToFloor(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  guest::Frame frame(rdram);
  // One 16-byte block holds four floats in a row, x, y, z and the probe length, because the floor
  // test takes an address for each.
  const guest::addr_t x = frame.bytes(16), y = x + 4, z = x + 8, length = x + 12;
  guest::store<float>(rdram, x, local_float(script, 0));
  guest::store<float>(rdram, y, local_float(script, 2));
  guest::store<float>(rdram, z, 0.0f);
  guest::store<float>(rdram, length, kFloorProbeLength);
  // The local words change on a hit alone; otherwise the point stays where it was. The height is
  // stored 55 above the floor found, so a floor at 20 gives 75. The z of the result is not handed
  // back.
  if (call::test_floor_two_rays(rdram, kFloorMask, x, y, z, length) != 0) {
    script.localWords(0) = guest::trunc_w(guest::load<float>(rdram, x));
    script.localWords(2) = guest::trunc_w(guest::load<float>(rdram, y) + kFloorLift);
  }
  return kScriptDoneGoOn;
}

int32_t GetRoomEllipseOffsets(guest::Rdram rdram, const RoomEllipseCopy& copy, ScriptInstance script, bool) {
  const double d1 = guest::load<double>(rdram, copy.d1);
  const double d2 = guest::load<double>(rdram, copy.d2);
  // The angle in local word 3 is turned the other way and shifted by d1. The subtraction is done
  // in double and rounded to float afterwards, so changing the types can change the last digits.
  const auto angle = static_cast<float>(static_cast<double>(-local_float(script, 3)) - d1);
  // The offsets trace an ellipse with half-axes 3 and 5, its first axis shifted by d2. They are
  // cut to whole numbers, so just a few distinct values come out.
  script.localWords(5) = guest::trunc_w(3.0 * static_cast<double>(call::cosine_degrees(rdram, angle)) - d2);
  script.localWords(6) = guest::trunc_w(5.0 * static_cast<double>(call::sine_degrees(rdram, angle)));
  return kScriptDoneGoOn;
}

int32_t GetPointsAcrossCamera(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto x = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  const auto turn = static_cast<float>(args.next_int());
  // Writes one point 100 units from (x, z), as x and z in two local words starting at the given
  // one. With yaw and turn at 0, the 270 side lies toward -x and the 90 side toward +x, so the two
  // points face each other across the given one.
  const auto side = [&](float quarter, int word) {
    const float angle = cameras(rdram, 0).yaw() + quarter + turn;
    script.localWords(word) = guest::trunc_w(kAcrossDistance * call::sine_degrees(rdram, angle) + x);
    const float again = cameras(rdram, 0).yaw() + quarter + turn;
    script.localWords(word + 1) = guest::trunc_w(z - kAcrossDistance * call::cosine_degrees(rdram, again));
  };
  side(270.0f, 0);
  side(90.0f, 2);
  return kScriptDoneGoOn;
}

}  // namespace game
