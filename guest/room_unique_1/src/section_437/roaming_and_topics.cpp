// Room nok_02's script functions: roaming points, the circle walk, the running tests, the
// effect burst, the multiple-of-4 test and the topic table.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/item_table.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_1/nok_02.h"
#include "script_interpreter/native.h"

namespace game {

namespace nok_02_room {

// Supports roaming characters and a list of conversation topics for room scripts. The roaming
// functions take NPC record addresses and answer through local words: a random target in a disc, a
// test for a running player or a touch, and a blocking walk round a circle. The topic functions
// read rows whose open, told and finished flags are script variables; picking prefers an open row
// not yet told, and otherwise draws one at random. Topic numbers given to scripts start at 1,
// while rows start at 0.
constexpr float kRunSpeed = 4.0f;
// Compared with squared distances to save the square root: 6400 is 80 units and 1600 is 40 units.
constexpr float kNearPlayer = 6400.0f, kTouching = 1600.0f;  // squared ground distances
// The radius is 150 units, as 150 * 150 = 22500.
constexpr float kDiscX = -150.0f, kDiscZ = 250.0f, kDiscRadiusSquared = 22500.0f;
// Ranges are in hundredths of a unit and cover the full width, so 10000 means about 50 units
// either way and 30000 about 150.
constexpr int32_t kFirstRange = 10000, kRangeStep = 5000, kLastRange = 30000;
// A bound the game's loop lacks: a roamer too far from the disc finds no point in it.
constexpr int32_t kMostTries = 4096;
// In degrees per call, so a whole turn takes 360 / 9 = 40 calls.
constexpr int32_t kCircleStep = 9;

float squared(float x1, float z1, float x2, float z2) {
  const float dx = x2 - x1, dz = z2 - z1;
  return dx * dx + dz * dz;
}

// The running counter in local word 2: up to 2 while the player runs, else 0.
int32_t running(guest::Rdram rdram, ScriptInstance script) {
  // The value 2 means the player was running at two calls in a row, and one slower call resets it.
  // Both running tests use the same word, so calling both in one script advances the count twice.
  const int32_t count = player_record(rdram).speed() >= kRunSpeed ? std::min(script.localWords(2) + 1, 2) : 0;
  script.localWords(2) = count;
  return count;
}

// The script argument is the guest address of an NPC record, not an NPC id.
NpcRecord npc_arg(guest::Rdram rdram, ScriptArgs& args) {
  return NpcRecord(rdram, static_cast<guest::addr_t>(args.next_int()));
}

// Tries random points around the NPC until one lies in the disc, over 80 units from the player and
// over 40 from the avoided NPC, if there is one. Local words 10 and 11 receive its x and z, and
// word 12 a number that grows with the distance.
void pick_roam_point(guest::Rdram rdram, ScriptInstance script, NpcRecord a, NpcRecord avoided) {
  const PlayerRecord player = player_record(rdram);
  // The NPC's own position is the fallback: if no try succeeds, the target is where it already
  // stands and word 12 becomes 1.
  float x = a.pos().x(), z = a.pos().z();
  int32_t range = kFirstRange;
  for (int32_t tries = 0; tries < kMostTries; ++tries) {
    const int32_t h = range / 2;
    // The integer division keeps offsets to whole units: with range 10000, a random 7500 gives
    // (7500 - 5000) / 100 = 25.
    const float cx = a.pos().x() + static_cast<float>((call::random_number(rdram, range) - h) / 100);
    const float cz = a.pos().z() + static_cast<float>((call::random_number(rdram, range) - h) / 100);
    const bool in_disc = (cx - kDiscX) * (cx - kDiscX) + (cz - kDiscZ) * (cz - kDiscZ) < kDiscRadiusSquared;
    if (in_disc && squared(cx, cz, player.pos_x(), player.pos_z()) > kNearPlayer &&
        (avoided.is_null() || squared(cx, cz, avoided.pos().x(), avoided.pos().z()) > kTouching)) {
      x = cx;
      z = cz;
      break;
    }
    // Each miss widens the search, from 10000 to 15000 and so on, until it stays at 30000 after
    // four misses.
    range = std::min(range + kRangeStep, kLastRange);
  }
  script.localWords(10) = guest::trunc_w(x);
  script.localWords(11) = guest::trunc_w(z);
  const float d2 = squared(a.pos().x(), a.pos().z(), x, z);
  // One per 10 units of distance plus 1, so the result is at least 1: 100 units give 11, and 95
  // give 10.
  script.localWords(12) = d2 == 0.0f ? 1 : guest::trunc_w(call::square_root_f(rdram, d2) / 10.0f) + 1;
}

// The rows that may be chosen, counted in order up to the first of them not yet told.
struct Open {
  // A full count only while untold is -1, since the scan stops at the first untold row.
  int32_t count = 0;
  int32_t untold = -1;
};
// A row may be chosen while its open flag is set and its finished flag is clear. Told rows still
// qualify, so a topic can come up again.
bool may_choose(guest::Rdram rdram, ScriptInstance script, Nok02Topic row) {
  return call::evt_resolve_int(rdram, script, row.open_flag()) != 0 &&
         call::evt_resolve_int(rdram, script, row.finished_flag()) == 0;
}
Open open_rows(guest::Rdram rdram, ScriptInstance script) {
  Open open;
  for (int32_t k = 0; k < kNok02Topics; ++k) {
    const Nok02Topic row = nok_02_topics(rdram, k);
    if (!may_choose(rdram, script, row))
      continue;
    ++open.count;
    if (call::evt_resolve_int(rdram, script, row.told_flag()) == 0) {
      // An untold row is taken at once by the callers, so the rows after it need no counting.
      open.untold = k;
      break;
    }
  }
  return open;
}
// The (n + 1)-th row that may be chosen, passing over `skipped`.
int32_t nth_open_row(guest::Rdram rdram, ScriptInstance script, int32_t n, int32_t skipped) {
  for (int32_t k = 0; k < kNok02Topics; ++k) {
    if (k == skipped || !may_choose(rdram, script, nok_02_topics(rdram, k)))
      continue;
    // Only rows that pass the test use up n: with rows 2, 5 and 7 open and n = 1, row 2 lowers n
    // to 0 and row 5 is returned.
    if (n-- == 0)
      return k;
  }
  return -1;
}
// Gives the script its answer in two places: the first word of the row in local word 0, and the
// topic number in the variable. A negative row stands for no topic and gives 0 and kNok02NoTopic.
void hand_topic(guest::Rdram rdram, ScriptInstance script, ScriptVar out, int32_t k) {
  if (k < 0) {
    script.localWords(0) = 0;
    out.set_int(kNok02NoTopic);
    return;
  }
  // Row 4, for example, is handed out as topic 5, and topic() subtracts the 1 again.
  script.localWords(0) = nok_02_topics(rdram, k).words(0);
  out.set_int(k + 1);
}
// The row of a topic number, or a null view outside 1 to 20.
Nok02Topic topic(guest::Rdram rdram, int32_t t) {
  return t >= 1 && t <= kNok02Topics ? nok_02_topics(rdram, t - 1) : Nok02Topic(rdram, 0);
}

}  // namespace nok_02_room

int32_t nok_02_SpawnThreeEffect7(guest::Rdram rdram, ScriptInstance, bool) {
  for (int32_t i = 0; i < 3; ++i) {
    // Shifting by 100 centres x on 0, while y starts from 0 and z is fixed at -180.
    const int32_t x = call::random_number(rdram, 200) - 100;
    const int32_t y = call::random_number(rdram, 150);
    effects::spawn_effect_07(rdram, 2, static_cast<float>(x), static_cast<float>(y), -180.0f, 0.0f, 0.0f);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80240970, nok_02_SpawnThreeEffect7)

int32_t nok_02_TestRunNearOrTouch(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_02_room;
  ScriptArgs args(script);
  // The declarators are initialised from left to right, so the roamer is the first argument and
  // the other NPC the second.
  const NpcRecord a = npc_arg(rdram, args), b = npc_arg(rdram, args);
  const int32_t count = running(rdram, script);
  const PlayerRecord player = player_record(rdram);
  int32_t v = 0;
  // Being near counts only when the player has been running for two calls, while the touch test
  // below gives 1 on its own.
  if (squared(a.pos().x(), a.pos().z(), player.pos_x(), player.pos_z()) < kNearPlayer && count == 2)
    v = 1;
  if (squared(a.pos().x(), a.pos().z(), b.pos().x(), b.pos().z()) < kTouching)
    v = 1;
  script.localWords(0) = v;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x802430CC, nok_02_TestRunNearOrTouch)

int32_t nok_02_TestPlayerWalking(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_02_room;
  const int32_t count = running(rdram, script);
  // Standing still and a confirmed run both give 0. The first call at running speed still gives 1,
  // because the counter has only reached 1.
  script.localWords(0) = count == 2 || player_record(rdram).speed() == 0.0f ? 0 : 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80243214, nok_02_TestPlayerWalking)

int32_t nok_02_PickRoamPointAvoiding(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_02_room;
  ScriptArgs args(script);
  const NpcRecord a = npc_arg(rdram, args), b = npc_arg(rdram, args);
  pick_roam_point(rdram, script, a, b);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80243294, nok_02_PickRoamPointAvoiding)

int32_t nok_02_PickRoamPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_02_room;
  ScriptArgs args(script);
  // A null record for the avoided NPC switches off that distance test.
  pick_roam_point(rdram, script, npc_arg(rdram, args), NpcRecord(rdram, 0));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x8024351C, nok_02_PickRoamPoint)

int32_t nok_02_WalkNpcAroundCircle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace nok_02_room;
  // The first call turns the given point and the NPC's position into a circle with the two at
  // opposite ends. The target fields then hold the circle, centre in x and z and radius in y, and
  // state_timer holds the degrees walked. These must stay untouched until the walk ends.
  if (isInitialCall) {
    ScriptArgs args(script);
    const NpcRecord n = npc_arg(rdram, args);
    const int32_t px = args.next_int(), pz = args.next_int();
    script.scratch(1) = n.address();
    const float cx = (static_cast<float>(px) + n.pos().x()) * 0.5f, cz = (static_cast<float>(pz) + n.pos().z()) * 0.5f;
    n.target().x() = cx;
    n.target().z() = cz;
    n.target().y() = call::planar_distance(rdram, cx, cz, n.pos().x(), n.pos().z());
    // The starting angle is cut to whole degrees because the scratch word holds an integer.
    script.scratch(2) = static_cast<uint32_t>(guest::trunc_w(call::angle_to_point(rdram, cx, cz, n.pos().x(), n.pos().z())));
    n.state_timer() = 0;
  }
  const NpcRecord n(rdram, script.scratch(1));
  // The steps run 9, 18 and so on; the cap makes the last one exactly 360, which the return test
  // relies on.
  const int32_t p = std::min(n.state_timer() + kCircleStep, 360);
  n.state_timer() = static_cast<int16_t>(p);
  // The NPC is put back on the centre and then moved out by the radius, so each position is worked
  // out afresh and errors do not add up.
  n.pos().x() = n.target().x();
  n.pos().z() = n.target().z();
  const float heading = static_cast<float>(static_cast<int32_t>(script.scratch(2)) + p);
  // A quarter turn from the outward heading makes the NPC face along the circle rather than away
  // from its centre.
  n.yaw() = call::wrap_angle_360(rdram, heading + 90.0f);
  call::npc_move_along_heading(rdram, n, n.target().y(), heading);
  return p == 360 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80243754, nok_02_WalkNpcAroundCircle)

int32_t nok_02_IsMultipleOf4(guest::Rdram, ScriptInstance script, bool) {
  // Testing the low two bits also works for negative numbers: -4 gives 1 and -3 gives 0.
  script.localWords(0) = (ScriptArgs(script).next_int() & 3) == 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80243EC8, nok_02_IsMultipleOf4)

int32_t nok_02_PickTopic(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_02_room;
  const ScriptVar out = ScriptArgs(script).next_var();
  const Open open = open_rows(rdram, script);
  int32_t k = open.untold;
  // A random row is drawn only when each open row has been told. The limit is count - 1 because n
  // starts at 0, and -1 means no row is skipped.
  if (k < 0 && open.count > 0)
    k = nth_open_row(rdram, script, call::random_number(rdram, open.count - 1), -1);
  hand_topic(rdram, script, out, k);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80243F10, nok_02_PickTopic)

int32_t nok_02_PickNextTopic(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_02_room;
  const ScriptVar io = ScriptArgs(script).next_var();
  const int32_t q = io.get_int();
  // The previous topic is marked told before the rows are scanned, otherwise the scan could offer
  // it again as untold. A number outside the table marks nothing.
  if (const Nok02Topic previous = topic(rdram, q); !previous.is_null())
    call::evt_store_int(rdram, script, previous.told_flag(), 1);
  const Open open = open_rows(rdram, script);
  int32_t k = open.untold;
  // The previous row is passed over, so one choice fewer remains and the last n is count - 2. With
  // rows 0, 1 and 2 open and topic 2 just told, n = 0 gives row 0 and n = 1 gives row 2. A single
  // open told row gives no topic.
  if (k < 0 && open.count >= 2)
    k = nth_open_row(rdram, script, call::random_number(rdram, open.count - 2), q - 1);
  hand_topic(rdram, script, io, k);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80244078, nok_02_PickNextTopic)

int32_t nok_02_GetTopicWords(guest::Rdram rdram, ScriptInstance script, bool) {
  // A number outside the table leaves the three local words as they were.
  if (const Nok02Topic row = nok_02_room::topic(rdram, ScriptArgs(script).next_int()); !row.is_null())
    for (int32_t k = 0; k < 3; ++k)
      script.localWords(k) = row.words(k);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80244224, nok_02_GetTopicWords)

int32_t nok_02_MarkTopicFinished(guest::Rdram rdram, ScriptInstance script, bool) {
  // A finished row fails may_choose, so later picks pass over it, whether or not it was told.
  if (const Nok02Topic row = nok_02_room::topic(rdram, ScriptArgs(script).next_int()); !row.is_null())
    call::evt_store_int(rdram, script, row.finished_flag(), 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x80244288, nok_02_MarkTopicFinished)

int32_t nok_02_GetTopicItem(guest::Rdram rdram, ScriptInstance script, bool) {
  if (const Nok02Topic row = nok_02_room::topic(rdram, ScriptArgs(script).next_int()); !row.is_null()) {
    const int32_t item = row.item();
    // The item is kept in the room's data as well as in local word 1, so it outlasts the script's
    // local words.
    data::nok_02_topic_item(rdram) = item;
    script.localWords(1) = item;
    // Reduces the item's type bit 0x4 to a plain 1 or 0 for the script.
    script.localWords(0) = (item_record(rdram, item).type_flags() & 0x4) != 0 ? 1 : 0;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok02Section, 0x802442E0, nok_02_GetTopicItem)

}  // namespace game
