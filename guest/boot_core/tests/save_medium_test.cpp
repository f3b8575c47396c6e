// The save medium on the runtime's flash services: the records' checks, the settings
// record's two copies, the rotation of game saves over many saves (against a model of
// the rotation and a reader of the flash image, both written here), fall-back from a
// corrupted copy, deletion, failed writes, and the power cut between page writes.

#include "boot_core/save_medium.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/vivezuzor.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "recomp/save_medium.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace save_medium_test {
namespace {

using guest::addr_t;

constexpr char kMagic[] = "TARVOLO SAVE v1";
constexpr uint32_t kSectorBytes = kFlashPageSize * kFlashSectorPages;
constexpr addr_t kEncounterSaved = 0x800B0F10 + 0xB0;

// The flash image as the save file holds it, read apart from the guest code.
struct FlashImage {
  std::vector<uint8_t> bytes = recomp::save_buffer_copy();

  uint32_t word(uint32_t offset) const {
    return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 | uint32_t{bytes[offset + 2]} << 8 |
           bytes[offset + 3];
  }
  // A record at `offset` of `size` bytes passes the magic, complement and sum tests.
  bool valid(uint32_t offset, uint32_t size) const {
    for (size_t i = 0; i < sizeof kMagic; ++i) {
      if (bytes[offset + i] != static_cast<uint8_t>(kMagic[i]))
        return false;
    }
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size; i += 4)
      sum += word(offset + i);
    return word(offset + 0x30) == ~word(offset + 0x34) && word(offset + 0x30) == sum;
  }
  struct Save {
    int32_t slot;
    uint32_t count;
    uint8_t content;  // the first byte of the saved player data
    bool operator==(const Save&) const = default;
  };
  std::optional<Save> save_in(int32_t sector) const {
    const uint32_t offset = static_cast<uint32_t>(sector) * kSectorBytes;
    if (!valid(offset, GameSaveRecord::kSize))
      return std::nullopt;
    return Save{static_cast<int32_t>(word(offset + 0x38)), word(offset + 0x3C), bytes[offset + 0x40]};
  }
};

// The rotation as the save format intends it, kept apart from the guest code: where
// each save goes, and what each sector then holds.
struct RotationModel {
  std::array<std::optional<FlashImage::Save>, kSaveSectors> sectors;
  std::array<int32_t, kSaveSectors> last_count{};  // what each sector held when it last validated
  int32_t next = 0;
  uint32_t count = 0;

  std::optional<int32_t> newest(int32_t slot) const {
    std::optional<int32_t> best;
    for (int32_t d = 0; d < kSaveSectors; ++d) {
      if (sectors[d] && sectors[d]->slot == slot && (!best || sectors[d]->count > sectors[*best]->count))
        best = d;
    }
    return best;
  }
  void save(int32_t slot, uint8_t content) {
    std::array<bool, kSaveSectors> held_newest{};
    for (int32_t d = 0; d < kSaveSectors; ++d) {
      if (sectors[d])
        last_count[d] = static_cast<int32_t>(sectors[d]->count);
    }
    for (int32_t s = 0; s < kSaveSlots; ++s) {
      if (const auto d = newest(s))
        held_newest[*d] = true;
    }
    int32_t lowest = 0x7FFFFFFF;
    for (int32_t d = 0; d < kSaveSectors; ++d) {
      if (!held_newest[d] && last_count[d] < lowest) {
        lowest = last_count[d];
        next = d;
      }
    }
    sectors[next] = FlashImage::Save{slot, ++count, content};
  }
};

// Stand-ins in front of the runtime's flash services: a countdown of page writes and
// erases after which the power is cut, and writes that the flash refuses.
struct PowerCut {};
struct FlashFaults {
  static inline int operations_left = -1;  // -1: never cut
  static inline int refuse_write = -1;     // the page number whose write fails
  static inline recomp_func_t* write = nullptr;
  static inline recomp_func_t* erase = nullptr;
  static void count_operation() {
    if (operations_left == 0)
      throw PowerCut{};
    if (operations_left > 0)
      --operations_left;
  }
  static void write_page(uint8_t* rdram, recomp_context* ctx) {
    count_operation();
    if (static_cast<int32_t>(ctx->r4) == refuse_write) {
      ctx->r2 = -1;
      return;
    }
    write(rdram, ctx);
  }
  static void erase_page(uint8_t* rdram, recomp_context* ctx) {
    count_operation();
    erase(rdram, ctx);
  }
};

class SaveMediumTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the script engine's resolver
    recomp::set_save_type(recomp::SaveType::Flash);
    recomp::save_clear(0, recomp::save_buffer_size(recomp::SaveType::Flash), 0xFF);
    guest::write_string(rdram, data::kSaveMagic, kMagic);
    FlashFaults::operations_left = -1;
    FlashFaults::refuse_write = -1;
    FlashFaults::write = get_function(static_cast<int32_t>(call::osFlashWriteArray_recomp.address));
    FlashFaults::erase = get_function(static_cast<int32_t>(call::osFlashSectorErase_recomp.address));
    recomp::overlays::replace_function(call::osFlashWriteArray_recomp.address, FlashFaults::write_page);
    recomp::overlays::replace_function(call::osFlashSectorErase_recomp.address, FlashFaults::erase_page);
    reboot();
  }

  // What a fresh start leaves: the zero-initialised tables and buffers, and the game
  // status that game_init prepares.
  void reboot() {
    status = test_data::install_game_status(rdram);
    for (addr_t a = save_scan_buffer.address; a < data::next_save_sector.address + 4; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (addr_t i = 0; i < GameSaveRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, game_save.address + i, 0);
    flash_init(rdram);
  }

  // A game state whose every saved byte comes from `content`.
  void play(uint8_t content) {
    for (addr_t i = 0; i < GameSaveRecord::kPlayerDataSize; ++i)
      guest::store<uint8_t>(rdram, player_stats.address + i, static_cast<uint8_t>(content + i * 3));
    for (addr_t i = 0; i < GameSaveRecord::kEncounterBytes; ++i)
      guest::store<uint8_t>(rdram, kEncounterSaved + i, static_cast<uint8_t>(content ^ i));
    status.area() = static_cast<int16_t>(content + 1);
    status.room() = static_cast<int16_t>(content + 2);
    status.entry() = static_cast<int16_t>(content + 3);
    for (int32_t i = 0; i < 3; ++i)
      status.saved_halfword(i) = static_cast<uint16_t>(content * 7 + i);
  }
  // Whether the game state holds what play(content) made of it.
  bool holds(uint8_t content) {
    for (addr_t i = 0; i < GameSaveRecord::kPlayerDataSize; ++i) {
      if (guest::load<uint8_t>(rdram, player_stats.address + i) != static_cast<uint8_t>(content + i * 3))
        return false;
    }
    for (addr_t i = 0; i < GameSaveRecord::kEncounterBytes; ++i) {
      if (guest::load<uint8_t>(rdram, kEncounterSaved + i) != static_cast<uint8_t>(content ^ i))
        return false;
    }
    return status.area() == static_cast<int16_t>(content + 1) && status.room() == static_cast<int16_t>(content + 2) &&
           status.entry() == static_cast<int16_t>(content + 3) && status.saved_halfword(2) == content * 7 + 2;
  }
  void forget_state() {
    for (addr_t i = 0; i < GameSaveRecord::kPlayerDataSize; ++i)
      guest::store<uint8_t>(rdram, player_stats.address + i, 0);
  }
  // Runs `write` with the power cut after `operations` flash operations; true when it
  // was cut. A completion the cut write left on its way is delivered at once, while its
  // queue is still whole on the abandoned stack.
  template <class Write>
  bool cut_power_after(int operations, Write write) {
    FlashFaults::operations_left = operations;
    bool cut = false;
    try {
      write();
    } catch (const PowerCut&) {
      cut = true;
      zuvududezi::deliver_host_messages(rdram);
    }
    FlashFaults::operations_left = -1;
    return cut;
  }
  // Flips one byte of the flash image.
  void corrupt(uint32_t offset) {
    uint8_t byte = FlashImage{}.bytes[offset] ^ 0x01;
    recomp::save_write_ptr(&byte, offset, 1);
  }

  GameStatusRecord status{nullptr, 0};
};

TEST_F(SaveMediumTest, ARecordIsValidOnlyWithItsMagicComplementAndSum) {
  const GlobalSettingsRecord settings = global_settings(rdram);
  for (addr_t i = 0x38; i < 0x80; ++i)
    guest::store<uint8_t>(rdram, settings.address() + i, static_cast<uint8_t>(i * 11));
  ASSERT_EQ(save_global_settings(rdram), 1);
  EXPECT_EQ(settings_valid(rdram), 1);
  EXPECT_EQ(settings_checksum(rdram), settings.checksum());  // re-summing keeps the value
  // Each test fails alone: the magic, the complement (a changed checksum still equals
  // the sum, since the complement word went into it), and the sum.
  struct Case {
    addr_t offset;
    uint32_t flip;
    bool sum_matches;
  } broken[] = {
      {0x00, 0x01000000, false}, {0x30, 0x00000001, true}, {0x34, 0x00000001, false}, {0x40, 0x00000100, false}};
  for (const Case& c : broken) {
    const uint32_t word = guest::load<uint32_t>(rdram, settings.address() + c.offset);
    guest::store<uint32_t>(rdram, settings.address() + c.offset, word ^ c.flip);
    EXPECT_EQ(settings_valid(rdram), 0) << c.offset;
    EXPECT_EQ(settings_checksum(rdram) == settings.checksum(), c.sum_matches) << c.offset;
    guest::store<uint32_t>(rdram, settings.address() + c.offset, word);
  }
  EXPECT_EQ(settings_valid(rdram), 1);
}

TEST_F(SaveMediumTest, SettingsLoadFromTheFirstValidCopyOrClear) {
  const GlobalSettingsRecord settings = global_settings(rdram);
  guest::store<uint32_t>(rdram, settings.address() + 0x40, 0x600D5E77);
  ASSERT_EQ(save_global_settings(rdram), 1);
  const FlashImage image;
  EXPECT_TRUE(image.valid(6 * kSectorBytes, 128));
  EXPECT_TRUE(image.valid(7 * kSectorBytes, 128));

  corrupt(6 * kSectorBytes + 0x41);
  guest::store<uint32_t>(rdram, settings.address() + 0x40, 0);
  EXPECT_EQ(load_global_settings(rdram), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, settings.address() + 0x40), 0x600D5E77u);  // the second copy's

  corrupt(7 * kSectorBytes + 0x30);
  EXPECT_EQ(load_global_settings(rdram), 0);
  for (addr_t i = 0; i < 128; i += 4)
    EXPECT_EQ(guest::load<uint32_t>(rdram, settings.address() + i), 0u) << i;
}

TEST_F(SaveMediumTest, SavesRotateOverTheSixSectorsAsTheModelSays) {
  RotationModel model;
  std::mt19937 random(2718);
  for (int n = 0; n < 300; ++n) {
    const auto slot = static_cast<int32_t>(random() % 4);
    const auto content = static_cast<uint8_t>(n);
    play(content);
    ASSERT_EQ(write_game_save(rdram, slot), 1);
    model.save(slot, content);
    const FlashImage image;
    for (int32_t d = 0; d < kSaveSectors; ++d)
      ASSERT_EQ(image.save_in(d), model.sectors[d]) << "save " << n << " sector " << d;
    EXPECT_EQ(status.save_count(), model.count);
    // Now and then a slot is loaded back, from a fresh start.
    if (n % 37 == 0) {
      const auto wanted = static_cast<int32_t>(random() % 4);
      const uint32_t count = status.save_count();
      reboot();
      forget_state();
      const std::optional<int32_t> d = model.newest(wanted);
      EXPECT_EQ(load_game_save(rdram, wanted), d ? 1 : 0);
      if (d) {
        EXPECT_TRUE(holds(model.sectors[*d]->content)) << "slot " << wanted;
        EXPECT_EQ(status.save_count(), model.sectors[*d]->count);
      }
      status.save_count() = count;
    }
  }
}

TEST_F(SaveMediumTest, TwoSavesOfOneSlotOnAnEmptyFlashTakeSectorsZeroAndOne) {
  play(10);
  write_game_save(rdram, 2);
  play(11);
  write_game_save(rdram, 2);
  const FlashImage image;
  EXPECT_EQ(image.save_in(0), (FlashImage::Save{2, 1, 10}));
  EXPECT_EQ(image.save_in(1), (FlashImage::Save{2, 2, 11}));
  for (int32_t d = 2; d < kSaveSectors; ++d)
    EXPECT_FALSE(image.save_in(d));
  EXPECT_EQ(status.save_slot(), 2);
}

TEST_F(SaveMediumTest, ACorruptedNewestCopyFallsBackToThePreviousOne) {
  play(20);
  write_game_save(rdram, 1);  // sector 0
  play(21);
  write_game_save(rdram, 1);  // sector 1
  corrupt(1 * kSectorBytes + 0x900);
  reboot();
  status.save_count() = 50;
  EXPECT_EQ(load_game_save(rdram, 1), 1);
  EXPECT_TRUE(holds(20));
  EXPECT_EQ(status.save_count(), 50u);  // a lower count than the game's keeps the game's
  EXPECT_EQ(status.music_enabled(), 1);

  // With both copies corrupted nothing is loaded and the game state stays.
  corrupt(0 * kSectorBytes + 0x40);
  play(99);
  EXPECT_EQ(load_game_save(rdram, 1), 0);
  EXPECT_TRUE(holds(99));
}

TEST_F(SaveMediumTest, ALoadThatReadsACopyOtherThanTheOneScannedKeepsTheWorkingCopy) {
  play(30);
  write_game_save(rdram, 0);
  reboot();
  game_save(rdram).save_flags(5) = 0x0000F00D;  // flags the game keeps in the working copy
  // The seventh sector read (the load's own, after the scan's six) comes back damaged.
  static int reads = 0;
  static recomp_func_t* read = nullptr;
  reads = 0;
  read = get_function(static_cast<int32_t>(call::osFlashReadArray_recomp.address));
  recomp::overlays::replace_function(call::osFlashReadArray_recomp.address, [](uint8_t* rdram, recomp_context* ctx) {
    const auto destination = static_cast<uint32_t>(ctx->r7);
    const auto page = static_cast<uint32_t>(ctx->r6);
    read(rdram, ctx);
    if (page % kFlashSectorPages == 0 && ++reads == 7)
      guest::store<uint8_t>(rdram, destination + 0x50, 0xEE);
  });
  EXPECT_EQ(load_game_save(rdram, 0), 0);
  EXPECT_EQ(game_save(rdram).save_flags(5), 0x0000F00Du);
  EXPECT_EQ(reads, 7);
}

TEST_F(SaveMediumTest, ARecordNamingASlotOutsideTheTableIsNotCounted) {
  play(40);
  write_game_save(rdram, 3);  // sector 0
  // The working copy, re-sealed with slot 7, written over sector 1.
  const GameSaveRecord record = game_save(rdram);
  record.slot() = 7;
  record.checksum() = 0;
  record.checksum_not() = 0xFFFFFFFF;
  const uint32_t sum = save_record_checksum(rdram, record);
  record.checksum() = sum;
  record.checksum_not() = ~sum;
  ASSERT_EQ(save_record_valid(rdram, record), 1);
  flash_erase_sector(rdram, 1);
  flash_write(rdram, 1, record.address(), GameSaveRecord::kSize);
  scan_save_sectors(rdram);
  EXPECT_EQ(save_slot_table(rdram, 3).sector(), 0);
  EXPECT_EQ(save_sector_table(rdram, 1).slot(), 0);  // never validated: still zero
  for (int32_t slot : {0, 1, 2})
    EXPECT_EQ(save_slot_table(rdram, slot).sector(), -1);
}

TEST_F(SaveMediumTest, DeletingASlotErasesEveryCopyOfIt) {
  const int32_t slots[] = {1, 0, 1, 2, 1};
  for (int n = 0; n < 5; ++n) {
    play(static_cast<uint8_t>(n));
    write_game_save(rdram, slots[n]);
  }
  delete_game_save(rdram, 1);
  const FlashImage image;
  for (int32_t d = 0; d < kSaveSectors; ++d) {
    if (image.save_in(d)) {
      EXPECT_NE(image.save_in(d)->slot, 1) << d;
    }
  }
  EXPECT_TRUE(image.save_in(1));
  EXPECT_TRUE(image.save_in(3));
  scan_save_sectors(rdram);
  EXPECT_EQ(save_slot_table(rdram, 1).sector(), -1);
}

TEST_F(SaveMediumTest, ASaveRoundTripsTheGameStateAndRefreshesItsSummary) {
  play(0x42);
  const uint32_t play_time = static_cast<uint32_t>(player_stats(rdram).play_time().get());
  const int8_t level = player_stats(rdram).level();
  game_save(rdram).save_bytes(0) = 40;  // story progress: stage 5
  status.saved_flag_74() = 1;
  status.saved_flag_76() = 2;
  status.saved_flag_77() = 3;
  status.music_enabled() = 0;
  ASSERT_EQ(write_game_save(rdram, 2), 1);
  const SaveSummary summary = save_summaries(rdram, 2);
  EXPECT_EQ(summary.play_time(), play_time);
  EXPECT_EQ(summary.story_stage(), 5);
  EXPECT_EQ(summary.level(), static_cast<uint8_t>(level));
  const GameSaveRecord record = game_save(rdram);
  EXPECT_EQ(record.summary().play_time(), play_time);
  EXPECT_EQ(record.saved_flag_77(), 3);
  EXPECT_EQ(record.music_enabled(), 0);
  EXPECT_EQ(record.slot(), 2);
  EXPECT_EQ(record.save_count(), 1u);

  reboot();
  forget_state();
  summary.play_time() = 0;
  status.saved_flag_74() = 5;
  ASSERT_EQ(load_game_save(rdram, 2), 1);
  EXPECT_TRUE(holds(0x42));
  EXPECT_EQ(summary.play_time(), play_time);
  EXPECT_EQ(game_save(rdram).save_bytes(0), 40);
  // The carried status bytes are not restored.
  EXPECT_EQ(status.saved_flag_74(), 0);
  EXPECT_EQ(status.saved_flag_77(), 0);
  EXPECT_EQ(status.music_enabled(), 1);
  EXPECT_EQ(status.save_count(), 1u);
  EXPECT_EQ(status.save_slot(), 2);

  build_game_save_alt(rdram);
  EXPECT_EQ(status.entry(), 10);
  EXPECT_EQ(game_save(rdram).entry(), 10);
}

TEST_F(SaveMediumTest, AWriteTheFlashRefusesIsReportedAsFailed) {
  // A page past the flash: the runtime refuses it.
  EXPECT_EQ(flash_write(rdram, 8, game_save.address, 128), 0);
  EXPECT_EQ(flash_erase_sector(rdram, 8), 0);
  EXPECT_EQ(flash_write(rdram, 5, game_save.address, 256), 1);

  // One refused page of a game save, and of the second settings copy.
  play(50);
  FlashFaults::refuse_write = 0 * 128 + 17;
  EXPECT_EQ(write_game_save(rdram, 0), 0);
  FlashFaults::refuse_write = 7 * 128;
  EXPECT_EQ(save_global_settings(rdram), 0);
  FlashFaults::refuse_write = -1;
  EXPECT_EQ(write_game_save(rdram, 0), 1);
  EXPECT_EQ(save_global_settings(rdram), 1);
}

TEST_F(SaveMediumTest, APowerCutBetweenPageWritesLeavesTheOldOrTheNewSaveWhole) {
  // Slot 0 saved once, then saved again with the power cut after each number of flash
  // operations: one erase, then 39 page writes.
  for (int cut_after = 0; cut_after <= 41; ++cut_after) {
    SCOPED_TRACE(cut_after);
    recomp::save_clear(0, recomp::save_buffer_size(recomp::SaveType::Flash), 0xFF);
    reboot();
    play(60);
    ASSERT_EQ(write_game_save(rdram, 0), 1);
    play(61);
    write_game_save(rdram, 3);  // a neighbour, so that the cut sector is not the first free one
    play(62);
    const bool cut = cut_power_after(cut_after, [&] { write_game_save(rdram, 0); });
    EXPECT_EQ(cut, cut_after < 40);

    // The flash holds one whole copy of slot 0: the old one, or the new one when every
    // page was written.
    reboot();
    forget_state();
    ASSERT_EQ(load_game_save(rdram, 0), 1);
    EXPECT_TRUE(holds(cut ? 60 : 62));
    const FlashImage image;
    int copies = 0;
    for (int32_t d = 0; d < kSaveSectors; ++d) {
      const auto save = image.save_in(d);
      copies += save && save->slot == 0 ? 1 : 0;
      if (save) {
        EXPECT_TRUE(save->content == 60 || save->content == 61 || save->content == 62) << d;
      }
    }
    EXPECT_EQ(copies, cut ? 1 : 2);
  }
}

TEST_F(SaveMediumTest, APowerCutWhileTheSettingsAreWrittenLeavesOneWholeCopy) {
  const GlobalSettingsRecord settings = global_settings(rdram);
  for (int cut_after = 0; cut_after <= 4; ++cut_after) {
    SCOPED_TRACE(cut_after);
    guest::store<uint32_t>(rdram, settings.address() + 0x40, 0x01D01D01);
    ASSERT_EQ(save_global_settings(rdram), 1);
    guest::store<uint32_t>(rdram, settings.address() + 0x40, 0x0E770E77);
    const bool cut = cut_power_after(cut_after, [&] { save_global_settings(rdram); });
    EXPECT_EQ(cut, cut_after < 4);
    guest::store<uint32_t>(rdram, settings.address() + 0x40, 0);
    ASSERT_EQ(load_global_settings(rdram), 1);
    // Once the first copy is written, the new settings are the ones read.
    EXPECT_EQ(guest::load<uint32_t>(rdram, settings.address() + 0x40), cut_after >= 2 ? 0x0E770E77u : 0x01D01D01u);
  }
}

}  // namespace
}  // namespace save_medium_test
}  // namespace game
