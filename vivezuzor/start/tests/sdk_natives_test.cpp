/*
 * Runs SDK natives through their registered guest entries and checks what they leave behind: v0,
 * guest memory, the save buffer, the save file or a queued message. The helper call builds a fresh
 * register context for each native, flash_setup readies a save medium and a queue, and completed
 * drains that queue. Save type, save buffer and loaded game are set for the whole process, so the
 * tests that change them run in a child process; where a native is expected to end the process,
 * the parent reads the exit code and error text.
 */
#include "recomp/sdk_natives.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "recomp/game_status.h"
#include "recomp/guest_function.h"
#include "recomp/guest_memory.h"
#include "recomp/pi.h"
#include "recomp/save_medium.h"
#include "runtime_fixture.h"
#include "zuvududezi/message_queue.h"

namespace {

using namespace recomp;
using namespace recomp::testing;

constexpr uint32_t kQueue = 0x80100000, kMessages = 0x80100100, kStack = 0x80180000, kData = 0x80200000;

// Calls a native's registered entry with argument words: a0..a3, then the stack words
// from sp + 16.
template <auto Native>
int32_t call(uint8_t* rdram, std::initializer_list<uint32_t> words = {}) {
  recomp_context ctx{};
  // Guest registers are 64 bits wide and hold 32-bit addresses sign-extended: 0x80180000 becomes
  // 0xFFFFFFFF80180000.
  ctx.r29 = sign_extend32(kStack);
  int i = 0;
  for (uint32_t word : words) {
    // The index keeps counting past the registers, so the fifth word (i = 4) lands at sp + 16; the
    // 16 bytes below it are the home slots the MIPS calling convention keeps for a0..a3.
    if (i < 4)
      ctx.*kGprs[4 + i] = sign_extend32(word);
    else
      guest::store<uint32_t>(rdram, kStack + 4 * static_cast<uint32_t>(i), word);
    ++i;
  }
  // A recognisable value in v0 before the call: a native that sets no result hands back 0x5555,
  // which tells it apart from one that returns 0.
  ctx.r2 = 0x5555;
  guest::entry<Native>(rdram, &ctx);
  return static_cast<int32_t>(ctx.r2);
}

// Whether one completion message (0) waits in the queue; takes it. Messages sent from
// a host thread that carries no guest thread are delivered by the receive.
bool completed(uint8_t* rdram) {
  // Filled with a value other than 0 first, so that reading 0 below proves the receive stored a
  // message.
  guest::store<uint32_t>(rdram, kMessages + 0x80, 0xFFFFFFFF);
  // The receives do not block. The second must find the queue empty, so two completions count as a
  // failure just as none does.
  return zuvududezi::guest_queue_receive(rdram, kQueue, kMessages + 0x80, 0) == 0 &&
         guest::load<uint32_t>(rdram, kMessages + 0x80) == 0 &&
         zuvududezi::guest_queue_receive(rdram, kQueue, 0, 0) == -1;
}

// A flash game's save medium and one completion queue, in guest memory.
uint8_t* flash_setup(const TempFolder& folder) {
  // The type and path are set before the load, which depends on both. The folder is new and holds
  // no save file, and the tests then expect the 0x20000 bytes to read as erased flash, 0xFF.
  uint8_t* rdram = test_rdram();
  set_save_type(SaveType::Flash);
  set_save_file_path(folder / "save.bin");
  load_save_file();
  call<osCreateMessageQueue_recomp>(rdram, {kQueue, kMessages, 8});
  return rdram;
}

TEST(AudioInterface, TheRateComesBackZeroExtended) {
  // Reads r2 directly, as call would cut it to 32 bits and hide the upper half: 0x8000BB80 must
  // come back as 0x000000008000BB80, not 0xFFFFFFFF8000BB80.
  EXPECT_CHILD_OK([] {
    for (const uint32_t rate : {32000u, 0u, 0x8000BB80u, 0xFFFFFFFFu}) {
      recomp_context ctx{};
      ctx.r4 = sign_extend32(rate);
      guest::entry<osAiSetFrequency_recomp>(test_rdram(), &ctx);
      EXPECT_EQ(ctx.r2, uint64_t{rate}) << rate;
    }
  });
}

TEST(Flash, ReadArrayChecksItsPageRange) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    uint8_t* rdram = flash_setup(folder);
    const uint8_t marker = 0x3C;
    // Marks the first byte of page 1020 (pages are 128 bytes), so a good read can be told from a
    // buffer merely filled with 0xFF.
    save_write_ptr(&marker, 1020 * 128, 1);
    struct Case {
      uint32_t first, count;
      int32_t result;
      uint32_t filled;  // bytes of 0xFF written on failure
    };
    // Flash has 1024 pages. 1020 + 4 ends exactly there and passes; 1020 + 5 fails and fills 5 *
    // 128 = 640 bytes. A count of 1025 fills only 128 bytes, which is 1025 * 128 less the whole
    // 0x20000. With 0xFFFFFFFF + 2 the 32-bit sum wraps to 1, so a check of the sum alone would
    // let it through.
    for (const Case& c : {Case{1020, 4, 0, 0}, Case{1020, 5, -1, 640}, Case{1024, 1, -1, 128}, Case{0, 1025, -1, 128},
                          Case{0xFFFFFFFF, 2, -1, 256}}) {
      // Clears beyond the longest fill, 640 bytes, so the byte just after each fill is known to be
      // 0.
      for (uint32_t i = 0; i < 700; ++i)
        guest::store<uint8_t>(rdram, kData + i, 0);
      EXPECT_EQ(call<osFlashReadArray_recomp>(rdram, {0, 0, c.first, kData, c.count, kQueue}), c.result) << c.first;
      // The completion message is due on failure too; a guest thread waiting for it would
      // otherwise never wake.
      EXPECT_TRUE(completed(rdram)) << c.first;
      if (c.result == 0) {
        EXPECT_EQ(guest::load<uint8_t>(rdram, kData), 0x3C);
        EXPECT_EQ(guest::load<uint8_t>(rdram, kData + 511), 0xFF);
      } else {
        // These two bytes pin the end of the fill: the last one inside it and the first one past
        // it.
        EXPECT_EQ(guest::load<uint8_t>(rdram, kData + c.filled - 1), 0xFF) << c.first;
        EXPECT_EQ(guest::load<uint8_t>(rdram, kData + c.filled), 0) << c.first;
      }
    }
  });
}

TEST(Flash, WritingAPageChangesExactlyItsBytes) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    uint8_t* rdram = flash_setup(folder);
    for (uint32_t i = 0; i < 128; ++i)
      guest::store<uint8_t>(rdram, kData + i, static_cast<uint8_t>(i));
    EXPECT_EQ(call<osFlashWriteBuffer_recomp>(rdram, {0, 0, kData, kQueue}), 0);
    EXPECT_TRUE(completed(rdram));
    // The page goes in two steps: the write buffer call takes the 128 bytes, and this call puts
    // them at a page number. Page 3 starts at 3 * 128 = 384. Page 1024 is the first past the end,
    // and the comparison below shows that its refusal changed nothing.
    EXPECT_EQ(call<osFlashWriteArray_recomp>(rdram, {3}), 0);
    EXPECT_EQ(call<osFlashWriteArray_recomp>(rdram, {1024}), -1);
    std::vector<uint8_t> expected(0x20000, 0xFF);
    for (uint32_t i = 0; i < 128; ++i)
      expected[384 + i] = static_cast<uint8_t>(i);
    EXPECT_EQ(save_buffer_copy(), expected);
    // One write signal: the writer writes the file once.
    start_save_writer();
    wait_for_save_file_writes(1);
    EXPECT_EQ(read_whole_file(folder / "save.bin"), expected);

    EXPECT_EQ(call<osFlashSectorErase_recomp>(rdram, {1024}), -1);
    EXPECT_EQ(save_buffer_copy(), expected);
    EXPECT_EQ(call<osFlashSectorErase_recomp>(rdram, {3}), 0);
    EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xFF));
    // Zeroed first, since the buffer is already all 0xFF and an erase that did nothing would pass.
    save_clear(0, 0x20000, 0);
    EXPECT_EQ(call<osFlashAllErase_recomp>(rdram), 0);
    EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xFF));

    // The services recompiled code calls directly erase alike.
    save_clear(0, 0x20000, 0);
    EXPECT_EQ(osFlashSectorEraseThrough_recomp(rdram, 1024), -1);
    EXPECT_EQ(osFlashSectorEraseThrough_recomp(rdram, 1), 0);
    // Starting from zeros shows how far the erase reaches: page 1 is bytes 128 to 255, and a
    // single byte changed outside them fails the comparison.
    std::vector<uint8_t> page_one(0x20000, 0);
    std::fill(page_one.begin() + 128, page_one.begin() + 256, 0xFF);
    EXPECT_EQ(save_buffer_copy(), page_one);
    EXPECT_EQ(osFlashAllEraseThrough_recomp(rdram), 0);
    EXPECT_EQ(osFlashCheckEraseEnd_recomp(rdram), 0);
    EXPECT_EQ(save_buffer_copy(), std::vector<uint8_t>(0x20000, 0xFF));
    // The writer ends before the folder it writes in goes.
    mark_quit_requested();
    stop_save_writer();
  });
}

TEST(Flash, IdentificationAndStatus) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    uint8_t* rdram = flash_setup(folder);
    EXPECT_EQ(static_cast<uint32_t>(call<osFlashInit_recomp>(rdram)), 0x808000B8u);
    call<osFlashReadId_recomp>(rdram, {kData, kData + 4});
    EXPECT_EQ(guest::load<uint32_t>(rdram, kData), 0x11118001u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kData + 4), 0x00C2001Eu);
    // A nonzero start value, so the 0 read back shows that the status byte was written.
    guest::store<uint8_t>(rdram, kData + 8, 7);
    call<osFlashReadStatus_recomp>(rdram, {kData + 8});
    EXPECT_EQ(guest::load<uint8_t>(rdram, kData + 8), 0);
  });
}

TEST(Flash, AnotherSaveTypeEndsTheProcess) {
  // The native ends the process instead of returning an error, so only a parent process can
  // observe it. The error text must also name the native that was called.
  const auto result = platform::testing::run_in_child([] {
    set_save_type(SaveType::Sram);
    call<osFlashInit_recomp>(test_rdram());
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Attempted to use FlashRAM saving with other save type"), std::string::npos);
  EXPECT_NE(result.err.find("osFlashInit_recomp"), std::string::npos);
}

TEST(SdkNatives, MessageQueueRecordAndCartridgeHandle) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    // Fills all six words of the record, so the zeros expected in the first four must come from
    // the native. The capacity follows at offset 16 and the message buffer's address at offset 20.
    for (uint32_t i = 0; i < 6; ++i)
      guest::store<uint32_t>(rdram, kQueue + 4 * i, 0xAAAAAAAA);
    call<osCreateMessageQueue_recomp>(rdram, {kQueue, kMessages, 5});
    for (uint32_t i = 0; i < 4; ++i)
      EXPECT_EQ(guest::load<uint32_t>(rdram, kQueue + 4 * i), 0u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kQueue + 16), 5u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kQueue + 20), kMessages);
    EXPECT_EQ(static_cast<uint32_t>(call<osCartHandleInit_recomp>(rdram)), 0x80800000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x8080000C), 0xB0000000u);
    EXPECT_EQ(call<os_return_one_recomp>(rdram), 1);
    EXPECT_EQ(call<os_return_zero_recomp>(rdram), 0);
    EXPECT_EQ(call<osSetInterruptMask_recomp>(rdram), 0x5555);  // v0 untouched
  });
}

TEST(SdkNatives, PiReadWordAndDmaCheckTheImage) {
  TempFolder folder;  // the child ends without running destructors
  const auto result = platform::testing::run_in_child([&] {
    set_config_folder(folder.path());
    const std::vector<uint8_t> image = make_image(0x100);
    register_game(make_game("natives", image));
    write_whole_file(installed_rom_path("natives"), image);
    ASSERT_TRUE(load_stored_rom("natives"));
    uint8_t* rdram = test_rdram();
    call<osCartHandleInit_recomp>(rdram);
    call<osCreateMessageQueue_recomp>(rdram, {kQueue, kMessages, 4});
    EXPECT_EQ(call<osPiReadWord_recomp>(rdram, {0x80800000, 0, kData}), 0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kData), 0x80371240u);
    EXPECT_EQ(call<osPiReadWord_recomp>(rdram, {0x80800000, 0x20, kData}), 0);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kData), 'T');
    // The request block at kData + 0x100 holds the completion queue at offset 4, the guest
    // destination at 8, the cartridge offset at 0xC and the byte count at 0x10.
    guest::store<uint32_t>(rdram, kData + 0x104, kQueue);
    guest::store<uint32_t>(rdram, kData + 0x108, 0x80300000);
    guest::store<uint32_t>(rdram, kData + 0x10C, 0x40);
    guest::store<uint32_t>(rdram, kData + 0x110, 8);
    call<osStartPiDma_recomp>(rdram, {0x80800000, kData + 0x100, 0});
    EXPECT_TRUE(completed(rdram));
    EXPECT_EQ(guest::load<uint8_t>(rdram, 0x80300000), image[0x40]);
    // Four bytes from 0xFE would end at 0x102, past the 0x100-byte image, so this call must end
    // the child with code 1. The reported address is the physical one: base 0x10000000 plus 0xFE.
    call<osPiReadWord_recomp>(rdram, {0x80800000, 0xFE, kData});
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("0x4 bytes from cartridge address 0x100000FE"), std::string::npos) << result.err;
}

}  // namespace

namespace {

TEST(DirectServices, ThePakServiceClearsItsTwoWordsAndTheBusWriteWritesNothing) {
  uint8_t* rdram = recomp::testing::test_rdram();
  guest::store<uint32_t>(rdram, kData, 0x11111111);
  guest::store<uint32_t>(rdram, kData + 8, 0x22222222);
  // The word between the two targets must survive, which shows that the native clears through each
  // pointer separately and not a continuous run.
  guest::store<uint32_t>(rdram, kData + 4, 0x33333333);
  EXPECT_EQ(call<os_clear_two_words_return_one_recomp>(rdram, {0, kData, kData + 8}), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kData), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kData + 8), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kData + 4), 0x33333333u);
  EXPECT_EQ(call<cart_bus_write_recomp>(rdram, {0x80800000, 0xB3FF0000, 0x5451565A}), 0);
  EXPECT_EQ(call<osSetCompare_recomp>(rdram, {123}), 0x5555);  // v0 untouched
}

}  // namespace
