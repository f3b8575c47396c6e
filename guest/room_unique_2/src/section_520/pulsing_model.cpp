// Room x520's pulsing model and the room display list fitted to it.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_unique_2/x520_pulsing_model.h"

namespace game {

namespace x520_pulse {

// Draws a model at the player's x and z with a scale that pulses, then draws a room display list
// under the same matrix. A counter in guest memory drives the pulse, so its speed follows the
// number of draws and not elapsed time. The matrix takes one slot of the display list pool, and
// the slot count is raised once per draw.
constexpr int32_t kModel = 1;
constexpr float kDrawsPerRadian = 50.0f;
constexpr uint32_t kRenderMode = 0x00552078;
constexpr guest::addr_t kNoVertexBase = 0;

}  // namespace x520_pulse

void x520_draw_pulsing_model(guest::Rdram rdram) {
  using namespace x520_pulse;
  const int32_t draws = data::x520_pulse_draws(rdram) + 1;
  data::x520_pulse_draws(rdram) = draws;
  // One radian takes 50 draws, so a full sine cycle takes about 314.
  const float u = static_cast<float>(draws) / kDrawsPerRadian;

  guest::Frame frame(rdram);
  const auto place = frame.alloc<FloatMatrix>();
  const auto scale = frame.alloc<FloatMatrix>();
  const auto m = frame.alloc<FloatMatrix>();
  const PlayerRecord player = player_record(rdram);
  call::mtx_f_translate(rdram, place, player.pos_x(), 0.0f, player.pos_z());
  const float s = call::sine_radians(rdram, u), c = call::cosine_radians(rdram, u);
  // The width swings between 0 and 1, while the height is the squared cosine plus the rise and so
  // repeats twice as often. At u = 0 they are 0.5 and 1 + rise; a quarter cycle later, 1 and the
  // rise alone.
  const float sxz = static_cast<float>(static_cast<double>(0.5f * s) + 0.5);
  const float sy = static_cast<float>(static_cast<double>(c * c) + data::x520_pulse_rise(rdram));
  call::mtx_f_scale(rdram, scale, sxz, sy, sxz);
  call::mtx_f_multiply(rdram, scale, place, m);

  // The display list refers to this matrix by address after the function has returned, so it goes
  // in the pool and not in the frame. Each slot is 64 bytes, the size of a fixed-point matrix.
  const guest::addr_t slot = data::display_list_pool(rdram) + kPoolMatrixSlots + 64u * data::matrix_slot_count(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  call::model_project_tex_coords(rdram, kModel, data::kX520PulsingList, m.address(), kNoVertexBase);

  const gbi::Command modes[] = {gbi::pipe_sync(), gbi::set_cycle_type(gbi::CycleType::OneCycle),
                                gbi::set_render_mode(kRenderMode)};
  gfx_append(rdram, modes);
  call::model_draw_into(rdram, data::display_list_head.address, kModel);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, slot));
  // Claims the slot just used; without this the next matrix placed by the count would overwrite
  // it.
  data::matrix_slot_count(rdram) = static_cast<uint16_t>(data::matrix_slot_count(rdram) + 1);
  // The pop comes after the list so that the list still runs under the slot's matrix.
  const gbi::Command list[] = {gbi::call_list(data::kX520PulsingList), gbi::pop_matrix(1)};
  gfx_append(rdram, list);
}
GUEST_FUNCTION(kX520Section, 0x8024013C, x520_draw_pulsing_model)

}  // namespace game
