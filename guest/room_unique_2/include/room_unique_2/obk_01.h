#pragma once

// Room obk_01's own code: a chandelier of four map models that the player hangs on. It
// swings as a pendulum, is lowered by 220 units while it swings, calms to rest at the
// bottom and is raised again on a reset; the room's scripts steer it through a two-word
// link and let the player go with one of two release functions. Beside it: the camera's
// field of view, the A button, and an NPC that keeps crossing the room.

#include "data/room_unique_2.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kObk01Section, 553);

// The chandelier's models 1 to 4.
GUEST_DATA(kObk01Section, 0x80241C58, obk_01_chandelier_models, guest::GlobalArray<int32_t, 4>)

// The scripts' block: the chandelier's record, and their command (0 idle; any other but
// 2 starts a ride from idle; 2 asks for a reset, turned into 3 at once and 0 when done).
struct ChandelierLink : guest::Record<ChandelierLink, 0x08> {
  using Record::Record;
  GUEST_FIELD(uint32_t, record, 0x00);
  GUEST_FIELD(int32_t, command, 0x04);
};

// From the game heap on the first call, never freed.
struct ChandelierRecord : guest::Record<ChandelierRecord, 0x6C> {
  using Record::Record;
  static constexpr uint32_t kSwinging = 0x1, kCarrying = 0x2, kLowered = 0x4;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(int32_t, countdown, 0x04);
  GUEST_FIELD(uint32_t, link, 0x08);
  GUEST_FIELD(float, phase, 0x0C);      // degrees
  GUEST_FIELD(float, drop, 0x10);       // 0 at the top, -220 at the bottom
  GUEST_FIELD(float, angle, 0x14);      // degrees; also last frame's for the crossing test
  GUEST_FIELD(float, amplitude, 0x18);  // degrees
  GUEST_SUBRECORD(FloatMatrix, base, 0x1C);  // model 1's matrix on the first call
  GUEST_ARRAY(uint32_t, models, 0x5C, 4);
};

// The chandelier's states (the calling script's word +0x70).
enum ChandelierState : uint32_t {
  kChandelierIdle = 0,
  kChandelierHang = 1,
  kChandelierLower = 2,
  kChandelierCalm = 3,
  kChandelierRest = 4,
  kChandelierWait = 10,
  kChandelierRaise = 11,
};

// (field of view): camera 0's. Returns 2.
int32_t obk_01_SetCameraFieldOfView(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 6 := 1 when A went down on this frame, else 0. Returns 2.
int32_t obk_01_GetButtonAPressed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (link): one frame of the chandelier. Returns 0 on every frame.
int32_t obk_01_UpdateChandelier(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (link): on the frame A goes down, local variable 0 := 1 when the chandelier was at rest
// at the bottom, the player is let go, 2. Until then 0.
int32_t obk_01_ReleaseOnButtonA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (link): once the chandelier is lowered the player is let go, 2. Until then 0.
int32_t obk_01_ReleaseWhenLowered(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The owner NPC placed at a random height, depth and speed on one side of the room, then
// flown across it, and placed again once it is out. Returns 0 on every frame.
int32_t obk_01_UpdateCrossingNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
