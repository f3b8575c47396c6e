/*
 * Lets scripts read, write and blend the settings record a camera carries of its own, next to the
 * settings that zones supply. Shared helpers turn script arguments into words of that record, and
 * a downward probe can fill it from the zone under a point. The record takes over through
 * use_own_settings, with force_settings_change raised beside it; the blend natives fill the record
 * first and raise both afterwards. Natives that wait return kScriptBlocked and test the blend
 * weight again on later calls. A camera that does not resolve ends the native at once with nothing
 * written.
 */
#include "script_api/camera_settings.h"

#include "calls/effects_maps.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "script_words.h"

namespace game {

namespace {

// The ray starts 10 units above the given height, so a point lying exactly on a zone surface still
// has that surface below it: y = 50 casts from 60.
constexpr float kProbeLift = 10.0f, kProbeLength = 32767.0f;

// The settings words by index (0 kind and 10 flag word are integers, the rest floats).
guest::Field<float> settings_float(CameraRecord camera, int32_t word) {
  // Words are four bytes wide, so word 9 lies at byte 36. The result is a view on guest memory,
  // and assigning to it writes the record. Pass 1 to 9 here, as words 0 and 10 hold integers.
  return {camera.rdram(), camera.own_settings().address() + 4 * static_cast<guest::addr_t>(word)};
}

// The 44 bytes of a settings record, word by word.
void copy_settings(guest::Rdram rdram, CameraRecord camera, guest::addr_t source) {
  // Offsets run 0, 4, ... 40, eleven words. The raw bits are moved, so integer and float words
  // arrive unchanged without knowing which is which.
  for (uint32_t i = 0; i < CameraZoneSettings::kSize; i += 4)
    guest::store<uint32_t>(rdram, camera.own_settings().address() + i, guest::load<uint32_t>(rdram, source + i));
}

// Copies the settings of the zone straight below (x, y, z) into the camera's own; a miss
// keeps them.
void probe_zone_settings(guest::Rdram rdram, CameraRecord camera, float x, float y, float z) {
  // The raycast reports through guest addresses, so its outputs need guest memory instead of host
  // locals, and the frame has to outlive the call.
  guest::Frame frame(rdram);
  const Vec3f hit = frame.alloc<Vec3f>(), normal = frame.alloc<Vec3f>();
  // The length also travels by address, so it must be stored before the cast.
  const guest::addr_t length = frame.bytes(4);
  guest::store<float>(rdram, length, kProbeLength);
  // The direction is (0, -1, 0), straight down. The hit point and normal are required outputs that
  // go unread here; the zone index alone matters.
  const int32_t zone =
      call::raycast_zones(rdram, x, y + kProbeLift, z, 0.0f, -1.0f, 0.0f, hit.x().address(), hit.y().address(),
                          hit.z().address(), length, normal.x().address(), normal.y().address(), normal.z().address());
  // Index 0 is a valid zone, so a miss is a negative result and not a zero one.
  if (zone < 0)
    return;
  // The entry's box word serves as the address of the zone's settings record. Because the words
  // are copied, later edits to the camera's record leave the zone's untouched.
  copy_settings(rdram, camera, zone_set(rdram).entry(zone).box());
}

// The camera follows its own settings from now, with a blend at `rate`.
void begin_override_blend(CameraRecord camera, float rate) {
  // Callers put the settings and the focus point in place before coming here, since these writes
  // are what switch the camera over to them.
  camera.next_blend_speed() = rate;
  camera.force_settings_change() = 1;
  camera.use_own_settings() = 1;
  // Clears a start value that SetCameraSettingsOverride may have left, so the blend begins at
  // zero.
  camera.ease_start() = 0.0f;
}

// (camera, floats...) into the settings words listed.
template <int N>
int32_t set_settings_floats(guest::Rdram rdram, ScriptInstance script, const int32_t (&words)[N]) {
  // N comes from the word list: {2, 9} reads two floats after the camera, the first for word 2 and
  // the second for word 9.
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  // The floats are gathered before the camera is tested, so the arguments are read in the same way
  // whether or not it resolves.
  float v[N];
  for (float& value : v)
    value = args.next_float();
  if (camera)
    for (int i = 0; i < N; ++i)
      settings_float(camera, words[i]) = v[i];
  return kScriptDoneGoOn;
}

// Counterpart of set_settings_floats: the arguments after the camera are script variables, filled
// in the order of the word list. Without a camera they keep their old values.
template <int N>
int32_t fetch_settings_floats(guest::Rdram rdram, ScriptInstance script, const int32_t (&words)[N]) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  if (camera)
    for (int i = 0; i < N; ++i)
      args.next_var().set_float(settings_float(camera, words[i]));
  return kScriptDoneGoOn;
}

// A weight of 1 is a complete blend; the comparison also accepts a value that has stepped past it.
bool blend_done(CameraRecord camera) { return camera.blend_weight() >= 1.0f; }

// The two blends to a point: (camera, rate, ...) with the focus point and the probe's
// origin, then values 1, 2 and 9 over the zone's. Every call resolves all arguments.
struct BlendTarget {
  // Tests false when the script's camera did not resolve, which run_point_blend checks before
  // touching anything.
  CameraRecord camera;
  float rate;
  // Where the downward probe looks for a zone. It equals the focus for BlendCameraToPoint and
  // differs from it by the x offset for BlendCameraToPlayer.
  float origin[3];
  float focus[3];
  // Go to settings words 1, 2 and 9, in that order.
  float values[3];
};

// Shared body of both point blends. The first call sets the blend up and blocks; later calls write
// nothing and just poll the weight, so changed arguments do not redirect a running blend.
int32_t run_point_blend(guest::Rdram rdram, const BlendTarget& t, bool isInitialCall) {
  if (!t.camera)
    return kScriptDoneGoOn;
  if (!isInitialCall)
    return blend_done(t.camera) ? kScriptDoneGoOn : kScriptBlocked;
  // The probe has to come first: it may replace the whole record, which would wipe out words 1, 2
  // and 9 if they were written earlier. On a miss those three values land on the settings already
  // there.
  probe_zone_settings(rdram, t.camera, t.origin[0], t.origin[1], t.origin[2]);
  t.camera.next_fixed_position().set(t.focus[0], t.focus[1], t.focus[2]);
  settings_float(t.camera, 1) = t.values[0];
  settings_float(t.camera, 2) = t.values[1];
  settings_float(t.camera, 9) = t.values[2];
  begin_override_blend(t.camera, t.rate);
  // Blocks without looking at the weight, which at this point may still belong to an earlier
  // blend.
  return kScriptBlocked;
}

}  // namespace

int32_t CopyCameraSettings(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  // Guest address of a 44-byte settings record. It is copied during this call, so later changes to
  // the source do not reach the camera.
  const guest::addr_t source = args.next_address();
  if (camera)
    copy_settings(rdram, camera, source);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB9F8, CopyCameraSettings)

int32_t SetCameraSettingsKind(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const int32_t kind = args.next_int();
  const int32_t flags = args.next_int();
  if (camera) {
    // Words 0 and 10 are integers, so they are written through their own fields and not through
    // settings_float.
    camera.own_settings().type() = kind;
    camera.own_settings().constraint() = flags;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBAB4, SetCameraSettingsKind)

int32_t SetCameraSettingsValue1(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_settings_floats(rdram, script, {1});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBBE4, SetCameraSettingsValue1)

int32_t SetCameraSettingsValues2And9(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_settings_floats(rdram, script, {2, 9});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBB48, SetCameraSettingsValues2And9)

int32_t SetCameraSettingsPointAXZ(guest::Rdram rdram, ScriptInstance script, bool) {
  // Words 3 and 5 are the x and z of point A. Its height, word 4, is set together with point B's
  // by SetCameraSettingsPointHeights, so placing a whole point takes two natives.
  return set_settings_floats(rdram, script, {3, 5});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBC58, SetCameraSettingsPointAXZ)

int32_t SetCameraSettingsPointBXZ(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_settings_floats(rdram, script, {6, 8});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBCF4, SetCameraSettingsPointBXZ)

int32_t SetCameraSettingsPointHeights(guest::Rdram rdram, ScriptInstance script, bool) {
  // The first float is the height of point A (word 4), the second that of point B (word 7).
  return set_settings_floats(rdram, script, {4, 7});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBD90, SetCameraSettingsPointHeights)

int32_t FetchCameraSettingsKind(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  if (camera) {
    args.next_var().set_int(camera.own_settings().type());
    args.next_var().set_int(camera.own_settings().constraint());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBF64, FetchCameraSettingsKind)

int32_t FetchCameraSettingsValue1(guest::Rdram rdram, ScriptInstance script, bool) {
  return fetch_settings_floats(rdram, script, {1});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC084, FetchCameraSettingsValue1)

int32_t FetchCameraSettingsValues2And9(guest::Rdram rdram, ScriptInstance script, bool) {
  return fetch_settings_floats(rdram, script, {2, 9});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBFF4, FetchCameraSettingsValues2And9)

int32_t FetchCameraSettingsPointAXZ(guest::Rdram rdram, ScriptInstance script, bool) {
  return fetch_settings_floats(rdram, script, {3, 5});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC0F4, FetchCameraSettingsPointAXZ)

int32_t FetchCameraSettingsPointBXZ(guest::Rdram rdram, ScriptInstance script, bool) {
  return fetch_settings_floats(rdram, script, {6, 8});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC184, FetchCameraSettingsPointBXZ)

int32_t FetchCameraSettingsPointHeights(guest::Rdram rdram, ScriptInstance script, bool) {
  // Uses the setter's word order, so values fetched here can be passed straight back to
  // SetCameraSettingsPointHeights.
  return fetch_settings_floats(rdram, script, {4, 7});
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC214, FetchCameraSettingsPointHeights)

int32_t SetCameraFocusPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  if (camera) {
    // Raises the change flag but leaves use_own_settings and the blend rate as they are.
    camera.next_fixed_position().set(x, y, z);
    camera.force_settings_change() = 1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBE2C, SetCameraFocusPoint)

int32_t FetchCameraFocusPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  if (camera) {
    args.next_var().set_float(camera.next_fixed_position().x());
    args.next_var().set_float(camera.next_fixed_position().y());
    args.next_var().set_float(camera.next_fixed_position().z());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC2A4, FetchCameraFocusPoint)

int32_t SetCameraBlendRate(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  // Stored without raising force_settings_change, unlike the focus point and the override.
  const float rate = args.next_float();
  if (camera)
    camera.next_blend_speed() = rate;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CBEF0, SetCameraBlendRate)

int32_t SetCameraSettingsOverride(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  // Read even when the override is being switched off, because the flag comes after it in the
  // argument list.
  const float value = args.next_float();
  const bool active = args.next_bool();
  if (!camera)
    return kScriptDoneGoOn;
  camera.force_settings_change() = 1;
  camera.use_own_settings() = active ? 1 : 0;
  // Switching on starts the ease at the given value and keeps the current blend rate. Switching
  // off drops the value and sets the rate to 1.
  camera.ease_start() = active ? value : 0.0f;
  if (!active)
    camera.next_blend_speed() = 1.0f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB79C, SetCameraSettingsOverride)

int32_t AdoptZoneCameraSettingsAt(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  // Fills the camera's own record without switching to it; that takes SetCameraSettingsOverride or
  // one of the blends.
  if (camera)
    probe_zone_settings(rdram, camera, x, y, z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB860, AdoptZoneCameraSettingsAt)

// Waits at least one frame, then until the blend has reached the threshold.
int32_t AwaitCameraBlend(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const float threshold = args.next_float();
  if (!camera)
    return kScriptDoneGoOn;
  // The weight is not tested on the first call, as it may still show a blend that ended before
  // this wait began.
  if (isInitialCall)
    return kScriptBlocked;
  // With a threshold of 0.5, a weight of 0.3 blocks and 0.5 lets the script go on, so a script can
  // resume midway through a blend.
  return camera.blend_weight() >= threshold ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC354, AwaitCameraBlend)

int32_t BlendCameraToPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  // Braced initialisers are evaluated left to right, so the camera argument is read before the
  // rate. Ordinary call parentheses would not guarantee that order.
  BlendTarget t{next_script_camera(args, rdram), args.next_float(), {}, {}, {}};
  for (float& v : t.origin)
    v = args.next_float();
  for (int i = 0; i < 3; ++i)
    t.focus[i] = t.origin[i];
  for (float& v : t.values)
    v = args.next_float();
  return run_point_blend(rdram, t, isInitialCall);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC3EC, BlendCameraToPoint)

int32_t BlendCameraToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  BlendTarget t{next_script_camera(args, rdram), args.next_float(), {}, {}, {}};
  // Shifts the focus along x and leaves the probe alone: with the player at x = 100 and an offset
  // of 40, the zone is looked up at 100 and the focus is 140.
  const float offset = args.next_float();
  for (float& v : t.values)
    v = args.next_float();
  // The position is read on each call, but run_point_blend uses it on the first one alone, so the
  // focus does not follow a moving player.
  const PlayerRecord player = player_record(rdram);
  t.origin[0] = player.pos_x();
  t.origin[1] = player.pos_y();
  t.origin[2] = player.pos_z();
  t.focus[0] = t.origin[0] + offset;
  t.focus[1] = t.origin[1];
  t.focus[2] = t.origin[2];
  return run_point_blend(rdram, t, isInitialCall);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC660, BlendCameraToPlayer)

// Blends to the zone settings at the player on the camera's own record, then hands the
// camera back to the zones once the blend is done.
int32_t BlendCameraHomeToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const float rate = args.next_float();
  if (!camera)
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record(rdram);
  if (isInitialCall) {
    // Settings and focus point both come from where the player stands on the first call; later
    // calls just wait.
    probe_zone_settings(rdram, camera, player.pos_x(), player.pos_y(), player.pos_z());
    camera.next_fixed_position().set(player.pos_x(), player.pos_y(), player.pos_z());
    begin_override_blend(camera, rate);
    return kScriptBlocked;
  }
  if (!blend_done(camera))
    return kScriptBlocked;
  // The handover comes after the blend is complete. The change flag is raised again because the
  // source of the settings changes a second time, from the camera's own record back to the zones.
  camera.force_settings_change() = 1;
  camera.use_own_settings() = 0;
  // Drops the script's rate, matching the state SetCameraSettingsOverride leaves when it switches
  // off.
  camera.next_blend_speed() = 1.0f;
  camera.ease_start() = 0.0f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CC8C8, BlendCameraHomeToPlayer)

}  // namespace game
