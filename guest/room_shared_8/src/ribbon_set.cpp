// The ribbon set: its script functions and its render task.

#include "room_shared_8/ribbon_set.h"

#include <array>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "data/room_shared_8.h"
#include "data/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// The buffers the ribbon rooms load their data into, after the one the background image
// is unpacked into.
GUEST_DATA(guest::kNoSection, 0x80204000, ribbon_data_buffer_1, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80207000, ribbon_data_buffer_2, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8020A000, ribbon_data_buffer_3, guest::addr_t)

namespace ribbon_set {

// Indexed by the slot argument of LoadRibbonData; slot 0 reuses the background image's buffer.
constexpr std::array<guest::addr_t, kRibbons> kDataBuffers = {data::kBackgroundImage, data::ribbon_data_buffer_1,
                                                              data::ribbon_data_buffer_2, data::ribbon_data_buffer_3};
constexpr std::array<int32_t, kRibbons> kControlCounts = {9, 7, 7, 5};
constexpr std::array<float, kRibbons> kHalfWidths = {10.0f, 8.0f, 8.0f, 8.0f};
// All the records sit back to back in one allocation.
constexpr uint32_t kSetBytes = kRibbons * RibbonRecord::kSize;
constexpr uint32_t kRangeEntry = 12;
constexpr float kHalfTurn = 180.0f, kFullTurn = 360.0f, kEndTurn = 90.0f;
constexpr double kHalf = 0.5;
constexpr int32_t kTexStep = 320, kTexAcross = 1024;
constexpr int32_t kRedStep = 50, kGreenStep = 120, kBlueStep = 30;
constexpr uint32_t kVertexBytes = 16;

int32_t set_variable() { return ScriptArgWord::variable(VarSpace::ContextWords, 0).word; }

// The set's address is kept in a context variable, resolved here with a script instance at address
// 0. That lets the render task find the records although it has no script of its own.
RibbonRecord ribbon(guest::Rdram rdram, int32_t r) {
  const auto block = static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), set_variable()));
  return RibbonRecord(rdram, block + RibbonRecord::kSize * static_cast<guest::addr_t>(r));
}

// The point index is checked against the record's capacity, not its control count, because the
// count is only written when drawing starts.
bool in_set(int32_t r, int32_t j) { return r >= 0 && r < kRibbons && j >= 0 && j < RibbonRecord::kControls; }

// The control angles once for the draw: each the mean of itself and the next, the shorter
// way round, plus the room's offset; the last a quarter turn on.
void turn_angles(RibbonRecord r, double offset) {
  const int32_t count = r.control_count();
  // Going upward matters: each angle is overwritten only after its predecessor has used it, so
  // each mean is taken from unturned values.
  for (int32_t j = 0; j < count; ++j) {
    if (j == count - 1) {
      r.control_angle(j) = r.control_angle(j) + kEndTurn;
      continue;
    }
    // For 350 and 10 the difference is -340, so 10 becomes 370 and the mean is 360 rather than
    // 180. The result is not wrapped back into one turn.
    float a = r.control_angle(j), b = r.control_angle(j + 1);
    if (b - a > kHalfTurn)
      a = a + kFullTurn;
    else if (b - a < -kHalfTurn)
      b = b + kFullTurn;
    r.control_angle(j) = static_cast<float>(static_cast<double>(a + b) * kHalf + offset);
  }
}

// The angle at sample i of n over m control angles.
float sample_angle(RibbonRecord r, int32_t i, int32_t m, int32_t n) {
  // With 5 control angles and 10 samples, sample 3 falls at 1.5, halfway between angles 1 and 2.
  const float t = static_cast<float>(i) * static_cast<float>(m) / static_cast<float>(n);
  const int32_t k = guest::trunc_w(t);
  const float f = t - static_cast<float>(k);
  // Past the last control angle there is nothing to blend with, so the final angle is held.
  if (k + 1 >= m)
    return r.control_angle(m - 1);
  const float a = r.control_angle(k);
  float b = r.control_angle(k + 1);
  // Blending also takes the shorter way round: from 350 to 10 it runs up to 370.
  if (b - a > kHalfTurn)
    b = b - kFullTurn;
  if (b - a < -kHalfTurn)
    b = b + kFullTurn;
  return a + (b - a) * f;
}

void write_vertex(ListVertex v, float x, float y, float z, int32_t i, int32_t t) {
  v.x() = static_cast<int16_t>(guest::trunc_w(x));
  v.y() = static_cast<int16_t>(guest::trunc_w(y));
  v.z() = static_cast<int16_t>(guest::trunc_w(z));
  v.s() = static_cast<int16_t>(kTexStep * i);
  v.t() = static_cast<int16_t>(t);
  // Colours keep only the low byte and so cycle along the ribbon: green at sample 3 is 360, stored
  // as 104.
  v.colour(0) = static_cast<uint8_t>(kRedStep * i);
  v.colour(1) = static_cast<uint8_t>(kGreenStep * i);
  v.colour(2) = static_cast<uint8_t>(kBlueStep * i);
}

void draw_ribbon(guest::Rdram rdram, RibbonRecord r) {
  const int32_t n = r.sample_count(), m = r.control_count();
  const float w = r.half_width();
  const guest::addr_t head = data::display_list_head(rdram);
  const guest::addr_t vertices = head + 8;
  // The vertices are placed inside the display list itself, behind an 8-byte branch command. Each
  // sample takes two 16-byte vertices, so 10 samples put the next command 328 bytes after the
  // head.
  const guest::addr_t after = vertices + 2 * kVertexBytes * static_cast<guest::addr_t>(n < 0 ? 0 : n);
  gfx_store(rdram, head, gbi::branch_list(after));
  // The head must move past the vertices before anything is appended, or the drawing commands
  // would overwrite them.
  data::display_list_head(rdram) = after;
  for (int32_t i = 0; i < n; ++i) {
    const float theta = sample_angle(r, i, m, n);
    // The two edge points lie half a width either side of the sample in the x-y plane: at angle 0
    // they are directly below and above it, at 90 to its right and left.
    const float s = call::sine_degrees(rdram, theta) * w;
    const float c = call::cosine_degrees(rdram, theta) * w;
    const float x = r.sample(3 * i), y = r.sample(3 * i + 1), z = r.sample(3 * i + 2);
    const guest::addr_t a = vertices + 2 * kVertexBytes * static_cast<guest::addr_t>(i);
    write_vertex(ListVertex(rdram, a), x + s, y - c, z, i, 0);
    write_vertex(ListVertex(rdram, a + kVertexBytes), x - s, y + c, z, i, kTexAcross);
  }
  // Each step joins two neighbouring samples, so n samples give n - 1 quads and fewer than two
  // draw nothing.
  for (int32_t k = 0; k + 1 < n; ++k) {
    gfx_append(rdram, gbi::vertex(vertices + 2 * kVertexBytes * static_cast<guest::addr_t>(k), 4, 0));
    // Vertices 0 and 1 belong to sample k, 2 and 3 to the next; the triangles share the edge from
    // 1 to 2.
    gfx_append(rdram, gbi::two_triangles({1, 0, 2}, {1, 2, 3}));
  }
}

}  // namespace ribbon_set

int32_t CreateRibbonSet(guest::Rdram rdram, const RibbonSetCopy& copy, ScriptInstance script, bool) {
  using namespace ribbon_set;
  const guest::addr_t block = call::game_alloc(rdram, kSetBytes);
  call::evt_store_int(rdram, script, set_variable(), static_cast<int32_t>(block));
  // The address and the state are stored before the draw is hooked in, since drawing relies on
  // both. In this state draw_ribbons returns at once, leaving the script time to fill in points
  // and angles.
  guest::store<int32_t>(rdram, copy.state_word, kRibbonsCreated);
  call::render_hook_add_world(rdram, 0, copy.queue_draw);
  return kScriptDoneGoOn;
}

int32_t SetRibbonPoint(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace ribbon_set;
  ScriptArgs args(script);
  const int32_t r = args.next_int(), j = args.next_int();
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  // An index outside the set is ignored, after all five arguments have been consumed.
  if (!in_set(r, j))
    return kScriptDoneGoOn;
  const RibbonRecord record = ribbon(rdram, r);
  record.control(3 * j) = static_cast<float>(x);
  record.control(3 * j + 1) = static_cast<float>(y);
  record.control(3 * j + 2) = static_cast<float>(z);
  return kScriptDoneGoOn;
}

int32_t SetRibbonAngle(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace ribbon_set;
  ScriptArgs args(script);
  const int32_t r = args.next_int(), j = args.next_int();
  // Two arguments are read and dropped so that the angle comes from the fifth, giving the same
  // argument count as SetRibbonPoint.
  args.next_int();
  args.next_int();
  const int32_t angle = args.next_int();
  if (in_set(r, j))
    ribbon(rdram, r).control_angle(j) = static_cast<float>(angle);
  return kScriptDoneGoOn;
}

int32_t RibbonNoOp(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace ribbon_set;
  ScriptArgs args(script);
  for (int i = 0; i < 5; ++i)
    args.next_int();
  // The arguments and the set's address are resolved, but the results are discarded and no record
  // is changed.
  call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), set_variable());
  return kScriptDoneGoOn;
}

int32_t LoadRibbonData(guest::Rdram rdram, const RibbonDataCopy& copy, ScriptInstance script, bool) {
  using namespace ribbon_set;
  ScriptArgs args(script);
  const int32_t slot = args.next_int(), entry = args.next_int();
  if (slot < 0 || slot >= kRibbons)
    return kScriptDoneGoOn;
  // Entries are 12 bytes apart, so entry 2 starts at byte 24; only its first two words are used.
  const guest::addr_t range = copy.range_table + kRangeEntry * static_cast<guest::addr_t>(entry);
  call::load_rom_range(rdram, guest::load<uint32_t>(rdram, range), guest::load<uint32_t>(rdram, range + 4),
                       kDataBuffers[static_cast<size_t>(slot)]);
  return kScriptDoneGoOn;
}

void draw_ribbons(guest::Rdram rdram, const RibbonDrawCopy& copy, guest::addr_t) {
  using namespace ribbon_set;
  const int32_t state = guest::load<int32_t>(rdram, copy.state_word);
  if (state == kRibbonsCreated)
    return;
  // This preparation must run once only: turn_angles rewrites the angles in place, and a second
  // pass would average the averages. The state moves on to running after all the ribbons are
  // ready.
  if (state == kRibbonsStart) {
    const double offset = guest::load<double>(rdram, copy.angle_offset);
    for (int32_t r = 0; r < kRibbons; ++r) {
      const RibbonRecord record = ribbon(rdram, r);
      record.control_count() = kControlCounts[static_cast<size_t>(r)];
      record.half_width() = kHalfWidths[static_cast<size_t>(r)];
      turn_angles(record, offset);
      // The path routine is reached through a guest pointer and gets the record's address, after
      // the count, width and angles are in place.
      guest::call_pointer<void(guest::addr_t)>(rdram, copy.sample_path, record.address());
    }
    guest::store<int32_t>(rdram, copy.state_word, kRibbonsRunning);
  }
  gfx_append(rdram, gbi::pipe_sync());
  // The setup list is called once and serves all the ribbons drawn after it.
  gfx_append(rdram, gbi::call_list(copy.setup_list));
  for (int32_t r = 0; r < kRibbons; ++r)
    draw_ribbon(rdram, ribbon(rdram, r));
  gfx_append(rdram, gbi::pipe_sync());
}

}  // namespace game
