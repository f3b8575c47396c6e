#pragma once

// Room nok_02's own functions: random roaming points inside a disc away from the player
// (and from a second NPC), a walk once round a circle, tests of how the player runs near
// NPCs, a burst of effects, a test of an integer, and a table of 20 topics chosen, read
// and marked through the script variables their rows name.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kNok02Section, 437);

// A topic: the three words handed to the script, the argument words of its open, told
// and finished flags, and its item.
struct Nok02Topic : guest::Record<Nok02Topic, 0x1C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, words, 0x00, 3);
  GUEST_FIELD(int32_t, open_flag, 0x0C);      // non-zero: the row may be chosen
  GUEST_FIELD(int32_t, told_flag, 0x10);      // zero: not told yet, chosen first
  GUEST_FIELD(int32_t, finished_flag, 0x14);  // non-zero: never chosen
  GUEST_FIELD(int32_t, item, 0x18);
};
inline constexpr int32_t kNok02Topics = 20, kNok02NoTopic = 255;
GUEST_DATA(kNok02Section, 0x80252784, kNok02TopicTable, guest::addr_t)
inline constexpr guest::GlobalRecordArray<Nok02Topic, kNok02Topics> nok_02_topics{data::kNok02TopicTable};
GUEST_DATA(kNok02Section, 0x802529B4, nok_02_topic_item, guest::Global<int32_t>)

// Script functions, 2 unless said. NPC arguments are NpcRecord addresses.
int32_t nok_02_SpawnThreeEffect7(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (A, B): local word 0 = 1 when the player runs close by A or A touches B; local word 2
// counts the running frames up to 2.
int32_t nok_02_TestRunNearOrTouch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local word 0 = 1 while the player walks (moving, not running two frames).
int32_t nok_02_TestPlayerWalking(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (A, B) or (A): local words 10 and 11 a point in the disc round (-150, 250) away from
// the player (and B), local word 12 the frames to walk there.
int32_t nok_02_PickRoamPointAvoiding(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_02_PickRoamPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC, x, z): once round the circle through the NPC and the point, 9 degrees a call; 0
// while walking.
int32_t nok_02_WalkNpcAroundCircle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_02_IsMultipleOf4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (out) and (in and out): topic numbers 1 to 20, 255 for none; local word 0 the row's
// first word.
int32_t nok_02_PickTopic(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_02_PickNextTopic(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (topic): its words into local words 0 to 2; its finished flag set; its item.
int32_t nok_02_GetTopicWords(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_02_MarkTopicFinished(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_02_GetTopicItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
