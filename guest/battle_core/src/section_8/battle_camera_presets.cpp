// The battle camera's presets: each row picks a camera script and sets the goals and
// framing flags its mode reads, then the script is launched in place of the running one.

#include <cstdint>

#include "battle_core/battle_camera.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"

namespace game {

namespace {

constexpr int16_t kKeep = INT16_MIN;  // a value the preset leaves as it was
constexpr int8_t kRunningScript = 0;  // relaunch the script launched last
// These are target ids whose class bits alone pick the actor; the camera modes test them with
// 0x700.
constexpr int16_t kPlayerSubject = 0x000, kPartnerSubject = 0x100;

// Bits that a row may combine. The first three change a default which btl_cam_use_preset_impl sets
// before it reads the row.
enum PresetFlag : uint8_t {
  kFrameX = 0x01,
  kLinear = 0x02,
  kNoKeepInView = 0x04,
  // Once such a row is taken, further presets are ignored until the lock is cleared, as
  // btl_cam_mode_reset does.
  kLock = 0x08,
  kSkipIfCurrent = 0x10,     // ignored while it is the current preset
  kSkipIfViewCenter = 0x20,  // ignored while camera script 8 runs
  // Only with this bit is the row's point copied; otherwise its zeros are ignored and the stored
  // point stays.
  kPoint = 0x40,
};

// The script number and the values for its mode. Only the int16_t columns can hold kKeep; the
// height mode and x offset are written for each row that is taken, so a 0 there is a real value.
struct PresetRow {
  int8_t mode;
  int16_t subject, length, pitch, yaw, height, frames;
  // In the pair modes a value above 0 aims two thirds of the way from the other actor's height
  // point to the subject's: 20 and 50 give 20 + 15 + 5 = 40. With 0 it is the subject's own, and
  // negative values choose by mode and class.
  int8_t height_mode;
  uint8_t flags;
  // Added to the aim x in the focus mode, and there only if frame x is set, so a row with an
  // offset needs kFrameX too.
  int8_t x_offset;
  float px, py, pz;
};

// K keeps the stored value; P and Q name the player or the partner as the target actor.
constexpr int16_t K = kKeep, P = kPlayerSubject, Q = kPartnerSubject;
constexpr uint8_t FX = kFrameX, LIN = kLinear, NK = kNoKeepInView, PT = kPoint;

// mode, subject, length, pitch, yaw, height, frames, height mode, flags, x offset, point
constexpr PresetRow kPresets[kBattleCamPresets] = {
    {14, K, K, K, K, K, K, 0, 0, 0, 0, 0, 0},                     // 0
    {1, K, K, K, K, K, K, 0, 0, 0, 0, 0, 0},                      // 1
    {8, K, 500, K, K, K, 30, 0, kSkipIfCurrent, 0, 0, 0, 0},      // 2
    {9, K, 480, K, K, 0, 20, 0, kSkipIfCurrent, 0, 0, 0, 0},      // 3
    {10, K, 500, K, K, 0, 10, 0, kSkipIfCurrent, 0, 0, 0, 0},     // 4
    {2, K, 300, K, K, K, 20, 1, FX, 0, 0, 0, 0},                  // 5
    {4, K, 300, K, K, K, 20, 1, FX, 0, 0, 0, 0},                  // 6
    {6, K, 300, K, K, K, 20, 0, 0, 0, 0, 0, 0},                   // 7
    {5, K, 300, K, K, K, 20, 1, FX, 0, 0, 0, 0},                  // 8
    {8, K, 500, K, K, K, 120, 0, kSkipIfViewCenter, 0, 0, 0, 0},  // 9
    {2, K, 200, 8, 0, 15, 20, 1, FX, 0, 0, 0, 0},                 // 10
    {2, K, 300, 8, 0, 16, 20, 1, FX, 0, 0, 0, 0},                 // 11
    {2, K, 400, 8, 0, 30, 20, 1, FX, 0, 0, 0, 0},                 // 12
    {5, K, 200, 8, 0, 15, 20, 1, FX, 0, 0, 0, 0},                 // 13
    {5, K, 300, 8, 0, 16, 20, 1, FX, 0, 0, 0, 0},                 // 14
    {5, K, 400, 8, 0, 30, 20, 1, FX, 0, 0, 0, 0},                 // 15
    {6, K, 267, 8, 0, 23, 20, 0, 0, 0, 0, 0, 0},                  // 16
    {6, K, 300, 8, 0, 8, 20, 0, 0, 0, 0, 0, 0},                   // 17
    {6, K, 400, 8, 0, 0, 20, 0, 0, 0, 0, 0, 0},                   // 18
    {11, K, K, K, K, K, 20, 0, 0, 0, 0, 0, 0},                    // 19
    {12, K, K, K, K, 0, 20, 0, 0, 0, 0, 0, 0},                    // 20
    {13, K, K, K, K, 0, 20, 0, 0, 0, 0, 0, 0},                    // 21
    {11, P, 230, 8, 0, 0, 20, 0, 0, 0, 0, 0, 0},                  // 22
    {11, P, 255, 8, 0, 29, 20, 0, PT, 0, -95, 18, 10},            // 23
    {5, P, 250, 8, 0, 14, 20, 1, FX | NK | kLock, 0, 0, 0, 0},    // 24
    {11, P, 266, 8, 0, 40, 20, 0, PT, 0, -80, 0, 0},              // 25
    {3, P, 310, 8, 0, 16, 30, 1, FX | NK, 0, 0, 0, 0},            // 26
    {3, P, 320, 8, 0, 0, 5, 1, NK, 0, 0, 0, 0},                   // 27
    {3, P, 340, 8, 0, 0, 5, 1, NK, 0, 0, 0, 0},                   // 28
    {9, K, 500, K, K, 0, 50, 0, 0, 0, 0, 0, 0},                   // 29
    {5, P, 300, 8, 0, -32, 15, 1, FX, 20, 0, 0, 0},               // 30
    {5, P, 300, 8, 0, -32, 15, 1, FX, 20, 0, 0, 0},               // 31
    {7, K, 300, 8, 0, 10, 10, 0, PT, 0, -65, 30, 0},              // 32
    {5, P, 220, 8, 0, 24, 30, 1, FX | NK, 0, 0, 0, 0},            // 33
    {3, P, 280, 8, 0, -4, 30, 1, NK, 0, 0, 0, 0},                 // 34
    {3, P, 380, 8, 0, 0, 60, 1, LIN | NK, 0, 0, 0, 0},            // 35
    {3, P, 300, 8, 0, 0, 60, 1, LIN | NK, 0, 0, 0, 0},            // 36
    {3, P, 320, 8, 0, -4, 30, 1, NK, 0, 0, 0, 0},                 // 37
    {3, P, 320, 8, 0, -4, 30, 1, NK, 0, 0, 0, 0},                 // 38
    {3, P, 320, 8, 0, 0, 30, 1, NK, 0, 0, 0, 0},                  // 39
    {3, P, 360, 8, 0, -4, 20, 1, FX | NK, 0, 0, 0, 0},            // 40
    {kRunningScript, K, 200, K, K, K, 7, 0, NK, 0, 0, 0, 0},      // 41
    {kRunningScript, K, 200, K, K, K, 7, 0, NK, 0, 0, 0, 0},      // 42
    {3, P, 214, 8, 0, 16, 20, -2, FX | NK, 0, 0, 0, 0},           // 43
    {3, P, 300, 8, 0, 16, 8, 0, FX | NK, 0, 0, 0, 0},             // 44
    {7, P, 430, 8, 0, 16, 10, 0, PT, 0, 60, 40, 0},               // 45
    {7, P, 460, 8, 0, 27, 10, 0, PT, 0, 60, 40, 0},               // 46
    {3, Q, 310, 8, 0, 16, 30, 1, FX | NK, 0, 0, 0, 0},            // 47
    {3, Q, 250, 8, 0, 16, 120, 1, FX | LIN | NK, 0, 0, 0, 0},     // 48
    {5, Q, 300, 8, 0, 16, 120, 1, FX | LIN | NK, 0, 0, 0, 0},     // 49
    {3, Q, 320, 8, 0, 0, 5, 1, NK, 0, 0, 0, 0},                   // 50
    {9, K, 500, K, K, 0, 50, 0, 0, 0, 0, 0, 0},                   // 51
    {3, Q, 280, 8, 0, -4, 30, 1, NK, 0, 0, 0, 0},                 // 52
    {3, Q, 380, 8, 0, 0, 60, 1, LIN | NK, 0, 0, 0, 0},            // 53
    {5, Q, 220, 8, 0, 24, 30, 1, FX | NK, 0, 0, 0, 0},            // 54
    {7, K, 210, 8, 0, 10, 20, 0, PT, 0, -95, 22, 0},              // 55
    {3, Q, 320, 8, 0, -4, 30, 1, 0, 0, 0, 0, 0},                  // 56
    {3, Q, 320, 8, 0, 0, 30, 1, 0, 0, 0, 0, 0},                   // 57
    {7, K, 400, 8, 0, 10, 30, 0, PT, 0, 25, 60, 0},               // 58
    {5, Q, 200, 8, 0, 11, 60, 1, FX | LIN | NK, 0, 0, 0, 0},      // 59
    {5, Q, 300, 8, 0, 16, 8, 0, 0, 0, 0, 0, 0},                   // 60
    {5, Q, 300, 8, 0, -32, 15, 1, FX, 20, 0, 0, 0},               // 61
    {5, Q, 300, 8, 0, -32, 15, 1, FX, 20, 0, 0, 0},               // 62
    {2, K, 400, 8, 0, 27, 20, 1, FX, 0, 0, 0, 0},                 // 63
    {2, K, 358, 8, 0, 16, 10, 1, 0, 0, 0, 0, 0},                  // 64
    {8, K, 500, K, K, K, 50, 0, 0, 0, 0, 0, 0},                   // 65
    {2, K, 267, 8, 0, 16, 20, 1, 0, 0, 0, 0, 0},                  // 66
    {2, K, 214, 8, 0, 16, 20, 1, FX, 0, 0, 0, 0},                 // 67
    {2, K, 300, 8, 0, 16, 4, 1, FX, 0, 0, 0, 0},                  // 68
    {11, K, 300, 8, 0, 45, 20, 0, NK | PT, 0, -50, 0, 0},         // 69
    {11, K, 390, 8, 0, 45, 10, 0, NK | PT, 0, -70, 0, 0},         // 70
    {11, K, 500, 8, 0, 45, 40, 0, NK | PT, 0, 0, 0, 0},           // 71
    {11, K, 300, 8, 0, 45, 20, 0, NK | PT, 0, -50, 0, 0},         // 72
    {7, K, 166, 8, 0, 17, 1, 0, PT, 0, -75, 150, 0},              // 73
};

// Lets a row change some goals and inherit the rest. Row 41, for example, sets a length of 200 and
// 7 frames and leaves target, pitch, yaw and height alone.
void store_unless_kept(guest::Field<int16_t> field, int16_t value) {
  if (value != kKeep)
    field = value;
}

}  // namespace

// Takes a preset in a fixed order: refuse, set defaults, test for a skip, store the row, then swap
// scripts. The goals are stored before the launch, so the new script's mode finds them on its
// first call.
void btl_cam_use_preset_impl(guest::Rdram rdram, int32_t preset) {
  if (data::btl_cam_locked(rdram) != 0)
    return;
  // Numbers outside the table would launch a script from address 0; they are ignored.
  if (preset < 0 || preset >= kBattleCamPresets)
    return;
  // The defaults are written before the skip tests, so they also apply to the running mode when
  // one of those tests returns.
  data::btl_cam_keep_in_view(rdram) = 1;
  data::btl_cam_height_mode(rdram) = 0;
  data::btl_cam_frame_x(rdram) = 0;
  data::btl_cam_linear(rdram) = 0;
  data::btl_cam_x_offset(rdram) = 0;

  const PresetRow& row = kPresets[preset];
  // Asking for preset 2 again while it is current returns here, so the time is not set back to 30
  // and the move in progress carries on.
  if ((row.flags & kSkipIfCurrent) != 0 && data::btl_cam_preset(rdram) == preset)
    return;
  // Compares the script and not the preset number, so row 9 is ignored after any row with mode 8,
  // such as 2 or 65.
  if ((row.flags & kSkipIfViewCenter) != 0 && data::btl_cam_script_source(rdram) == battle_cam_script(8))
    return;

  // Mode 0 is not a script number: it takes the source stored by the last launch, so rows 41 and
  // 42 restart the same script with a new length and time.
  const guest::addr_t script =
      row.mode == kRunningScript ? data::btl_cam_script_source(rdram).get() : battle_cam_script(row.mode);
  store_unless_kept(data::btl_cam_target_actor(rdram), row.subject);
  store_unless_kept(data::btl_cam_goal_boom_length(rdram), row.length);
  store_unless_kept(data::btl_cam_goal_boom_pitch(rdram), row.pitch);
  store_unless_kept(data::btl_cam_goal_boom_yaw(rdram), row.yaw);
  store_unless_kept(data::btl_cam_goal_look_height(rdram), row.height);
  // The time becomes the move's total when the mode captures its start on the first call. Rows
  // that keep it inherit whatever is left of the last countdown.
  store_unless_kept(data::btl_cam_move_time(rdram), row.frames);
  data::btl_cam_height_mode(rdram) = row.height_mode;
  data::btl_cam_x_offset(rdram) = row.x_offset;
  // The flags only switch away from the defaults set above; a row without them needs no further
  // store.
  if ((row.flags & kFrameX) != 0)
    data::btl_cam_frame_x(rdram) = 1;
  if ((row.flags & kLinear) != 0)
    data::btl_cam_linear(rdram) = 1;
  if ((row.flags & kNoKeepInView) != 0)
    data::btl_cam_keep_in_view(rdram) = 0;
  if ((row.flags & kPoint) != 0)
    btl_cam_point(rdram).set(row.px, row.py, row.pz);
  // The lock is tested only on entry, so the row that sets it is still launched in full.
  if ((row.flags & kLock) != 0)
    data::btl_cam_locked(rdram) = 1;

  // Stored only once the row is taken, so a skipped request does not change which preset counts as
  // current.
  data::btl_cam_preset(rdram) = preset;
  const BattleRecord battle = battle_record(rdram);
  // The old script goes before the new one starts, or both would write the camera each frame. A
  // stored 0 means there is none to stop.
  if (battle.camera_script() != 0)
    call::stop_scripts_with_id(rdram, battle.camera_script_id());
  // Kept for the next call, where both the view centre test and the relaunch rows read it.
  data::btl_cam_script_source(rdram) = script;
  const ScriptInstance instance = call::launch_script(rdram, script, kBattleCamScriptPriority, kBattleCamScriptFlags);
  battle.camera_script() = instance.address();
  // The id is kept beside the address because the next preset stops this script by its id.
  battle.camera_script_id() = instance.scriptId();
  // The flag may still be 1 from the last move; left so, it would report the new move as finished
  // before it has run its time.
  data::btl_cam_move_done(rdram) = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8024CF34, btl_cam_use_preset_impl)

}  // namespace game
