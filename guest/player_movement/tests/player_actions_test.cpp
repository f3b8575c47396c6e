// Action changes and the overlay loads they cause, the starters, the free-state query
// and the button checks, over tables of cases.

#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace game::player_testing {
namespace player_actions_test {
namespace {

// A resident stand-in handler: records the state it ran in and takes the change over;
// in state `kChainFrom` it changes once more, to `kChainTo`.
constexpr uint32_t kRecordingHandler = 0x80400000;
// Jumping changes to falling from inside its own handler, which gives the dispatch loop a second
// change to deal with in the same call. Falling does not chain further, so the loop ends.
constexpr int32_t kChainFrom = kActionJumping, kChainTo = kActionFalling;
std::vector<int32_t>& handled() {
  static std::vector<int32_t> states;
  return states;
}
void recording_handler(uint8_t* rdram, recomp_context*) {
  const PlayerRecord player = player_record(rdram);
  handled().push_back(player.action_state());
  // The flag is cleared before the chained change, because player_change_action sets it again.
  // Clearing it afterwards would wipe out the second change and the falling handler would not run
  // in this frame.
  player.flags() &= ~PlayerRecord::kActionChanged;
  if (player.action_state() == kChainFrom)
    player_change_action(rdram, kChainTo);
}

// Puts the player on a flat floor with each of the 39 action table entries pointing at the
// recorder, so a test sees which states were dispatched without running the actions' own code.
class PlayerActions : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    recomp::overlays::replace_function(kRecordingHandler, recording_handler);
    recomp::overlays::replace_function(call::sound_halt.address, [](uint8_t*, recomp_context* ctx) {
      halted.push_back(static_cast<int32_t>(ctx->r4));
    });
    // Both logs are static and keep their contents between tests, so they are emptied here.
    handled().clear();
    halted.clear();
    world->add_floor(-200, -200, 200, 200, 0.0f);
    world->install();
    player = place_player(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < 39; ++i)
      action_table(rdram, i).handler() = kRecordingHandler;
  }
  PlayerRecord player{nullptr, 0};
  static inline std::vector<int32_t> halted;
};

TEST_F(PlayerActions, TheDispatchLoopLoadsAnOverlayOnlyOnAChangeToAnotherRange) {
  struct Case {
    const char* what;
    // ROM start of the overlay taken to be in memory; 0 means none. It is compared with the
    // overlay of the new action to decide whether a copy is needed.
    uint32_t loaded_before;
    bool change;
    int32_t state;
    std::vector<RomLoad> loads;
    uint32_t loaded_after;
  };
  // An overlay's load ends where the next one begins: walking runs from kWalkingRom to
  // kJumpingRom. The action overlays share the address 0x802B6000, so one replaces another. A
  // resident action leaves the loaded word alone, and the copy stays valid for a return to it.
  const Case cases[] = {
      {"a change into another overlay copies it",
       kStandingRom,
       true,
       kActionWalking,
       {{kWalkingRom, kJumpingRom, 0x802B6000}},
       kWalkingRom},
      {"two states of one overlay share the copy", kWalkingRom, true, kActionRunning, {}, kWalkingRom},
      {"a resident handler loads nothing", kWalkingRom, true, kActionBounce, {}, kWalkingRom},
      {"without a change nothing is loaded", kStandingRom, false, kActionWalking, {}, kStandingRom},
      {"after the reset the overlay is copied again",
       0,
       true,
       kActionStanding,
       {{kStandingRom, kWalkingRom, 0x802B6000}},
       kStandingRom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rom_loads().clear();
    handled().clear();
    data::loaded_action_rom(rdram) = c.loaded_before;
    player.action_state() = static_cast<int8_t>(c.state);
    // State and flag are written directly instead of through player_change_action, because the row
    // without a change needs a new state whose flag is not set.
    player.flags() = c.change ? PlayerRecord::kActionChanged : 0;
    player_update_action(rdram);
    EXPECT_EQ(rom_loads(), c.loads);
    EXPECT_EQ(data::loaded_action_rom(rdram), c.loaded_after);
    EXPECT_EQ(handled(), std::vector<int32_t>{c.state}) << "the handler runs once";
  }
}

TEST_F(PlayerActions, AChangeMadeByAHandlerRunsTheNextHandlerInTheSameFrame) {
  // With the standing overlay marked as loaded, the jump has to copy its own, and the single load
  // expected below is that one.
  data::loaded_action_rom(rdram) = kStandingRom;
  player_change_action(rdram, kChainFrom);
  player_update_action(rdram);
  EXPECT_EQ(handled(), (std::vector<int32_t>{kChainFrom, kChainTo}));
  EXPECT_EQ(player.action_state(), kChainTo);
  // The previous state is jumping and not the state before the jump, since the chained change
  // recorded it anew.
  EXPECT_EQ(player.prev_action_state(), kChainFrom);
  EXPECT_EQ(rom_loads(), (std::vector<RomLoad>{{kJumpingRom, kSteppingUpRom, 0x802B6000}}))
      << "jumping and falling share overlay 693";
  // Clearing the word makes the next change copy its overlay again even if it is the one used
  // last.
  player_reset_action_state(rdram);
  EXPECT_EQ(data::loaded_action_rom(rdram), 0u);
}

// Each row asks for one change out of the hammer state and checks which state results and which
// flags moved.
TEST_F(PlayerActions, ChangesFollowTheirRules) {
  struct Case {
    const char* what;
    uint32_t flags, flags2;
    int8_t hazard_kind;
    int8_t partner;
    uint8_t ability_active;
    int32_t request;
    // kActionHammer here means that the request was refused and the player stayed in the starting
    // state.
    int32_t state_after;
    // Masks, not full values: bits to find set and bits to find clear in flags, then bits to find
    // set in flags2. Bits outside them are not compared.
    uint32_t flags_set, flags_clear, flags2_set;
  };
  constexpr uint32_t kChanged = PlayerRecord::kActionChanged;
  // Under restricted actions 11 is still taken, while 12 and -1 are refused. The hazard refusals
  // need the right partner and its active ability together: partner 7 without the ability lets the
  // hit through.
  const Case cases[] = {
      {"an ordinary change", 0, 0, 0, 0, 0, kActionWalking, kActionWalking, kChanged, 0, 0},
      {"restricted: 12 and above are refused", 0, PlayerRecord::kRestrictedActions, 0, 0, 0, 12, kActionHammer, 0,
       kChanged, 0},
      {"restricted: a negative request is refused", 0, PlayerRecord::kRestrictedActions, 0, 0, 0, -1, kActionHammer, 0,
       kChanged, 0},
      {"restricted: 11 is taken", 0, PlayerRecord::kRestrictedActions, 0, 0, 0, 11, 11, kChanged, 0, 0},
      {"a hazard of kind 3 knocks back", 0, 0, 3, 0, 0, kActionHitHazardFloor, kActionHazardKnockback, kChanged, 0, 0},
      {"partner 7's ability refuses the hazard", 0, 0, 0, 7, 1, kActionHitHazardFloor, kActionHammer,
       PlayerRecord::kHazardRefused, kChanged, PlayerRecord::kFlag2_04},
      {"partner 4's ability refuses the knockback", 0, 0, 0, 4, 1, kActionHazardKnockback, kActionHammer,
       PlayerRecord::kHazardRefused, kChanged, PlayerRecord::kFlag2_04},
      {"partner 7 without its ability does not", 0, 0, 0, 7, 0, kActionHitHazardFloor, kActionHitHazardFloor, kChanged,
       0, 0},
      {"sliding ends a timed move", PlayerRecord::kTimedMove, 0, 0, 0, 0, kActionSliding, kActionSliding,
       kChanged | PlayerRecord::kFlag10, PlayerRecord::kTimedMove, 0},
      {"a contact hit marks flag2_04", 0, 0, 0, 0, 0, kActionContactHit, kActionContactHit, kChanged, 0,
       PlayerRecord::kFlag2_04},
      {"any change but the spin ends the spin draw", PlayerRecord::kSpinDraw, PlayerRecord::kSpinActive, 0, 0, 0,
       kActionStanding, kActionStanding, kChanged, PlayerRecord::kSpinDraw, 0},
      {"the spin keeps its draw", PlayerRecord::kSpinDraw, PlayerRecord::kSpinActive, 0, 0, 0, kActionGroundSpin,
       kActionGroundSpin, kChanged | PlayerRecord::kSpinDraw, 0, PlayerRecord::kSpinActive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.action_state() = kActionHammer;
    player.flags() = c.flags;
    player.flags2() = c.flags2;
    player.hazard_kind() = c.hazard_kind;
    player_stats(rdram).current_partner() = c.partner;
    partner_action(rdram).partner_ability_active() = c.ability_active;
    player_change_action(rdram, c.request);
    EXPECT_EQ(player.action_state(), c.state_after);
    EXPECT_EQ(player.flags() & c.flags_set, c.flags_set);
    EXPECT_EQ(player.flags() & c.flags_clear, 0u);
    EXPECT_EQ(player.flags2() & c.flags2_set, c.flags2_set);
    // The previous state is compared just for changes that were taken.
    if (c.state_after != kActionHammer) {
      EXPECT_EQ(player.prev_action_state(), kActionHammer);
    }
  }
}

// Follows what an action owns through three changes: its input lock, its looping sound and its
// effect. Each has to be released when the action ends, or it would stay with the next one.
TEST_F(PlayerActions, AnActionsLockSoundAndEffectEndWithIt) {
  player_begin_input_lock(rdram);
  // Marks the lock just taken as belonging to the current action, which tells the change to
  // release it.
  player.flags() |= PlayerRecord::kActionInputLock;
  player.flags2() = PlayerRecord::kRestrictedActions;
  // 20 is above the limit of 11 under restricted actions, so the change is refused, yet the lock
  // is released all the same. The release therefore comes before the refusal.
  player_change_action(rdram, 20);
  EXPECT_EQ(player.input_lock_count(), 0) << "released even though the change is refused";
  EXPECT_EQ(player.flags() & PlayerRecord::kInputLocked, 0u);
  player.flags2() = 0;
  spin_state(rdram).spin_sound() = 0x21B;
  constexpr addr_t kEffect = 0x801E0000, kEffectData = 0x801E0100;
  // The effect is reached in two steps: the word at 0x0C of the effect points to its data, and the
  // field at 0x24 of that data is where the finish is signalled. It starts at 0 so that the 10
  // found later must have been written.
  guest::store<uint32_t>(rdram, kEffect + 0x0C, kEffectData);
  guest::store<int32_t>(rdram, kEffectData + 0x24, 0);
  player.action_effect() = kEffect;
  player_change_action(rdram, kActionGroundSpin);
  EXPECT_TRUE(halted.empty()) << "the spin keeps its sound";
  EXPECT_EQ(player.action_effect(), kEffect);
  // Leaving the spin is what stops sound 0x21B, signals the effect and drops the pointer to it;
  // the change into the spin above left them alone.
  player_change_action(rdram, kActionStanding);
  EXPECT_EQ(halted, std::vector<int32_t>{0x21B});
  EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + 0x24), 10) << "the effect is told to finish";
  EXPECT_EQ(player.action_effect(), 0u);
  player_change_action(rdram, kActionCarriedByWhirl);
  EXPECT_EQ(player.prev_action_state(), 0) << "the whirl starts from nothing";
}

TEST_F(PlayerActions, TheStartersSetTheirCoefficientsAfterTheChange) {
  struct Case {
    int32_t stick_x, stick_y;
    int32_t state;
  };
  // The two sticks have lengths of about 54.5 and 55.2, from the roots of 2965 and 3044, so the
  // switch from walking to running falls between them. A centred stick gives walking.
  for (const Case c : {Case{39, 38, kActionWalking}, Case{40, 38, kActionRunning}, Case{0, 0, kActionWalking}}) {
    player.stick_x() = c.stick_x;
    player.stick_y() = c.stick_y;
    player_start_walk_or_run(rdram);
    EXPECT_EQ(player.action_state(), c.state) << c.stick_x << ", " << c.stick_y;
  }
  player_start_bounce(rdram);
  EXPECT_EQ(player.action_state(), kActionBounce);
  EXPECT_EQ(player.jump_v0(), 10.0f);
  // The coefficients are compared as bits, so a value that is merely close fails. 0x3F4CCCCD is
  // 0.8 as a float.
  EXPECT_EQ(std::bit_cast<uint32_t>(player.jump_v2().get()), 0x3F4CCCCDu);
  player_start_fall_curve(rdram);
  EXPECT_EQ(player.action_state(), kActionFalling);
  // About -0.2871, and the v3 value below is about 0.01152. They are read after the starter
  // returns, so a change that overwrote them would show.
  EXPECT_EQ(std::bit_cast<uint32_t>(player.jump_v1().get()), 0xBE92FEC5u);
  EXPECT_EQ(std::bit_cast<uint32_t>(player.jump_v3().get()), 0x3C3CBE62u);
  player_start_partner_hop(rdram);
  EXPECT_EQ(player.jump_v0(), 8.0f);
  EXPECT_NE(player.flags() & PlayerRecord::kNoInputMove, 0u);
  player.flags() = 0;
  player_force_move(rdram, 30, 90.0f, kWalkSpeed);
  EXPECT_EQ(player.action_state(), kActionWalking) << "at the walking speed";
  // nextafter gives the smallest float above the walking speed, which pins the limit exactly: the
  // walking speed itself still walks and anything above it runs.
  player_force_move(rdram, 30, 90.0f, std::nextafter(kWalkSpeed, 10.0f));
  EXPECT_EQ(player.action_state(), kActionRunning) << "just above it";
  EXPECT_EQ(player.forced_move_frames(), 30);
  EXPECT_EQ(player.move_heading(), 90.0f);
}

// The query can also set kFlag2_04 as a side effect, so each row checks the answer and the mark
// separately.
TEST_F(PlayerActions, TheFreeStatesAreTheGroundStatesTheSpinAndTheWhirl) {
  struct Case {
    int8_t state;
    int8_t partner;
    uint8_t active, ability;
    int32_t free;
    bool marks;
  };
  // States 0 and 2 are free, 3 and -1 are not. State 33 depends on the partner: 9 is free with its
  // ability active and is marked without it. For partner 1 the ability id counts too: when active,
  // 6 is free, 4 is refused with the mark and 5 is refused without it.
  const Case cases[] = {
      {0, 0, 0, 0, 1, false},  {2, 0, 0, 0, 1, false},  {3, 0, 0, 0, 0, false},  {-1, 0, 0, 0, 0, false},
      {26, 0, 0, 0, 1, false}, {31, 0, 0, 0, 1, false}, {33, 9, 1, 0, 1, false}, {33, 9, 0, 0, 0, true},
      {33, 8, 0, 0, 0, true},  {33, 1, 1, 6, 1, false}, {33, 1, 0, 7, 0, false}, {33, 1, 1, 4, 0, true},
      {33, 1, 1, 5, 0, false},
  };
  for (const Case& c : cases) {
    player.action_state() = c.state;
    // Cleared for each row because a mark left by the row before would look like this row's own.
    player.flags2() = 0;
    player_stats(rdram).current_partner() = c.partner;
    partner_action(rdram).partner_ability_active() = c.active;
    partner_action(rdram).partner_ability_id() = c.ability;
    EXPECT_EQ(player_state_is_free(rdram), c.free) << int{c.state} << " partner " << int{c.partner};
    EXPECT_EQ((player.flags2() & PlayerRecord::kFlag2_04) != 0, c.marks) << int{c.state};
  }
}

// Runs four different button checks over one table, with the check column choosing the function. A
// row whose state_after equals its starting state is a refusal.
TEST_F(PlayerActions, TheButtonChecksOverATableOfButtonWords) {
  enum Check { kJump, kHammer, kSpin, kMidair };
  struct Case {
    const char* what;
    Check check;
    uint32_t pressed, held, flags, flags2;
    // The levels begin at different values: hammer 0 can swing and -1 means no hammer, while boots
    // 0 give no second jump, 1 the spin jump and 2 the tornado jump.
    int8_t state, boots, hammer;
    // Frames in the air and the air frame of the apex. The second jump is taken at 10 and 6 and at
    // 17 and 6, but refused at apex 5 and at 18 frames, so the limits lie at an apex of 6 and 17
    // frames.
    int16_t air, apex;
    int32_t state_after;
  };
  constexpr uint32_t kA = kButtonA, kB = kButtonB, kZ = kButtonZ;
  // Pressed and held are separate words. The row with A held but B newly pressed does not jump, so
  // holding the button is not enough; C-down, by contrast, blocks the spin while it is merely
  // held.
  const Case cases[] = {
      {"A jumps", kJump, kA, kA, 0, 0, 0, 0, 0, 0, 0, kActionJumping},
      {"no A, no jump", kJump, kB, kA, 0, 0, 0, 0, 0, 0, 0, kActionStanding},
      {"the inspect icon keeps A", kJump, kA, 0, 0, PlayerRecord::kInspectIconOn, 0, 0, 0, 0, 0, kActionStanding},
      {"B swings the hammer", kHammer, kB, 0, 0, 0, 0, 0, 0, 0, 0, kActionHammer},
      {"no hammer, no swing", kHammer, kB, 0, 0, 0, 0, 0, -1, 0, 0, kActionStanding},
      {"not while falling", kHammer, kB, 0, PlayerRecord::kFalling, 0, 0, 0, 0, 0, 0, kActionStanding},
      {"Z spins", kSpin, kZ, 0, 0, 0, 1, 0, 0, 0, 0, kActionGroundSpin},
      {"not with C-down held", kSpin, kZ, kButtonCDown, 0, 0, 1, 0, 0, 0, 0, kActionWalking},
      {"not in the air", kSpin, kZ, 0, 0, 0, kActionJumping, 0, 0, 0, 0, kActionJumping},
      {"not in a partner ability", kSpin, kZ, 0, 0, 0, kActionPartnerAbility, 0, 0, 0, 0, kActionPartnerAbility},
      {"not during a timed move", kSpin, kZ, 0, PlayerRecord::kTimedMove, 0, 0, 0, 0, 0, 0, kActionStanding},
      {"A in the air with the first boots", kMidair, kA, 0, 0, 0, kActionFalling, 1, 0, 10, 6, kActionSpinJump},
      {"and with the second", kMidair, kA, 0, 0, 0, kActionFalling, 2, 0, 17, 6, kActionTornadoJump},
      {"no boots, no second jump", kMidair, kA, 0, 0, 0, kActionFalling, 0, 0, 10, 6, kActionFalling},
      {"too soon after the apex", kMidair, kA, 0, 0, 0, kActionFalling, 1, 0, 10, 5, kActionFalling},
      {"too long in the air", kMidair, kA, 0, 0, 0, kActionFalling, 1, 0, 18, 6, kActionFalling},
      {"not while carrying", kMidair, kA, 0, 0, PlayerRecord::kCarryPoseA, kActionFalling, 1, 0, 10, 6, kActionFalling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.action_state() = c.state;
    player.buttons_pressed() = c.pressed;
    player.buttons_held() = c.held;
    player.flags() = c.flags;
    player.flags2() = c.flags2;
    player.air_frames() = c.air;
    player.apex_air_frames() = c.apex;
    player_stats(rdram).boots_level() = c.boots;
    player_stats(rdram).hammer_level() = c.hammer;
    // Nothing stands in front and collider 0 is underfoot in each row, so the result depends on
    // the columns of the table alone.
    player_contact(rdram).front_collider() = -1;
    player_contact(rdram).floor_collider() = 0;
    // The jump and hammer checks return 1 exactly when they change the action, so their expected
    // answer follows from the two states.
    const bool changes = c.state_after != c.state;
    switch (c.check) {
      case kJump:
        EXPECT_EQ(check_input_jump(rdram), changes ? 1 : 0);
        break;
      case kHammer:
        EXPECT_EQ(check_input_hammer(rdram), changes ? 1 : 0);
        break;
      case kSpin:
        // No result is checked for the spin; the comparison of states after the switch covers it.
        check_input_spin(rdram);
        break;
      case kMidair:
        check_input_midair_jump(rdram);
        // A second jump also sets kAirborneSuppressed, and a refused one must leave it clear.
        EXPECT_EQ((player.flags() & PlayerRecord::kAirborneSuppressed) != 0, changes);
        break;
    }
    EXPECT_EQ(player.action_state(), c.state_after);
  }
}

}  // namespace
}  // namespace player_actions_test
}  // namespace game::player_testing
