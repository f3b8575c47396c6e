// The partner command machine over frames: bringing a partner out, swapping it for
// another, putting it away and the quick changes, each through a change request and the
// partner's scripts, with the partner overlays loaded from a test cartridge and reached
// only through their descriptors' slots.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/section.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace partner_manager_test {
namespace {

using guest::addr_t;

// Two partner overlays linked at one address, as the game's are: partner 2's and
// partner 5's, each with its own init and callbacks at the same offsets.
constexpr addr_t kOverlayLink = 0x80420000;
// Both ranges are 0x100 bytes, and the highest offset used below is 0x60, so every function
// address falls inside the loaded range.
constexpr uint32_t kRomA = 0x03F40000, kRomB = 0x03F50000, kOverlaySize = 0x100;
GUEST_TEST_SECTION(kPartnerOverlayA, 732, kRomA, kOverlayLink, kOverlaySize);
GUEST_TEST_SECTION(kPartnerOverlayB, 733, kRomB, kOverlayLink, kOverlaySize);
// Only kInit gets a function in both sections. The other five addresses are registered for section
// A alone, which is what lets a test see whether loading B really removes A.
constexpr addr_t kInit = kOverlayLink + 0x10, kCanUse = kOverlayLink + 0x20, kCanAct = kOverlayLink + 0x30;
constexpr addr_t kPreBattle = kOverlayLink + 0x40, kPostBattle = kOverlayLink + 0x50;
constexpr addr_t kEnemyTest = kOverlayLink + 0x60;

std::vector<std::string> events;
// What both "can" callbacks of overlay A return. Tests set it to 0 to make the overlay refuse, and
// SetUp puts it back to 1.
int32_t slot_answer = 1;

// The suffix is added only when the callback received something other than the current partner
// NPC. An expected entry such as "init A" therefore also asserts that the right record was passed.
void log_with_npc(guest::Rdram rdram, const char* what, NpcRecord npc) {
  events.push_back(std::string(what) + (npc.address() == data::partner_npc(rdram) ? "" : " (not the partner NPC)"));
}
void overlay_a_init(guest::Rdram rdram, NpcRecord npc) { log_with_npc(rdram, "init A", npc); }
GUEST_FUNCTION(kPartnerOverlayA, kInit, overlay_a_init)
int32_t overlay_a_can_use(guest::Rdram rdram, NpcRecord npc) {
  log_with_npc(rdram, "can use A", npc);
  return slot_answer;
}
GUEST_FUNCTION(kPartnerOverlayA, kCanUse, overlay_a_can_use)
int32_t overlay_a_can_act(guest::Rdram rdram, NpcRecord npc) {
  log_with_npc(rdram, "can act A", npc);
  return slot_answer;
}
GUEST_FUNCTION(kPartnerOverlayA, kCanAct, overlay_a_can_act)
void overlay_a_pre_battle(guest::Rdram rdram, NpcRecord npc) { log_with_npc(rdram, "pre battle A", npc); }
GUEST_FUNCTION(kPartnerOverlayA, kPreBattle, overlay_a_pre_battle)
void overlay_a_post_battle(guest::Rdram rdram, NpcRecord npc) { log_with_npc(rdram, "post battle A", npc); }
GUEST_FUNCTION(kPartnerOverlayA, kPostBattle, overlay_a_post_battle)
int32_t overlay_a_enemy_test(guest::Rdram rdram, NpcRecord npc, NpcRecord enemy) {
  log_with_npc(rdram, "enemy test A", npc);
  // Returning the low byte of the enemy's address shows that the second argument arrives and that
  // the result is carried back: 0x80310042 gives 0x42.
  return static_cast<int32_t>(enemy.address() & 0xFF);
}
GUEST_FUNCTION(kPartnerOverlayA, kEnemyTest, overlay_a_enemy_test)
void overlay_b_init(guest::Rdram rdram, NpcRecord npc) { log_with_npc(rdram, "init B", npc); }
GUEST_FUNCTION(kPartnerOverlayB, kInit, overlay_b_init)

// The NPC services and the player's input lock, sound and time freeze as recording
// stand-ins; the partner NPC is one fixed record.
constexpr addr_t kNpc = 0x80300000;
constexpr int32_t kNpcIndex = 7;
// Reads the guest arguments and sets the result directly in the registers: r4 holds the first
// argument, r2 the return value. The result is a list index, not an address, so the code under
// test has to look the record up through stand_in_npc_by_index.
void stand_in_create_npc(uint8_t* rdram, recomp_context* ctx) {
  const NpcCreateInfo info(rdram, static_cast<uint32_t>(ctx->r4));
  char text[64];
  // For partner A this yields "create 04000100 00010002 0 0". The longest possible text is 42
  // characters, so the buffer of 64 cannot cut it off.
  std::snprintf(text, sizeof text, "create %08X %08X %X %X", info.flags().get(), info.animation().get(),
                info.update_callback().get(), info.draw_callback().get());
  events.push_back(text);
  ctx->r2 = kNpcIndex;
}
void stand_in_npc_by_index(uint8_t*, recomp_context* ctx) {
  // A 32-bit guest address is held sign-extended in the 64-bit register, so 0x80300000 becomes
  // 0xFFFFFFFF80300000. Any index other than 7 gives a null address.
  ctx->r2 = static_cast<uint32_t>(ctx->r4) == kNpcIndex ? recomp::sign_extend32(kNpc) : 0;
}
void stand_in_delete_npc(uint8_t*, recomp_context* ctx) {
  // Only the index is logged and the record's memory stays as it was, so values written to the NPC
  // survive a delete and a new creation unless the code under test resets them.
  events.push_back("delete " + std::to_string(static_cast<int32_t>(ctx->r4)));
}
void stand_in_lock(uint8_t*, recomp_context*) { events.push_back("lock"); }
void stand_in_unlock(uint8_t*, recomp_context*) { events.push_back("unlock"); }
void stand_in_sound(uint8_t*, recomp_context* ctx) {
  events.push_back("sound " + std::to_string(static_cast<int32_t>(ctx->r4)));
}
void stand_in_freeze(uint8_t*, recomp_context* ctx) {
  events.push_back("freeze " + std::to_string(static_cast<int32_t>(ctx->r4)));
}

struct StandIn {
  addr_t address;
  recomp_func_t* function;
};
const StandIn kStandIns[] = {
    {call::create_npc_basic.address, stand_in_create_npc},    {call::npc_by_list_index.address, stand_in_npc_by_index},
    {call::delete_npc_by_index.address, stand_in_delete_npc}, {call::player_begin_input_lock.address, stand_in_lock},
    {call::player_end_input_lock.address, stand_in_unlock},   {call::sound_start.address, stand_in_sound},
    {call::set_time_freeze_mode.address, stand_in_freeze},
};

constexpr int32_t kPartnerA = 2, kPartnerB = 5;
// The two animations differ so that the creation entry in the log tells which partner was made.
constexpr uint32_t kAnimA = 0x00010002, kAnimB = 0x00050003;

// The fixture gives each test two described partners, no partner out and an idle command machine.
// Tests then make a request, step frames and compare the event log, the running script's address
// and the command state.
class PartnerManagerTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    install_overlay_cartridge(rdram);
    for (const StandIn& s : kStandIns) {
      originals.push_back({s.address, get_function(static_cast<int32_t>(s.address))});
      recomp::overlays::replace_function(s.address, s.function);
    }
    events.clear();
    slot_answer = 1;
    // Each partner's scripts: the take-out and put-away run a few frames, the ability
    // longer, the update script until it is stopped.
    take_out = bytecode(0x000).op(op::PAUSE_FRAMES, 3).op(op::FINISH).end().start();
    // The four scripts start 0x100 apart, so together they fit in the 0x400 bytes that describe
    // copies for partner B.
    put_away = bytecode(0x100).op(op::PAUSE_FRAMES, 2).op(op::FINISH).end().start();
    ability = bytecode(0x200).op(op::PAUSE_FRAMES, 5).op(op::FINISH).end().start();
    // The pause is far longer than the 100 frames frames_until_idle allows, so where a test finds
    // this script gone, something stopped it.
    update = bytecode(0x300).op(op::PAUSE_FRAMES, 10000).op(op::FINISH).end().start();
    // The scripts must be written before this point, because describing partner B copies their
    // bytecode.
    describe(kPartnerA, kRomA, kAnimA, 0x00);
    describe(kPartnerB, kRomB, kAnimB, 0x400);
    // The callbacks are filled in after describe, which zeroes the whole descriptor. Partner B's
    // slots stay 0 and serve as the case of a partner without callbacks.
    const PartnerDescriptor a = partner_descriptor_table(rdram, kPartnerA);
    a.can_use_ability() = kCanUse;
    a.can_player_act() = kCanAct;
    a.pre_battle() = kPreBattle;
    a.post_battle() = kPostBattle;
    a.test_enemy_collision() = kEnemyTest;
    // Different from kAnimB, so a test can tell the landing animation from the one the NPC was
    // created with.
    partner_anim_table(rdram, kPartnerB).land() = 0x00050010;

    partner_state_reset(rdram);
    data::partner_command(rdram) = 0;
    data::partner_command_step(rdram) = 0;
    // -1 stands for no script, so running_script has no live id to find at the start.
    data::partner_script_id(rdram) = -1;
    player_stats(rdram).current_partner() = 0;
    const PlayerRecord player = player_record(rdram);
    // Values other than zero, so that a test can recognise the player's position when it turns up
    // as the partner's saved position.
    player.pos_x() = 10.0f;
    player.pos_y() = 0.0f;
    player.pos_z() = -20.0f;
    player.flags2() = 0;
  }
  void TearDown() override {
    for (const auto& [address, function] : originals)
      recomp::overlays::replace_function(address, function);
    ScriptTest::TearDown();
  }

  // A partner whose overlay has its scripts at `script_offset` apart from the other's.
  void describe(int32_t partner, uint32_t rom, uint32_t anim, uint32_t script_offset) {
    const PartnerDescriptor d = partner_descriptor_table(rdram, partner);
    // Clears every word first, so a slot that is not set below reads as 0 whatever the descriptor
    // held before.
    for (uint32_t i = 0; i < PartnerDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, d.address() + i, 0);
    d.rom_start() = rom;
    // The end is exclusive: partner A's range runs from 0x03F40000 up to, but not including,
    // 0x03F40100.
    d.rom_end() = rom + kOverlaySize;
    d.load_address() = kOverlayLink;
    d.init() = kInit;
    d.npc_anim() = anim;
    // Offset 0 means the originals, which need no copy. Partner B's offset of 0x400 puts its copy
    // directly behind them without overlap, so a script's address alone shows whose it is.
    if (script_offset != 0) {
      // Partner B's scripts are copies of A's at their own addresses.
      for (uint32_t i = 0; i < 0x400; i += 4)
        guest::store<uint32_t>(rdram, kBytecode + script_offset + i, guest::load<uint32_t>(rdram, kBytecode + i));
    }
    d.take_out_script() = take_out + script_offset;
    d.put_away_script() = put_away + script_offset;
    d.use_ability_script() = ability + script_offset;
    d.update_script() = update + script_offset;
  }

  // One frame as the game runs it: the render-hook pass (the machine) before the scripts.
  void frame() {
    // Since the machine runs first, a script that ends during this frame is noticed by the machine
    // in the next one. That is why the tests call frame() once more after a loop that waits for a
    // script to end.
    call::_use_partner_ability(rdram);
    update_scripts_frame(rdram);
  }
  // Runs frames until the command is back at idle; the number of frames it took.
  int frames_until_idle() {
    // The state is checked after the frame, so at least one frame runs even when the command is
    // idle at the call; a request just made needs that frame to be picked up. The limit turns a
    // stuck command into a test failure instead of a hang.
    for (int n = 1; n <= 100; ++n) {
      frame();
      if (data::partner_command(rdram) == kPartnerCommandIdle)
        return n;
    }
    ADD_FAILURE() << "the command never ended";
    return -1;
  }
  addr_t running_script() {
    // The stored address may belong to a script that has ended, so the instance is read only while
    // its id is still live. A result of 0 means that the partner has no running script.
    const ScriptInstance script(rdram, data::partner_script(rdram));
    return call::is_script_id_live(rdram, data::partner_script_id(rdram).get()) != 0 ? script.firstCommand() : 0;
  }
  // A partner out and following, as after a room entry.
  void bring_out_now(int32_t partner) {
    partner_request_change_quick(rdram, partner);
    // Overwrites whichever command the request chose, so the partner comes out the quick way
    // whether or not another one was out before.
    data::partner_command_request(rdram) = kPartnerCommandBringOutQuick;
    frames_until_idle();
    events.clear();
  }

  std::vector<std::pair<addr_t, recomp_func_t*>> originals;
  // Guest addresses of partner A's scripts. Partner B's are these plus 0x400.
  addr_t take_out = 0, put_away = 0, ability = 0, update = 0;
};

// Must match the format in stand_in_create_npc. The fixed parts state that a partner is created
// with flags 04000100 and with no update or draw callback.
std::string creation(uint32_t anim) {
  char text[64];
  std::snprintf(text, sizeof text, "create 04000100 %08X 0 0", anim);
  return text;
}

// Partner B's overlay, loaded over A's, leaves none of A's functions reachable: not even
// at the addresses where B has none of its own.
TEST_F(PartnerManagerTest, AnOverlayLoadedOverAnotherLeavesNoneOfTheOldOneReachable) {
  // kInit is left out because both overlays have a function there.
  const addr_t only_a[] = {kCanUse, kCanAct, kPreBattle, kPostBattle, kEnemyTest};
  // Sets the partner and calls the loader directly, bypassing the command machine. The loader does
  // not call init, so each "init" entry in this test comes from an explicit call through the guest
  // address.
  data::partner_current(rdram) = kPartnerA;
  partner_load_and_create(rdram);
  for (const addr_t a : only_a)
    EXPECT_NE(recomp::overlays::find_function(a), nullptr) << std::hex << a;
  guest::call_pointer<void(NpcRecord)>(rdram, kInit, NpcRecord(rdram, kNpc));

  data::partner_current(rdram) = kPartnerB;
  partner_load_and_create(rdram);
  for (const addr_t a : only_a)
    EXPECT_EQ(recomp::overlays::find_function(a), nullptr) << std::hex << a;
  // Fatal on purpose: the next line calls through this address.
  ASSERT_NE(recomp::overlays::find_function(kInit), nullptr);
  guest::call_pointer<void(NpcRecord)>(rdram, kInit, NpcRecord(rdram, kNpc));

  // And back: A's functions are found again.
  data::partner_current(rdram) = kPartnerA;
  partner_load_and_create(rdram);
  for (const addr_t a : only_a)
    EXPECT_NE(recomp::overlays::find_function(a), nullptr) << std::hex << a;
  // The list ends with a creation and no init, because init is not called after the third load.
  EXPECT_EQ(events,
            (std::vector<std::string>{creation(kAnimA), "init A", creation(kAnimB), "init B", creation(kAnimA)}));
}

// Follows the bring-out step by step: the request records what is wanted, the first frame loads
// and creates the partner and stops at step 2, and later frames wait there for the script.
TEST_F(PartnerManagerTest, BringingOutWithAnimationWaitsForTheTakeOutScript) {
  EXPECT_EQ(partner_request_change(rdram, kPartnerA), kPartnerCommandBringOut);
  // No frame has run yet, so the player's position was saved by the request itself.
  EXPECT_EQ(partner_saved_pos(rdram).x(), 10.0f);
  EXPECT_EQ(partner_saved_pos(rdram).z(), -20.0f);
  EXPECT_EQ(recomp::overlays::find_function(kInit), nullptr) << "no overlay is resident yet";

  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"lock", creation(kAnimA), "init A"}));
  EXPECT_EQ(data::partner_current(rdram), kPartnerA);
  EXPECT_EQ(player_stats(rdram).current_partner(), kPartnerA);
  EXPECT_EQ(data::partner_descriptor(rdram), partner_descriptor_table(rdram, kPartnerA).address());
  EXPECT_EQ(data::partner_npc(rdram), kNpc);
  EXPECT_EQ(data::partner_npc_index(rdram), kNpcIndex);
  const NpcRecord npc(rdram, kNpc);
  EXPECT_EQ(npc.npc_id(), -4);
  EXPECT_EQ(npc.collision_diameter(), 10);
  EXPECT_EQ(npc.collision_height(), 10);
  // The animated bring-out leaves the new NPC far below the ground at scale 0. The quick one
  // instead puts it at the saved position with scale 1.
  EXPECT_EQ(npc.pos().y(), -1000.0f);
  EXPECT_EQ(npc.scale().x(), 0.0f);
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandBringOut);
  EXPECT_EQ(data::partner_command_step(rdram), 2);

  // The take-out script runs as the partner's script, then the update script replaces it.
  const ScriptInstance script(rdram, data::partner_script(rdram));
  EXPECT_EQ(script.ownerNpcId(), static_cast<int32_t>(kNpc));
  EXPECT_EQ(script.groupMask(), 10);
  EXPECT_EQ(script.runPriority(), 20);
  int waited = 0;
  while (running_script() == take_out) {
    EXPECT_EQ(data::partner_command_step(rdram), 2);
    frame();
    ++waited;
    // Ends the loop if the script never finishes, which would otherwise hang the test.
    ASSERT_LT(waited, 50);
  }
  EXPECT_GT(waited, 1);
  EXPECT_EQ(data::partner_command_step(rdram), 2) << "the machine sees the script gone on its next run";
  frame();
  EXPECT_EQ(running_script(), update);
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandDone);
  EXPECT_EQ(events.back(), "unlock");
  // The pending mark outlasts the command's work: it is still 1 at the done state and drops to 0
  // in the frame that returns to idle.
  EXPECT_EQ(data::partner_change_pending(rdram), 1);
  frame();
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandIdle);
  EXPECT_EQ(data::partner_change_pending(rdram), 0);
}

TEST_F(PartnerManagerTest, ASwapWithAnimationReplacesTheOverlayBetweenItsTwoScripts) {
  bring_out_now(kPartnerA);
  EXPECT_EQ(running_script(), update);
  EXPECT_EQ(partner_request_change(rdram, kPartnerB), kPartnerCommandSwap);
  frame();
  // Only the putting away has begun. Partner A's NPC is not deleted until its script has ended.
  EXPECT_EQ(events, (std::vector<std::string>{"lock", "sound 13", "freeze 1"}));
  EXPECT_EQ(running_script(), put_away);
  EXPECT_EQ(data::partner_entry_mode(rdram), kEntrySwap);
  while (running_script() == put_away)
    frame();
  // One pass of the machine does the whole exchange: it lifts the freeze, deletes the old NPC,
  // loads and creates the new one, calls its init and freezes again for the take-out script.
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"lock", "sound 13", "freeze 1", "freeze 0", "delete 7", creation(kAnimB),
                                              "sound 14", "init B", "freeze 1"}));
  EXPECT_EQ(running_script(), take_out + 0x400) << "the new partner's take-out script";
  EXPECT_EQ(data::partner_current(rdram), kPartnerB);
  events.clear();
  while (running_script() == take_out + 0x400)
    frame();
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"unlock", "freeze 0"}));
  EXPECT_EQ(running_script(), update + 0x400);
  frame();
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandIdle);
  EXPECT_EQ(data::partner_entry_mode(rdram), kEntrySwap) << "the finish keeps a swap's entry mode";
  // Partner A's overlay is gone: its slot now reaches partner B's code.
  events.clear();
  // The same address ran "init A" while partner A was loaded; which overlay is resident decides
  // what it reaches.
  guest::call_pointer<void(guest::addr_t)>(rdram, kInit, kNpc);
  EXPECT_EQ(events, std::vector<std::string>{"init B"});
}

TEST_F(PartnerManagerTest, PuttingAwayWithAndWithoutAnimation) {
  bring_out_now(kPartnerB);
  // Partner 0 means no partner, so the request becomes a put-away.
  EXPECT_EQ(partner_request_change(rdram, 0), kPartnerCommandPutAway);
  frames_until_idle();
  // Unlike the swap, a plain put-away does not touch the time freeze.
  EXPECT_EQ(events, (std::vector<std::string>{"lock", "sound 13", "delete 7", "unlock"}));
  EXPECT_EQ(data::partner_current(rdram), 0);
  EXPECT_EQ(player_stats(rdram).current_partner(), 0);
  EXPECT_EQ(running_script(), 0u);

  bring_out_now(kPartnerB);
  // The quick form runs no script and neither locks input nor plays a sound. It reaches the done
  // state within a single frame.
  EXPECT_EQ(partner_request_change_alt(rdram, 0), kPartnerCommandPutAwayQuick);
  frame();
  EXPECT_EQ(events, std::vector<std::string>{"delete 7"});
  EXPECT_EQ(running_script(), 0u);
  EXPECT_EQ(data::partner_current(rdram), 0);
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandDone);
}

TEST_F(PartnerManagerTest, QuickSwapAndQuickBringOutFinishInTheirOwnFrames) {
  // Bringing out without animation: placed at the saved position, the landing animation.
  EXPECT_EQ(partner_request_change_alt(rdram, kPartnerB), kPartnerCommandBringOutQuick);
  // Set after the request, so that anything the request saved is replaced. The values differ from
  // the player's 10, 0 and -20, which shows that the NPC is placed from the saved position.
  partner_saved_pos(rdram).set(3.0f, 4.0f, 5.0f);
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"lock", creation(kAnimB), "init B"}));
  const NpcRecord npc(rdram, kNpc);
  EXPECT_EQ(npc.pos().x(), 3.0f);
  EXPECT_EQ(npc.pos().y(), 4.0f);
  EXPECT_EQ(npc.scale().y(), 1.0f);
  EXPECT_EQ(data::partner_entry_mode(rdram), kEntryQuick);
  frame();
  EXPECT_EQ(running_script(), update + 0x400);
  EXPECT_EQ(npc.animation(), 0x00050010u);
  EXPECT_EQ(events.back(), "unlock");
  frame();
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandIdle);
  EXPECT_EQ(data::partner_entry_mode(rdram), 0);

  // The quick swap: steps 0, 1 and 3 in one frame, the update script the next.
  events.clear();
  npc.vertical_speed() = 5.0f;
  EXPECT_EQ(partner_request_change_quick(rdram, kPartnerA), kPartnerCommandSwapQuick);
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"delete 7", creation(kAnimA), "init A"}));
  EXPECT_EQ(data::partner_command_step(rdram), 3);
  EXPECT_EQ(running_script(), 0u) << "the old update script was stopped";
  EXPECT_EQ(npc.vertical_speed(), 0.0f);
  frame();
  EXPECT_EQ(running_script(), update);
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandDone);
  EXPECT_EQ(data::partner_entry_mode(rdram), kEntrySwap);
}

TEST_F(PartnerManagerTest, TheAbilityRequestRunsItsScriptAndANewRequestWinsAtOnce) {
  bring_out_now(kPartnerA);
  // A value set by hand as a marker: it must survive the ability request, while silencing the
  // ability resets it to 0.
  data::partner_entry_mode(rdram) = 2;
  EXPECT_EQ(partner_try_use_ability(rdram), 1);  // runs the machine once itself
  EXPECT_EQ(events, std::vector<std::string>{"can use A"});
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandUseAbility);
  EXPECT_EQ(running_script(), ability);
  EXPECT_EQ(data::partner_entry_mode(rdram), 2) << "the ability leaves the entry mode alone";
  // Two frames stay within the script's pause of 5, so the stop below interrupts it before it
  // could finish by itself.
  frame();
  frame();
  // Silenced in the middle of the ability's wait: the ability script stops and the
  // machine stays in command 10 with nothing to do.
  partner_stop_ability(rdram);
  EXPECT_EQ(running_script(), 0u);
  for (int i = 0; i < 3; ++i)
    frame();
  EXPECT_EQ(data::partner_command(rdram), kPartnerCommandSilence);
  EXPECT_EQ(data::partner_command_step(rdram), 1);
  EXPECT_EQ(data::partner_entry_mode(rdram), 0);
}

TEST_F(PartnerManagerTest, TheAbilityIsRefusedWhereThePartsSay) {
  bring_out_now(kPartnerA);
  struct Case {
    const char* what;
    int32_t answer, controller;
    uint32_t held;
    std::vector<std::string> events;
  } cases[] = {
      {"the overlay refuses", 0, 0, 0, {"can use A"}},
      {"a second controller holds 0x4000", 1, 1, 0x4000, {"can use A", "sound 541"}},
  };
  // Each case sets all the inputs it depends on, so nothing carries over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    slot_answer = c.answer;
    status.partner_controller() = static_cast<uint8_t>(c.controller);
    partner_action(rdram).held_buttons() = c.held;
    EXPECT_EQ(partner_try_use_ability(rdram), 0);
    // In the second case the overlay agrees first, and only then does the held button refuse the
    // ability with sound 541.
    EXPECT_EQ(events, c.events);
    // A refusal must leave no request behind, or the next frame would act on it.
    EXPECT_EQ(data::partner_command_request(rdram), 0);
    EXPECT_EQ(data::partner_command(rdram), kPartnerCommandIdle);
  }
  // Without a descriptor nothing is asked.
  events.clear();
  data::partner_descriptor(rdram) = 0;
  EXPECT_EQ(partner_try_use_ability(rdram), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(PartnerManagerTest, TheDescriptorCallbacksSeeThePartnerNpc) {
  bring_out_now(kPartnerA);
  // A single 0 gives opposite answers below: the player permission passes it on as 0, while the
  // refusal test inverts it to 1.
  slot_answer = 0;
  EXPECT_EQ(partner_permits_player(rdram), 0);
  EXPECT_EQ(partner_ability_refused(rdram), 1);
  EXPECT_EQ(partner_is_walker(rdram), 1);
  EXPECT_EQ(partner_test_enemy_collision(rdram, NpcRecord(rdram, 0x80310042)), 0x42);
  partner_interrupt(rdram);
  EXPECT_EQ(running_script(), 0u) << "the interrupt stops the partner's script";
  // Restarts the update script at once, without a frame, and queues the done command for the
  // machine's next run.
  partner_post_battle(rdram);
  EXPECT_EQ(running_script(), update);
  EXPECT_EQ(data::partner_command_request(rdram), kPartnerCommandDone);
  EXPECT_EQ(events,
            (std::vector<std::string>{"can act A", "can use A", "enemy test A", "pre battle A", "post battle A"}));

  // Partner B has no callbacks: the tests pass without calling anything.
  bring_out_now(kPartnerB);
  partner_request_change_quick(rdram, kPartnerB);
  EXPECT_EQ(partner_permits_player(rdram), 1);
  EXPECT_EQ(partner_ability_refused(rdram), 0);
  EXPECT_EQ(partner_test_enemy_collision(rdram, NpcRecord(rdram, 0x80310042)), 0);
  // Clears only the current partner; the descriptor is cleared separately further down, so the two
  // guards are tested apart.
  data::partner_current(rdram) = 0;
  partner_post_battle(rdram);
  EXPECT_EQ(data::partner_command_request(rdram), 0) << "nothing at all without a partner";
  EXPECT_TRUE(events.empty());
  // Without a descriptor the two unguarded questions answer as for a partner without
  // callbacks instead of reading guest address 0.
  data::partner_descriptor(rdram) = 0;
  EXPECT_EQ(partner_is_walker(rdram), 1);
  EXPECT_EQ(partner_ability_refused(rdram), 0);
}

TEST_F(PartnerManagerTest, TheFieldItemUseLoadsItsOverlayAndStartsItsScript) {
  // Each word of the pattern contains its own offset, so a short or shifted copy shows up at the
  // exact word.
  constexpr uint32_t kItemRom = 0x03F60000;
  for (uint32_t i = 0; i < 0x40; i += 4)
    put_cartridge_word(kItemRom + i, 0xA1100000 | i);
  const FieldItemOverlay overlay = field_item_overlay(rdram);
  overlay.rom_start() = kItemRom;
  overlay.rom_end() = kItemRom + 0x40;
  // Points at the bytecode from SetUp, because the overlay itself holds just the test pattern and
  // no script.
  overlay.use_script() = ability;
  player_stats(rdram).items(3) = 0x8A;
  const int32_t id = call::field_use_item(rdram, 3);
  EXPECT_EQ(data::used_item_index(rdram), 3);
  for (uint32_t i = 0; i < 0x40; i += 4)
    ASSERT_EQ(guest::load<uint32_t>(rdram, kFieldItemOverlayAddress + i), 0xA1100000 | i) << i;
  const ScriptInstance script = find_script_by_id(rdram, id);
  ASSERT_FALSE(script.is_null());
  EXPECT_EQ(script.firstCommand(), ability);
  // The script receives the item held in slot 3, 0x8A, and not the slot number.
  EXPECT_EQ(script.localWords(10), 0x8A);
  EXPECT_EQ(script.runPriority(), 1);
}

// With no flags set, actions 0 and 2 allow partner 6 and action 3 does not. Action 33 allows
// partners 9 and 4 but not 6, and flag 0x800 refuses even where the action would allow it.
TEST_F(PartnerManagerTest, TheAbilityMayStartOnlyInTheActionsThatAllowIt) {
  struct Case {
    uint32_t flags;
    // Signed, so the last case stores -1, whose byte is 0xFF; it must be refused as 255 and not
    // pass as a number below the allowed actions.
    int8_t action;
    int32_t partner, result;
  } cases[] = {
      {0, 0, 6, 1},  {0, 2, 6, 1},     {0, 3, 6, 0},      {0, 33, 9, 1}, {0, 33, 4, 1},
      {0, 33, 6, 0}, {0x800, 0, 9, 0}, {0x800, 33, 9, 0}, {0, -1, 9, 0},  // 255 as an unsigned byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.action << " " << c.partner);
    player_record(rdram).flags() = c.flags;
    player_record(rdram).action_state() = c.action;
    EXPECT_EQ(call::partner_can_start_ability(rdram, c.partner), c.result);
  }
  EXPECT_EQ(call::callback_always_true(rdram), 1);
}

TEST_F(PartnerManagerTest, TheRoomEntryStartsTheUpdateScriptUnlessAnAbilityCarriesOver) {
  for (const int carried : {0, 1}) {
    SCOPED_TRACE(carried);
    partner_state_reset(rdram);
    data::partner_current(rdram) = kPartnerA;
    call::partner_load_and_create(rdram);
    // Drops the creation entry, so the log below holds only what the room entry itself does.
    events.clear();
    partner_action(rdram).partner_ability_active() = static_cast<uint8_t>(carried);
    partner_saved_pos(rdram).set(0.0f, 0.0f, 0.0f);
    data::partner_command_request(rdram) = kPartnerCommandRoomEntry;
    // Makes sure that an update script found running afterwards was started by this room entry and
    // not by the previous pass of the loop.
    call::stop_scripts_with_id(rdram, data::partner_script_id(rdram).get());
    frame();
    EXPECT_EQ(data::partner_command_step(rdram), 2);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"lock", "init A", "unlock"}));
    EXPECT_EQ(data::partner_command(rdram), kPartnerCommandDone);
    EXPECT_EQ(running_script(), carried != 0 ? 0u : update);
    // The saved position was zeroed above, so 10 means it was copied from the player; with a
    // carried ability it stays untouched.
    EXPECT_EQ(partner_saved_pos(rdram).x(), carried != 0 ? 0.0f : 10.0f);
    EXPECT_EQ(data::partner_entry_mode(rdram), kEntryRoom);
  }
}

// With the lock held, the real button 0x8000 is kept out, yet the press asked for through bit 0x4
// of flags2 still gets in as 0x4004.
TEST_F(PartnerManagerTest, ThePlayerInjectsAPressEvenUnderTheLock) {
  partner_action(rdram).lock_count() = 1;
  status.buttons_pressed(0) = 0x8000;
  player_record(rdram).flags2() = 0x4 | 0x1;
  call::_use_partner_ability(rdram);
  EXPECT_EQ(partner_action(rdram).pressed_buttons(), 0x4004u);
  // The request bit is used up and 0x40000000 is set, while the unrelated bit 0x1 stays: 0x5
  // becomes 0x40000001.
  EXPECT_EQ(player_record(rdram).flags2(), 0x40000001u);
  call::_use_partner_ability(rdram);
  // The injected press lasts one pass, and the real button is still shut out by the lock.
  EXPECT_EQ(partner_action(rdram).pressed_buttons(), 0u);
}

}  // namespace
}  // namespace partner_manager_test
}  // namespace game::testing
