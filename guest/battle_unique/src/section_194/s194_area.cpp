// Battle area s194's effect mover, table of effect 0x7A spawns and back overlay amount.

#include "battle_unique/s194_area.h"

#include <array>
#include <bit>

#include "battle_unique/area_records.h"
#include "calls/messages_items.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace s194_area {

// Moves an effect, spawns a batch of effects from a guest table and sets the back overlay's
// amount, each finishing in one call. The table's rows are held as raw 32-bit words: the leading
// ones become spawn arguments, and the rest are copied into the data of the effect just spawned.
constexpr int32_t kBackOverlayType = 13;

using Row = std::array<uint32_t, S194Effect7ARow::kSpawnWords + S194Effect7ARow::kDataWords>;

}  // namespace s194_area

// The effect is the fifth argument, after the point and one unused value. Without the unused read,
// the fourth argument would be taken for the effect.
int32_t SetEffectPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  args.next_int();  // read, and of no effect
  const AreaEffectData effect = area_effect_data(rdram, args.next_int());
  effect.position().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS194AreaSection, 0x80218120, SetEffectPosition)

int32_t SpawnEffect7AFromTable(guest::Rdram rdram, ScriptInstance, bool) {
  using s194_area::Row;
  // The whole table is taken first, as the spawns run.
  std::array<Row, kS194Effect7ARows> rows{};
  const S194Effect7ARow table(rdram, data::kS194Effect7ATable);
  for (int32_t r = 0; r < kS194Effect7ARows; ++r) {
    // A row keeps its spawn words first and its data words right behind them, from index
    // kSpawnWords on.
    for (int32_t i = 0; i < S194Effect7ARow::kSpawnWords; ++i)
      rows[r][i] = table.at(r).spawn(i);
    for (int32_t i = 0; i < S194Effect7ARow::kDataWords; ++i)
      rows[r][S194Effect7ARow::kSpawnWords + i] = table.at(r).data(i);
  }
  for (const Row& row : rows) {
    // The float arguments are stored as bit patterns, so they are bit-cast: 0x3F800000 becomes
    // 1.0, where a numeric conversion would give 1065353216.
    const guest::addr_t instance = effects::spawn_effect_7a(
        rdram, static_cast<int32_t>(row[0]), std::bit_cast<float>(row[1]), std::bit_cast<float>(row[2]),
        std::bit_cast<float>(row[3]), std::bit_cast<float>(row[4]), static_cast<int32_t>(row[5]));
    // The data words can only be written now, since they go into the instance the spawn has just
    // returned.
    const AreaEffectData effect = area_effect_data(rdram, static_cast<int32_t>(instance));
    for (int32_t i = 0; i < S194Effect7ARow::kDataWords; ++i)
      effect.words_4c(i) = row[S194Effect7ARow::kSpawnWords + i];
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS194AreaSection, 0x80218250, SpawnEffect7AFromTable)

int32_t b_area_s194_SetScreenOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The script gives a whole number, converted here for a call that is passed a float amount.
  call::screen_overlay_set_back(rdram, s194_area::kBackOverlayType, static_cast<float>(args.next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS194AreaSection, 0x802181F4, b_area_s194_SetScreenOverlayAmount)

}  // namespace game
