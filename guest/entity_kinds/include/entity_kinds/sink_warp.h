#pragma once

// The sink warp: an opening in the ground that belongs to one of the map's entrances.
// It stands lowered until its save flag is set and then rises; the player who stands on
// it and pushes the stick into its range is walked to the entrance, turned toward the
// camera and sunk in, and the warp's script starts.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

struct SinkWarpData : guest::Record<SinkWarpData, 0x1C> {
  using Record::Record;
  GUEST_FIELD(int32_t, counter, 0x04);    // rise, exit-wait, walk and sink frames
  GUEST_FIELD(int32_t, raised, 0x08);     // 1: the flag was set at creation
  GUEST_FIELD(int32_t, entrance, 0x0C);   // creation argument 0
  GUEST_FIELD(uint32_t, script, 0x10);    // creation argument 1
  GUEST_FIELD(int32_t, save_flag, 0x14);  // creation argument 2
  GUEST_FIELD(float, base_height, 0x18);  // y at creation
};

// The rise step of each of the 16 rising calls (cartridge data).
GUEST_DATA(guest::kSection5, 0x802EB380, sink_warp_rise_step, guest::Global<double>)

inline constexpr float kSinkWarpRaisedDepth = 15.0f, kSinkWarpLoweredDepth = 52.0f;
inline constexpr int32_t kSinkWarpRiseFrames = 16, kSinkWarpSinkFrames = 25;
inline constexpr float kSinkWarpStickRange = 60.0f;  // stick angles below this enter
inline constexpr uint32_t kSinkWarpRimList = 0x0A000680;
inline constexpr uint32_t kSinkWarpImgfx = 0x10002;
inline constexpr int32_t kSinkWarpSound = 0x163;
inline constexpr uint8_t kPlayerDrawSinking = 13;

void entity_SinkWarp_init(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_watch_flag(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_rise(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_wait_exit(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_check_enter(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_walk_to_entrance(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_count_down(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_begin_sink(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_sink(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_start_script(guest::Rdram rdram, Entity warp);
void entity_SinkWarp_setup_gfx(guest::Rdram rdram, int32_t slot);

}  // namespace game
