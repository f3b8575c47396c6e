#pragma once

// Effect 0x35: streaks or spinning shafts around a point, kept until the owner, handed
// the instance through a word, sets the end request; the instance then ends on the
// eleventh update after the one that took it.
//   Kinds 0 and 1 (the ring): eight streaks shooting out from the centre, each turned by
//   three angles from the library's table, fading in over 10 frames and out over the
//   last 5 of its own life (33 to 50 frames), its distance growing, then started again in
//   a new direction; tinted (255, 255, 181).
//   Any other kind (the table; 16 shafts, 8 for a negative kind): shafts set up from the
//   overlay's part table, spinning by their speeds while two texture tiles scroll through
//   them, fading in and out over 5 frames and with the instance's last 10; sized by their
//   alpha and tinted (255, 255, 240). Kind 3 turns them 45 degrees further than kind 2.
// A negative kind gets the table's shafts and the ring's drawing.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kStreaksAndShaftsSection, 74);

inline constexpr int32_t kStreaksAndShaftsEffectId = 0x35;
inline constexpr int32_t kStreaksAndShaftsKinds = 4;
inline constexpr int32_t kStreaksAndShaftsTableRows = 16, kStreaksAndShaftsRowWords = 5;
inline constexpr int32_t kStreaksAndShaftsHeld = 11;  // the instance's life counts down below this

// Part 0 holds the instance, parts 1 on the streaks or shafts; the block is not cleared
// and each kind writes only what it uses.
struct Effect35Data : guest::Record<Effect35Data, 148> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // part 0
  GUEST_FIELD(float, x, 0x10);       // part 0: the centre
  GUEST_FIELD(float, y, 0x14);
  GUEST_FIELD(float, z, 0x18);
  GUEST_FIELD(float, size, 0x1C);       // part 0: the fifth argument, not read
  GUEST_FIELD(float, size_copy, 0x20);  // part 0: again
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(int32_t, life, 0x28);   // part 0: 100 until the end request sets 10
  GUEST_FIELD(int32_t, age, 0x2C);    // part 0: the instance's; others: frames since the restart
  GUEST_FIELD(float, tile0_s, 0x34);  // shafts: texels, wrapped into 0..256
  GUEST_FIELD(float, tile0_t, 0x38);
  GUEST_FIELD(float, tile1_s, 0x3C);
  GUEST_FIELD(float, tile1_t, 0x40);
  GUEST_FIELD(float, tile0_s_speed, 0x48);
  GUEST_FIELD(float, tile0_t_speed, 0x4C);
  GUEST_FIELD(float, tile1_s_speed, 0x50);
  GUEST_FIELD(float, tile1_t_speed, 0x54);
  GUEST_FIELD(float, distance, 0x58);  // from the centre along the turned x axis (shafts: 0)
  GUEST_FIELD(float, angle_x, 0x5C);   // degrees
  GUEST_FIELD(float, angle_y, 0x60);
  GUEST_FIELD(float, angle_z, 0x64);
  GUEST_FIELD(float, start_distance, 0x68);  // streaks, from here to the restart life
  GUEST_FIELD(float, restart_growth, 0x6C);
  GUEST_FIELD(float, base_angle_x, 0x70);  // the angles drawn at the last restart
  GUEST_FIELD(float, base_angle_y, 0x74);
  GUEST_FIELD(float, base_angle_z, 0x78);
  GUEST_FIELD(int32_t, restart_life, 0x7C);
  GUEST_FIELD(float, angle_x_speed, 0x80);  // shafts: degrees a frame
  GUEST_FIELD(float, angle_y_speed, 0x84);
  GUEST_FIELD(float, angle_z_speed, 0x88);
  GUEST_FIELD(float, growth, 0x8C);         // streaks: the distance's growth a frame
  GUEST_FIELD(int32_t, start_delay, 0x90);  // shafts: 0 from every restart
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kStreaksAndShaftsSection, 0xE006ADF0, streaks_and_shafts_part_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kStreaksAndShaftsSection, 0xE006AE00, streaks_and_shafts_setup_lists, guest::GlobalArray<uint32_t, 4>)
// Five words a shaft: its three angles and two speeds' factors.
GUEST_DATA(kStreaksAndShaftsSection, 0xE006AE10, streaks_and_shafts_table, guest::GlobalArray<int32_t, 80>)
GUEST_DATA(kStreaksAndShaftsSection, 0xE006AF50, streaks_and_shafts_spin,
           guest::Global<double>)  // the z speed's factor
GUEST_DATA(kStreaksAndShaftsSection, 0xE006AF58, streaks_and_shafts_height_a,
           guest::Global<double>)  // y scale, shafts 4, 8, ...
GUEST_DATA(kStreaksAndShaftsSection, 0xE006AF60, streaks_and_shafts_height_c,
           guest::Global<double>)  // y scale, shafts 2, 6, ...

// (a streak, n): the streak started again, its angles from the table draws 3n to 3n + 2
void effect_35_reset_ring_part(guest::Rdram rdram, Effect35Data part, int32_t n);
// (a shaft, its index i from 1): set up from the part table's row i - 1
void effect_35_reset_table_part(guest::Rdram rdram, Effect35Data part, int32_t i);
// (kind, x, y, z, a float it keeps, the word that receives the instance)
void effect_35_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size,
                    guest::addr_t instance_word);
void effect_35_init(guest::Rdram rdram, EffectObject effect);
void effect_35_scroll_textures(guest::Rdram rdram, Effect35Data part);
void effect_35_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_35_render(guest::Rdram rdram, EffectObject effect);
void effect_35_set_tile_sizes(guest::Rdram rdram, Effect35Data part);
void effect_35_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
