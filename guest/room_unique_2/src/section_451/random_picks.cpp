// Room hos_x451's random item picks, each remembered in a room flag, and the dimming of
// its seven models.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/player_stats.h"
#include "room_unique_2/hos_x451.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace hos_x451_picks {

// Picks a random row from one of three lists and separately fades the tint of a set of models. A
// pick counts the rows that qualify, draws a number below that count, then walks the list again to
// find the row, so both walks must apply the same test. The chosen row's flag is set, which keeps
// it out of later picks until the flag is cleared. The two fades keep their grey level in scratch
// word 0 and block until they reach their end.
constexpr int32_t kFallbackProgress = 10002;
constexpr int32_t kPickVar = 1;
constexpr int32_t kHeldEntries = 128;

struct PickList {
  guest::addr_t rows;
  int32_t count;
  int32_t first_flag;  // room flag of row 0
  bool by_held_item;   // list 1: the row's item must not be held; else its word must be 0
};
// Each list owns one flag per row, and the runs must not overlap: 3 to 81, 100 to 115 and 116 to
// 178. Changing a row count moves the end of its run.
constexpr PickList kList1{data::hos_x451_pick_list_1, 79, 3, true};
constexpr PickList kList2{data::hos_x451_pick_list_2, 16, 100, false};
constexpr PickList kList3{data::hos_x451_pick_list_3, 63, 116, false};

int32_t room_flag_word(int32_t flag) { return ScriptArgWord::variable(VarSpace::SaveFlagsB, flag).word; }
int32_t resolve(guest::Rdram rdram, int32_t word) { return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word); }

HosX451PickRow row(guest::Rdram rdram, const PickList& list, int32_t i) {
  return HosX451PickRow(rdram, list.rows + HosX451PickRow::kSize * static_cast<uint32_t>(i));
}

// The rows of a scan: by progress, or (the fallback of list 1) the rows marked 10002.
bool candidate(guest::Rdram rdram, const PickList& list, int32_t i, int32_t progress, bool fallback) {
  const HosX451PickRow r = row(rdram, list, i);
  // A normal scan takes rows whose mark is at or below the progress, so rows marked 10002 stay out
  // while progress is lower; the fallback scan takes only those.
  if (fallback ? r.progress() != kFallbackProgress : progress < r.progress())
    return false;
  // The condition field is an item for list 1 and a script variable word for the others, so it
  // must be read by the list's kind.
  const bool free = list.by_held_item ? call::hos_x451_player_holds_item(rdram, r.condition()) == 0
                                      : resolve(rdram, r.condition()) == 0;
  // A set flag means that the row was picked before.
  return free && resolve(rdram, room_flag_word(list.first_flag + i)) == 0;
}

int32_t count_candidates(guest::Rdram rdram, const PickList& list, int32_t progress, bool fallback) {
  int32_t count = 0;
  for (int32_t i = 0; i < list.count; ++i)
    count += candidate(rdram, list, i, progress, fallback) ? 1 : 0;
  return count;
}

int32_t pick(guest::Rdram rdram, ScriptInstance script, const PickList& list) {
  const int32_t progress = resolve(rdram, ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
  // The result is cleared first, so a script that finds 0 afterwards knows that no row qualified.
  script.localWords(kPickVar) = 0;
  bool fallback = false;
  int32_t count = count_candidates(rdram, list, progress, false);
  // Only list 1 has a second chance, and only when its normal scan finds nothing.
  if (count == 0 && list.by_held_item) {
    fallback = true;
    count = count_candidates(rdram, list, progress, true);
  }
  if (count == 0)
    return kScriptDoneGoOn;
  const int32_t r = call::random_number(rdram, count - 1);
  int32_t seen = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    if (!candidate(rdram, list, i, progress, fallback))
      continue;
    // The draw numbers the qualifying rows, not the list's rows: if rows 4, 9 and 12 qualify and r
    // is 1, row 4 is passed over and row 9 is taken.
    if (seen++ != r)
      continue;
    script.localWords(kPickVar) = row(rdram, list, i).value();
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), room_flag_word(list.first_flag + i), 1);
    break;
  }
  return kScriptDoneGoOn;
}

constexpr int32_t kDimmedModels[] = {121, 122, 123, 124, 125, 127, 208};
constexpr int32_t kTintMode = 3, kNoTint = 0, kKeepSelector = -1;
constexpr int32_t kDimmest = 64, kWhite = 255, kGreyStep = 4;

void set_tint_mode(guest::Rdram rdram, int32_t mode) {
  for (const int32_t id : kDimmedModels)
    call::model_set_tint_modes(rdram, call::model_lookup(rdram, call::model_index_for_id(rdram, id)), kKeepSelector,
                               mode);
}
void set_grey(guest::Rdram rdram, int32_t grey) {
  // The fades keep grey between 64 and 255, so the narrowing loses nothing.
  const auto g = static_cast<uint8_t>(grey);
  call::set_model_tint_color_b(rdram, g, g, g, 0, 0, 0);
}
guest::Field<uint32_t> grey(ScriptInstance script) { return script.scratch(0); }

}  // namespace hos_x451_picks

int32_t hos_x451_PickRandomItemA(guest::Rdram rdram, ScriptInstance script, bool) {
  return hos_x451_picks::pick(rdram, script, hos_x451_picks::kList1);
}
GUEST_FUNCTION(kHosX451Section, 0x8024126C, hos_x451_PickRandomItemA)

int32_t hos_x451_PickRandomItemB(guest::Rdram rdram, ScriptInstance script, bool) {
  return hos_x451_picks::pick(rdram, script, hos_x451_picks::kList2);
}
GUEST_FUNCTION(kHosX451Section, 0x802414E4, hos_x451_PickRandomItemB)

int32_t hos_x451_PickRandomItemC(guest::Rdram rdram, ScriptInstance script, bool) {
  return hos_x451_picks::pick(rdram, script, hos_x451_picks::kList3);
}
GUEST_FUNCTION(kHosX451Section, 0x80241668, hos_x451_PickRandomItemC)

int32_t hos_x451_player_holds_item(guest::Rdram rdram, int32_t item) {
  for (int32_t i = 0; i < hos_x451_picks::kHeldEntries; ++i)
    if (player_stats(rdram).badges(i) == item)
      return 1;
  return 0;
}
GUEST_FUNCTION(kHosX451Section, 0x802411BC, hos_x451_player_holds_item)

int32_t hos_x451_ResetPickFlags(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_x451_picks;
  // List 3 is left out, so its picks in flags 116 to 178 stay remembered.
  for (const PickList& list : {kList1, kList2})
    for (int32_t i = 0; i < list.count; ++i)
      call::evt_store_int(rdram, ScriptInstance(rdram, 0), room_flag_word(list.first_flag + i), 0);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x802411F0, hos_x451_ResetPickFlags)

int32_t hos_x451_DimModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_x451_picks;
  if (isInitialCall) {
    // The tint is switched on at white and the first step follows in the same call, so the first
    // level left set is 251.
    set_tint_mode(rdram, kTintMode);
    set_grey(rdram, kWhite);
    grey(script) = kWhite;
  }
  int32_t g = static_cast<int32_t>(grey(script)) - kGreyStep;
  // Steps of 4 from 255 reach 67 and then 63, which is raised to 64 on the 48th call; the end test
  // relies on meeting 64 exactly.
  if (g < kDimmest)
    g = kDimmest;
  grey(script) = static_cast<uint32_t>(g);
  set_grey(rdram, g);
  return g == kDimmest ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_FUNCTION(kHosX451Section, 0x802418E8, hos_x451_DimModels)

int32_t hos_x451_RestoreModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_x451_picks;
  if (isInitialCall)
    grey(script) = kDimmest;
  int32_t g = static_cast<int32_t>(grey(script)) + kGreyStep;
  // The 48th step from 64 gives 256, which would wrap to 0 as a byte without this limit.
  if (g > kWhite)
    g = kWhite;
  grey(script) = static_cast<uint32_t>(g);
  set_grey(rdram, g);
  if (g != kWhite)
    return kScriptBlocked;
  // The tint comes off only once the level is back at white.
  set_tint_mode(rdram, kNoTint);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x80241B74, hos_x451_RestoreModels)

}  // namespace game
