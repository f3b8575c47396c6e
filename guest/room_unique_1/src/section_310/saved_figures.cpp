// Room mac_03's saved figures on the lil piglets effect.

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "effect_overlays/hopping_piglets.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "room_unique_1/mac_03.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mac_03_figures {

// mac_03_SpawnFigures stores the effect's address here and figures() reads it back, so the spawn
// has to come before any call that touches a figure.
constexpr int32_t kEffectWord = ScriptArgWord::variable(VarSpace::ContextWords, 2).word;
constexpr int32_t save_byte(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveBytes, n).word; }
// Byte 29 holds the count and the kinds follow from byte 30, oldest first: figure 0 is the oldest
// and figure count - 1 the newest.
constexpr int32_t kFigureCount = save_byte(29);
constexpr int32_t figure_kind(int32_t i) { return save_byte(30 + i); }
// Figure 10 is shown but has no saved kind; saving it would write save byte 40.
constexpr int32_t kUnsavedFigure = 10;
constexpr uint8_t kPlacedState = 2;
constexpr float kRowStartX = 300.0f, kRowStepX = 30.0f, kRowY = 20.0f, kRowZ = -180.0f, kRowAngle = 270.0f;

LilPigletPart figures(guest::Rdram rdram, ScriptInstance script) {
  // The address is resolved afresh on each call, and the figures are then addressed by index
  // inside the effect's data.
  const EffectObject effect(rdram, static_cast<guest::addr_t>(call::evt_resolve_int(rdram, script, kEffectWord)));
  return LilPigletPart(rdram, effect.data());
}

void place(LilPigletPart f, int32_t i, float x, float y, float z, float angle) {
  f.x(i) = x;
  f.y(i) = y;
  f.z(i) = z;
  f.heading(i) = angle;
}

int32_t set_placement(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  // The script gives the figure first, then x, y, z and angle as whole numbers. Separate
  // statements keep the reads in that order.
  const int32_t i = args.next_int();
  const auto x = static_cast<float>(args.next_int()), y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int()), angle = static_cast<float>(args.next_int());
  place(figures(rdram, script), i, x, y, z, angle);
  return kScriptDoneGoOn;
}

}  // namespace mac_03_figures

int32_t mac_03_SpawnFigures(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  const ScriptInstance none(rdram, 0);
  // The count and the kinds are read from save data, so the same row comes back each time the
  // effect is spawned.
  const int32_t count = call::evt_resolve_int(rdram, none, kFigureCount);
  const guest::addr_t effect = effects::spawn_lil_piglet(rdram, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0);
  // Has to precede the figures() call below, which finds the effect through this word.
  call::evt_store_int(rdram, script, kEffectWord, static_cast<int32_t>(effect));
  const LilPigletPart f = figures(rdram, script);
  for (int32_t i = 0; i < count; ++i) {
    f.type(i) = static_cast<uint8_t>(call::evt_resolve_int(rdram, none, figure_kind(i)));
    // Figures stand 30 units apart from x = 300, so figure 3 is at x = 390; y, z and angle are the
    // same for the whole row.
    place(f, i, kRowStartX + kRowStepX * static_cast<float>(i), kRowY, kRowZ, kRowAngle);
    f.flags(i) |= kPigletVisible;
    // The state is asked for, not set: the request bit goes together with the requested state, and
    // mac_03_SetFigureState uses the same pair.
    f.flags(i) |= kPigletRequest;
    f.requested(i) = kPlacedState;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x8024206C, mac_03_SpawnFigures)

int32_t mac_03_AddFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  ScriptArgs args(script);
  const int32_t i = args.next_int(), kind = args.next_int();
  const auto x = static_cast<float>(args.next_int()), y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int()), angle = static_cast<float>(args.next_int());
  const LilPigletPart f = figures(rdram, script);
  f.type(i) = static_cast<uint8_t>(kind);
  place(f, i, x, y, z, angle);
  f.flags(i) |= kPigletVisible;
  // Figure 10 is only placed and made visible: it gets no state request and no save byte.
  if (i != kUnsavedFigure) {
    f.flags(i) |= kPigletRequest;
    f.requested(i) = kPlacedState;
    // Saves the kind but leaves the count in byte 29 alone. mac_03_SpawnFigures goes by that
    // count, so the figure returns on a later spawn only if the count covers it.
    call::evt_store_int(rdram, script, figure_kind(i), kind);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x802421E8, mac_03_AddFigure)

int32_t mac_03_SetFigurePlacement_80241BD8(guest::Rdram rdram, ScriptInstance script, bool) {
  return mac_03_figures::set_placement(rdram, script);
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x80241BD8, mac_03_SetFigurePlacement_80241BD8)

int32_t mac_03_SetFigurePlacement_80242384(guest::Rdram rdram, ScriptInstance script, bool) {
  // Shares its body with mac_03_SetFigurePlacement_80241BD8; a change to set_placement affects
  // both.
  return mac_03_figures::set_placement(rdram, script);
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x80242384, mac_03_SetFigurePlacement_80242384)

int32_t mac_03_GetFigurePlacement(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  ScriptArgs args(script);
  const int32_t i = args.next_int();
  const LilPigletPart f = figures(rdram, script);
  // The list is built in the order x, y, z, heading, and each pass takes the next output variable
  // from the script. Fractions are cut toward zero, so -180.5 is stored as -180.
  for (const float v : {f.x(i).get(), f.y(i).get(), f.z(i).get(), f.heading(i).get()})
    call::evt_store_int(rdram, script, args.next_raw(), guest::trunc_w(v));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x802424A0, mac_03_GetFigurePlacement)

int32_t mac_03_HideFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  ScriptArgs args(script);
  const int32_t i = args.next_int();
  // Clears the visible bit alone. The type, the placement and the saved kind stay, so the figure
  // still counts as saved.
  figures(rdram, script).flags(i) &= ~kPigletVisible;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x802425A8, mac_03_HideFigure)

int32_t mac_03_SetFigureState(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  ScriptArgs args(script);
  const int32_t i = args.next_int(), state = args.next_int();
  const LilPigletPart f = figures(rdram, script);
  f.flags(i) |= kPigletRequest;
  f.requested(i) = static_cast<uint8_t>(state);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x80242608, mac_03_SetFigureState)

int32_t mac_03_DropOldestFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  const LilPigletPart f = figures(rdram, script);
  // Moves every figure down one place. Going upward matters: each entry is copied before it is
  // overwritten, while going downward would spread the last one over the rest. With three figures,
  // kinds 4, 7, 2 become 7, 2, 2, and the leftover last one is then hidden and left out of the
  // count.
  for (int32_t j = 1; j < kMac03SavedFigures; ++j) {
    const int32_t kind = call::evt_resolve_int(rdram, script, figure_kind(j));
    call::evt_store_int(rdram, script, figure_kind(j - 1), kind);
    place(f, j - 1, f.x(j), f.y(j), f.z(j), f.heading(j));
    // The type comes from the saved kind, while the placement above is copied from the effect.
    // Requested states are not moved.
    f.type(j - 1) = static_cast<uint8_t>(kind);
    f.flags(j - 1) |= kPigletVisible;
  }
  f.flags(kMac03SavedFigures - 1) &= ~kPigletVisible;
  // The count becomes one less than the maximum whatever it was before, so this is meant for a
  // full set of figures.
  call::evt_store_int(rdram, script, kFigureCount, kMac03SavedFigures - 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x80242694, mac_03_DropOldestFigure)

int32_t mac_03_GetNewestFigureKind(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  const int32_t count = call::evt_resolve_int(rdram, script, kFigureCount);
  // Without the test, a count of 0 would resolve figure_kind(-1), which is save byte 29, the count
  // itself. The script gets -1 when nothing is saved.
  script.localWords(0) = count != 0 ? call::evt_resolve_int(rdram, script, figure_kind(count - 1)) : -1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x80241B84, mac_03_GetNewestFigureKind)

int32_t mac_03_GetOldestFigureEntry(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_03_figures;
  ScriptArgs args(script);
  // The saved kind is used directly as a row number, with no look at the count, so at least one
  // figure must be saved before the call.
  const int32_t kind = call::evt_resolve_int(rdram, script, figure_kind(0));
  const FigureKindEntry entry(rdram,
                              data::mac_03_figure_kind_entries + FigureKindEntry::kSize * static_cast<uint32_t>(kind));
  // The row's three words go to three output variables, taken from the script one per pass.
  for (int32_t w = 0; w < 3; ++w)
    call::evt_store_int(rdram, script, args.next_raw(), entry.words(w));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x802427D0, mac_03_GetOldestFigureEntry)

int32_t mac_03_GetCirclePoint(guest::Rdram rdram, ScriptInstance script, bool) {
  // The local word holds a script number: its word + 230,000,000 (wrapping as the guest's
  // add does) is the angle in 1/1024 degrees.
  const auto fixed = static_cast<int32_t>(static_cast<uint32_t>(script.localWords(2).get()) + 230000000u);
  // A fixed value of 92160 is 90 degrees, since 92160 / 1024 = 90.
  const float turn = static_cast<float>(fixed) * (1.0f / 1024.0f);
  const float theta = call::wrap_angle_360(rdram, turn);
  script.localWords(3) = 85;
  // The point lies on a circle of radius 110 around x = 167, z = -343.75, at height 85. At 90
  // degrees x is 277 and z is cut to -343. Local word 2 carries the angle in and x out, so it
  // needs a new angle before the next call.
  script.localWords(2) = guest::trunc_w(call::sine_degrees(rdram, theta) * 110.0f + 167.0f);
  script.localWords(4) = guest::trunc_w(-343.75f - call::cosine_degrees(rdram, theta) * 110.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac03Section, 0x80241FA0, mac_03_GetCirclePoint)

}  // namespace game
