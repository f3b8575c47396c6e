// Room obk_x558's tempo meter: its record, the hook that samples A and measures, the
// bar, and the script functions around the HUD.

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "audio_engine/music_control.h"
#include "boot_core/trigonometry.h"
#include "data/action_commands.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/obk_x558.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace obk_x558_meter {

constexpr int32_t kRecordVar = ScriptArgWord::variable(VarSpace::ContextWords, 6).word;
constexpr int32_t kCountVar = ScriptArgWord::variable(VarSpace::ContextWords, 7).word;
// The first of three consecutive variables; obk_x558_StartMeter adds 0 to 2 to this word to read
// them all.
constexpr int32_t kFirstScriptVar = ScriptArgWord::variable(VarSpace::ContextWords, 8).word;
constexpr uint32_t kSkipMessageDraw = 0x10;
constexpr uint32_t kHidden = 0x02, kOwnDrawOnly = 0x80;
constexpr int32_t kThresholds[] = {20, 40, 60, 80, 100};
constexpr int32_t kSegments = 5;
constexpr int32_t kStartX = -48, kRestX = 50, kSlideStep = 20, kStartY = 64;
constexpr int32_t kFrameBelow = 28, kMarkerRight = 2, kMarkerBelow = 14;
constexpr int32_t kPressesForFull = 22;
constexpr float kScriptFactors[] = {3.0f, 5.0f, 5.0f};
constexpr int32_t kBarWidth = 60, kBarLeft = 28, kBarAbove = 4, kBarHeight = 5;

// The level 0 to 100 that a percentage gives: the first half's sine curve, and for the
// second half (where the caller allows it) the mirrored one.
int32_t level(guest::Rdram rdram, int32_t s, bool second_half) {
  // The curve is flattest around 50: 25 gives 45 degrees and a level of 35, and 75 gives 135
  // degrees and a level of 64. Without the second half, a percentage above 50 follows the sine
  // back down, so 100 gives about 0.
  if (s <= 50 || !second_half) {
    const int32_t angle = s * 90 / 50;
    return guest::trunc_w(50.0f * call::sine_radians(rdram, degrees_to_radians(static_cast<float>(angle))));
  }
  const int32_t angle = (s - 50) * 90 / 50 + 90;
  const float sine = call::sine_radians(rdram, degrees_to_radians(static_cast<float>(angle)));
  return guest::trunc_w(50.0 * (1.0 - static_cast<double>(sine)) + 50.0);
}

// Maps the level linearly to a tempo: 0 gives 0.25, 50 gives 1.125 and 100 gives 2.0. The song and
// the three scripts share it, so movement keeps pace with the music.
void apply_tempo(guest::Rdram rdram, MeterState rec, int32_t a) {
  const auto t = static_cast<float>((100 - a) * 0.25 / 100.0 + 2.0 * a / 100.0);
  rec.tempo() = t;
  call::bgm_set_tempo_scale(rdram, rec.song(), t);
  for (int32_t i = 0; i < 3; ++i) {
    const ScriptInstance script = call::find_script_by_id(rdram, rec.scripts(i));
    // A script that isn't found is skipped, so the others still get their rate. At level 50 the
    // first runs at 3.375.
    if (script)
      call::set_script_step_rate(rdram, script, t * kScriptFactors[i]);
  }
}

// Counts the frames in the history that hold a press and turns them into a percentage: 11 presses
// give 50, and 22 or more give 100.
void measure(guest::Rdram rdram, MeterState rec) {
  int32_t count = 0;
  for (int32_t i = 0; i < kMeterHistoryFrames; ++i)
    if (rec.history(i) != 0u)
      ++count;
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kCountVar, count * 1000);
  rec.value() = std::clamp(count * 100 / kPressesForFull, 0, 100);
  // The shown length is in hundredths of a pixel, so a full 60-pixel bar is 6000, and dividing by
  // 60 gives 0 to 100. The tempo thus follows the eased bar and not the raw count, which avoids
  // jumps.
  apply_tempo(rdram, rec, level(rdram, rec.shown() / 60, true));
}

// The colour table holds three bytes per segment, so the segment must be 0 to 4.
void rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, guest::GlobalArray<uint8_t, 15> table,
          int32_t segment) {
  call::draw_solid_rect(rdram, static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                        static_cast<int16_t>(y1), table(rdram, 3 * segment), table(rdram, 3 * segment + 1),
                        table(rdram, 3 * segment + 2), 255);
}

}  // namespace obk_x558_meter

// Has to run before the other meter functions, which all find the record through this variable.
// The fields get their starting values later, in obk_x558_CreateMeterHud.
int32_t obk_x558_AllocMeterState(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace obk_x558_meter;
  const guest::addr_t rec = call::game_alloc(rdram, MeterState::kSize);
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kRecordVar, static_cast<int32_t>(rec));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80240500, obk_x558_AllocMeterState)

MeterState obk_x558_get_meter_state(guest::Rdram rdram) {
  using namespace obk_x558_meter;
  // The variable is resolved with a null script, so this also works from the render hooks, which
  // have no script of their own.
  return MeterState(rdram,
                    static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kRecordVar)));
}
GUEST_FUNCTION(kObkX558Section, 0x80240540, obk_x558_get_meter_state)

void obk_x558_draw_meter_bar(guest::Rdram rdram, int32_t x, int32_t y, int32_t value) {
  using namespace obk_x558_meter;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  const int32_t n = rec.segments();
  const auto threshold = [&](int32_t i) { return rec.thresholds(i).get(); };
  const int32_t full = threshold(n);
  const int32_t left = x - kBarLeft, top = y - kBarAbove, bottom = top + kBarHeight;
  value = std::max(value, 0);
  int32_t k = 0;
  // Finds the first threshold not below the value. If there is none, k ends at n and the value is
  // capped at the last threshold.
  while (k < n && threshold(k) < value)
    ++k;
  // The target is whole pixels times 100: a value of 50 gives 30 pixels, or 3000. The extra digits
  // let the easing move by less than a pixel.
  const int32_t target = 100 * (kBarWidth * std::min(value, threshold(k)) / full);
  // Closes a fraction of the gap on each draw: with divisor 2, a bar at 0 heading for 3000 goes to
  // 1500, then 2250. The division truncates, so movement stops once the gap is smaller than the
  // divisor, which must not be zero.
  rec.shown() = rec.shown() + (target - rec.shown()) / rec.easing_divisor();
  int32_t start = 0;
  for (int32_t j = 0; j < n; ++j) {
    // Ends are computed from the full width instead of adding up segment widths, so rounding
    // doesn't accumulate. With steps of 20 out of 100, each segment is 12 pixels.
    const int32_t end = kBarWidth * threshold(j + 1) / full;
    rect(rdram, left + start, top, left + end, bottom, data::obk_x558_segment_backgrounds, j);
    if (j != n - 1)
      rect(rdram, left + end, top, left + end, bottom, data::obk_x558_segment_separators, j);
    start = end;
  }
  const int32_t shown = rec.shown() / 100;
  start = 0;
  for (int32_t j = 0; j < n; ++j) {
    const int32_t end = kBarWidth * std::min(value, threshold(j + 1)) / full;
    int32_t w = shown - start;
    // While the bar is still rising, the segments already passed can cover more than the shown
    // length, and nothing is left to draw.
    if (w < 0)
      break;
    int32_t advance = w;
    // A segment the value has passed is cut to its own width; the one holding the value takes all
    // that is left. For value 50 and 30 shown pixels the widths are 12, 12 and 6. When the bar is
    // falling, with value 10 and 30 pixels still shown, the first segment's colour covers all 30.
    if (end - start != 0 && value > threshold(j + 1)) {
      w = std::min(w, end - start);
      advance = end - start;
    }
    rect(rdram, left + start, top, left + start + w, bottom, data::obk_x558_segment_fills, j);
    if (j != n - 1)
      rect(rdram, left + start + w, top, left + start + w, bottom, data::obk_x558_segment_separators, j);
    start += advance;
  }
}
GUEST_FUNCTION(kObkX558Section, 0x80240564, obk_x558_draw_meter_bar)

void obk_x558_draw_meter_eased(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor) {
  // Stored first because the bar divides by it when easing.
  call::obk_x558_get_meter_state(rdram).easing_divisor() = divisor;
  call::obk_x558_draw_meter_bar(rdram, x, y, value);
}
GUEST_FUNCTION(kObkX558Section, 0x80240A10, obk_x558_draw_meter_eased)

void obk_x558_update_meter_hud(guest::Rdram rdram) {
  using namespace obk_x558_meter;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  const int32_t index = rec.history_index();
  // Every frame overwrites the oldest entry, whatever the state, so presses made while the HUD
  // slides in still count when measuring starts. Sampling before the switch lets measure see this
  // frame's press.
  rec.history(index) = game_status(rdram).buttons_pressed(0) & 0x8000u;
  rec.history_index() = index + 1 == kMeterHistoryFrames ? 0 : index + 1;
  switch (rec.state()) {
    case kMeterHudCreated:
      // The elements were created hidden and are revealed on the first update.
      for (int32_t i = 0; i < 3; ++i) {
        call::hud_element_set_opacity(rdram, rec.elements(i), 255);
        call::hud_element_remove_flags(rdram, rec.elements(i), kHidden);
      }
      rec.state() = kMeterHudSliding;
      break;
    case kMeterHudSliding: {
      // From -48 the steps are -28, -8, 12, 32 and then 50, where the minimum stops it. This state
      // stays until obk_x558_StartMeter changes it, and later states don't move the elements, so
      // starting early would leave them short of their rest position.
      const int32_t x = std::min(rec.x() + kSlideStep, kRestX), y = rec.y();
      rec.x() = x;
      call::hud_element_set_screen_pos(rdram, rec.elements(0), x, y);
      call::hud_element_set_screen_pos(rdram, rec.elements(1), x, y + kFrameBelow);
      call::hud_element_set_screen_pos(rdram, rec.elements(2), x + kMarkerRight, y + kMarkerBelow);
      break;
    }
    case kMeterHudStarted:
      // The prompt is swapped once, and the fall through starts measuring on the same frame.
      call::hud_element_change_script(rdram, rec.elements(0), data::kMeterStartedPromptScript);
      rec.state() = kMeterHudMeasuring;
      [[fallthrough]];
    case kMeterHudMeasuring:
      measure(rdram, rec);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kObkX558Section, 0x80240A6C, obk_x558_update_meter_hud)

int32_t obk_x558_SetTempoFromValue(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_meter;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  // The input is in thousandths: 50000 becomes 50 and gives a tempo of about 1.125. The song and
  // script ids come from obk_x558_StartMeter, so that has to run first.
  apply_tempo(rdram, rec, level(rdram, script.localWords(0).get() / 1000, false));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80240EF8, obk_x558_SetTempoFromValue)

void obk_x558_draw_meter_hud(guest::Rdram rdram) {
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  call::hud_element_draw(rdram, rec.elements(0));
  call::hud_element_draw(rdram, rec.elements(1));
  guest::Frame frame(rdram);
  // The position getter writes to guest addresses, so the two results need space in the guest
  // frame.
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, rec.elements(1), x, y);
  // The bar is placed from the frame's current position, so it slides along with it. It is drawn
  // after the frame and before the last element, which therefore lies on top.
  call::obk_x558_draw_meter_eased(rdram, guest::load<int32_t>(rdram, x), guest::load<int32_t>(rdram, y), rec.value(),
                                  2);
  call::hud_element_draw(rdram, rec.elements(2));
}
GUEST_FUNCTION(kObkX558Section, 0x802410C0, obk_x558_draw_meter_hud)

int32_t obk_x558_CreateMeterHud(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace obk_x558_meter;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  data::game_flags(rdram) = data::game_flags(rdram) | kSkipMessageDraw;
  rec.hook() = call::render_hook_add_front_ui(rdram, call::obk_x558_update_meter_hud.address,
                                              call::obk_x558_draw_meter_hud.address);
  // Thresholds are stored one place up because entry 0 is the zero where the first segment begins;
  // segment j runs from entry j to j + 1.
  for (int32_t i = 0; i < kSegments; ++i)
    rec.thresholds(i + 1) = kThresholds[i];
  rec.state() = kMeterHudCreated;
  rec.value() = 0;
  rec.shown() = 0;
  rec.thresholds(0) = 0;
  rec.segments() = kSegments;
  // The record isn't cleared when allocated here, and leftover nonzero entries would count as
  // presses.
  for (int32_t i = kMeterHistoryFrames - 1; i >= 0; --i)
    rec.history(i) = 0;
  rec.x() = kStartX;
  rec.history_index() = 0;
  rec.angle_a() = 0.0f;
  rec.angle_b() = 0.0f;
  rec.y() = kStartY;
  rec.tempo() = 1.0f;
  rec.stored() = 1.0f;
  const guest::addr_t scripts[] = {data::kCommandPromptScript, data::kCommandMeterFrameScript,
                                   data::kCommandMarkerBottomScript};
  const int32_t below[] = {0, kFrameBelow, kFrameBelow};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t id = call::hud_element_alloc(rdram, scripts[i]);
    rec.elements(i) = id;
    call::hud_element_set_screen_pos(rdram, id, rec.x(), rec.y() + below[i]);
    call::hud_element_set_byte_44(rdram, id, 0);
    call::hud_element_add_flags(rdram, id, kHidden | kOwnDrawOnly);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241168, obk_x558_CreateMeterHud)

int32_t obk_x558_StartMeter(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace obk_x558_meter;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  rec.state() = kMeterHudStarted;
  // The ids are copied once, so the room's script must have stored all three variables before this
  // call.
  for (int32_t i = 0; i < 3; ++i)
    rec.scripts(i) = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kFirstScriptVar + i);
  // Tempo changes go to the song that music player 0 holds at this moment.
  rec.song() = music_players(rdram, 0).handle();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241358, obk_x558_StartMeter)

int32_t obk_x558_DestroyMeterHud(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace obk_x558_meter;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  // obk_x558_update_meter_hud has no case for this state, so it would no longer touch the elements
  // destroyed below.
  rec.state() = kMeterHudRemoved;
  data::game_flags(rdram) = data::game_flags(rdram) & ~kSkipMessageDraw;
  for (int32_t i = 0; i < 3; ++i)
    call::hud_element_destroy(rdram, rec.elements(i));
  // Uses the hook id saved at creation. The record itself stays in place, so
  // obk_x558_SetTempoFromValue can still read the song and scripts from it.
  call::render_hook_remove(rdram, rec.hook());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x802413D0, obk_x558_DestroyMeterHud)

}  // namespace game
