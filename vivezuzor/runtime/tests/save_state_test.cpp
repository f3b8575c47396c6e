#include "recomp/save_state.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "recomp/game_status.h"
#include "recomp/overlays.h"
#include "runtime_fixture.h"
#include "state_rooms.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
namespace fs = std::filesystem;

uint64_t call_room() {
  recomp_context ctx{};
  get_function(static_cast<int32_t>(0x80400000))(nullptr, &ctx);
  return ctx.r2;
}

void running_game() { start_game_with_rooms(test_rdram()); }

// A save as the game sees it: the request waits for the game's next frame, which a
// thread of the test's own plays (performing what is queued) until the answer came.
SaveStateResult save_through_frames(const fs::path& path, uint8_t* rdram) {
  std::atomic<bool> answered{false};
  std::thread frames([&] {
    while (!answered.load()) {
      perform_queued_state(rdram);
      std::this_thread::yield();
    }
  });
  const SaveStateResult result = request_save_state(path);
  answered = true;
  frames.join();
  return result;
}

std::vector<uint8_t> header(const char* magic, uint32_t version, uint32_t size, uint32_t word24) {
  std::vector<uint8_t> bytes(32, 0);
  std::memcpy(bytes.data(), magic, std::strlen(magic));
  auto put = [&](size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
  put(16, version);
  put(20, size);
  put(24, word24);
  return bytes;
}

void write_state(const fs::path& path, const std::vector<uint8_t>& head, size_t image_bytes, size_t extra = 0) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  const std::vector<char> zeros(image_bytes + extra, 0);
  file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

TEST(SaveState, RequestsBeforeTheGameRunsAreRefused) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    EXPECT_EQ(request_save_state(folder / "slot1.qvvtstate"), SaveStateResult::NotRunning);
    EXPECT_EQ(request_load_state(folder / "slot1.qvvtstate"), SaveStateResult::NotRunning);
    publish_guest_memory(test_rdram());
    EXPECT_EQ(request_save_state(folder / "slot1.qvvtstate"), SaveStateResult::NotRunning);
    request_game_start("state.test");
    EXPECT_EQ(save_through_frames(folder / "slot1.qvvtstate", test_rdram()), SaveStateResult::Ok);
    EXPECT_TRUE(fs::exists(folder / "slot1.qvvtstate")) << "answered once written";
  });
}

TEST(SaveState, BadFilesAreRejectedAndNothingIsQueued) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    struct Case {
      const char* name;
      std::vector<uint8_t> head;
      size_t image, extra;
      SaveStateResult expected;
    };
    const Case cases[] = {
        {"version1", header("QVVTSTATE", 1, kSaveStateImageSize, 0), kSaveStateImageSize, 0,
         SaveStateResult::OtherVersion},
        {"version3", header("QVVTSTATE", 3, kSaveStateImageSize, 0), 0, 0, SaveStateResult::OtherVersion},
        {"halfsize", header("QVVTSTATE", 2, 0x2000000, 0), 0x2000000, 0, SaveStateResult::Invalid},
        {"word24", header("QVVTSTATE", 2, kSaveStateImageSize, 1), kSaveStateImageSize, 0, SaveStateResult::Invalid},
        {"magic", header("QVVTSTATF", 2, kSaveStateImageSize, 0), kSaveStateImageSize, 0, SaveStateResult::Invalid},
        {"magicpadding", header("QVVTSTATE\1", 2, kSaveStateImageSize, 0), kSaveStateImageSize, 0,
         SaveStateResult::Invalid},
        {"shortheader", std::vector<uint8_t>(20, 0), 0, 0, SaveStateResult::Invalid},
        {"truncated", header("QVVTSTATE", 2, kSaveStateImageSize, 0), kSaveStateImageSize - 1, 0,
         SaveStateResult::Invalid},
        {"oversized", header("QVVTSTATE", 2, kSaveStateImageSize, 0), kSaveStateImageSize, 100,
         SaveStateResult::Invalid},
    };
    for (const Case& c : cases) {
      write_state(folder / c.name, c.head, c.image, c.extra);
      EXPECT_EQ(request_load_state(folder / c.name), c.expected) << c.name;
    }
    EXPECT_EQ(request_load_state(folder / "missing"), SaveStateResult::ReadFailed);
    // Nothing was queued by any of them.
    EXPECT_EQ(save_through_frames(folder / "slot.qvvtstate", test_rdram()), SaveStateResult::Ok);
  });
}

TEST(SaveState, OneOperationIsQueuedAtATime) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    write_state(folder / "plain", header("QVVTSTATE", 2, kSaveStateImageSize, 0), kSaveStateImageSize);
    EXPECT_EQ(request_load_state(folder / "plain"), SaveStateResult::Ok);
    EXPECT_EQ(request_load_state(folder / "plain"), SaveStateResult::AlreadyQueued);
    EXPECT_EQ(request_save_state(folder / "other"), SaveStateResult::AlreadyQueued);
    perform_queued_state(test_rdram());
    EXPECT_EQ(save_through_frames(folder / "other", test_rdram()), SaveStateResult::Ok);
    write_whole_file(folder / "file", std::vector<uint8_t>{1});
    EXPECT_EQ(request_save_state(folder / "file" / "slot"), SaveStateResult::WriteFailed);
  });
}

TEST(SaveState, ARoundTripRestoresMemoryRoomAndMappedRanges) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    overlays::load_overlays(0x10000, static_cast<int32_t>(0x80400000), 0x100);
    overlays::replace_function(0x80500000, room_function<9>);  // a hook installed at boot
    set_mapped_range(3, MappedRange{1, 0x70000000, 0x100000, 0x2000});
    for (uint32_t i = 0; i < 64; ++i)
      rdram[0x123400 + i] = static_cast<uint8_t>(i);
    rdram[kSaveStateImageSize - 1] = 0xEE;
    rdram[kSaveStateImageSize] = 0x11;  // above the saved image
    const fs::path slot = folder / "states" / "slot1.qvvtstate";
    ASSERT_EQ(save_through_frames(slot, rdram), SaveStateResult::Ok);
    ASSERT_TRUE(fs::exists(slot));
    EXPECT_FALSE(fs::exists(fs::path(slot.string() + ".temp")));
    {
      // The trailer names the loaded room by its number, not by its sorted position.
      std::ifstream file(slot, std::ios::binary);
      file.seekg(32 + kSaveStateImageSize);
      uint32_t trailer[9];
      file.read(reinterpret_cast<char*>(trailer), sizeof trailer);
      EXPECT_EQ(trailer[2], 4u);           // version
      EXPECT_EQ(trailer[3], 1u);           // one loaded section
      EXPECT_EQ(trailer[4], 0x80400000u);  // loaded at
      EXPECT_EQ(trailer[5], 1u);           // room A's number
      EXPECT_EQ(trailer[6], 0x80400000u);  // linked for
      EXPECT_EQ(trailer[7], 0x10000u);     // its cartridge range
      EXPECT_EQ(trailer[8], 0x100u);
    }

    // Another room, other bytes, other ranges.
    overlays::unload_overlays(static_cast<int32_t>(0x80400000), 0x100);
    overlays::load_overlays(0x20000, static_cast<int32_t>(0x80400000), 0x100);
    EXPECT_EQ(call_room(), 2u);
    std::memset(rdram + 0x123400, 0, 64);
    rdram[kSaveStateImageSize - 1] = 0;
    rdram[kSaveStateImageSize] = 0x22;
    set_mapped_range(3, MappedRange{});

    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    perform_queued_state(rdram);
    for (uint32_t i = 0; i < 64; ++i)
      EXPECT_EQ(rdram[0x123400 + i], i);
    EXPECT_EQ(rdram[kSaveStateImageSize - 1], 0xEE);
    EXPECT_EQ(rdram[kSaveStateImageSize], 0x22);
    EXPECT_EQ(call_room(), 1u);
    recomp_context hooked{};
    get_function(static_cast<int32_t>(0x80500000))(nullptr, &hooked);
    EXPECT_EQ(hooked.r2, 9u);
    EXPECT_EQ(mapped_range_table()[3].virtual_start, 0x70000000u);
    EXPECT_EQ(mapped_range_table()[3].valid, 1);
  });
}

TEST(SaveState, AFileWithoutCodeStateLoadsTheImageOnly) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    overlays::load_overlays(0x20000, static_cast<int32_t>(0x80400000), 0x100);
    std::vector<uint8_t> head = header("QVVTSTATE", 2, kSaveStateImageSize, 0);
    std::ofstream file(folder / "old", std::ios::binary);
    file.write(reinterpret_cast<const char*>(head.data()), 32);
    std::vector<char> image(kSaveStateImageSize, 0x33);
    file.write(image.data(), static_cast<std::streamsize>(image.size()));
    file.close();
    ASSERT_EQ(request_load_state(folder / "old"), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(rdram[0], 0x33);
    EXPECT_EQ(rdram[kSaveStateImageSize - 1], 0x33);
    EXPECT_EQ(call_room(), 2u);
  });
}

// A state this build wrote says in its header that a trailer follows: cut right after
// its image (a disk that filled up, a copy broken off), it is refused instead of being
// taken for a state without code state.
TEST(SaveState, AStateCutRightAfterItsImageIsRefused) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    overlays::load_overlays(0x10000, static_cast<int32_t>(0x80400000), 0x100);
    const fs::path slot = folder / "slot1.qvvtstate";
    ASSERT_EQ(save_through_frames(slot, rdram), SaveStateResult::Ok);
    std::vector<uint8_t> bytes = read_whole_file(slot);
    ASSERT_GT(bytes.size(), 32 + kSaveStateImageSize);
    EXPECT_EQ(bytes[28], 1);
    fs::resize_file(slot, 32 + kSaveStateImageSize);
    EXPECT_EQ(request_load_state(slot), SaveStateResult::Invalid);
    // Without the header's word, the same bytes are a state of the form without code
    // state, and load.
    bytes.resize(32 + kSaveStateImageSize);
    bytes[28] = 0;
    write_whole_file(slot, bytes);
    EXPECT_EQ(request_load_state(slot), SaveStateResult::Ok);
    perform_queued_state(rdram);
  });
}

// The trailer of a state file, as 32-bit words.
std::vector<uint32_t> trailer_words(const fs::path& path) {
  const std::vector<uint8_t> bytes = read_whole_file(path);
  std::vector<uint32_t> words((bytes.size() - 32 - kSaveStateImageSize) / 4);
  std::memcpy(words.data(), bytes.data() + 32 + kSaveStateImageSize, 4 * words.size());
  return words;
}

// A state file with an all-zero image and the given trailer words.
void write_with_trailer(const fs::path& path, const std::vector<uint32_t>& trailer) {
  write_state(path, header("QVVTSTATE", 2, kSaveStateImageSize, 0), kSaveStateImageSize);
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file.write("QVVTCODE", 8);
  file.write(reinterpret_cast<const char*>(trailer.data()), static_cast<std::streamsize>(4 * trailer.size()));
}

std::vector<uint32_t> with_ranges(std::vector<uint32_t> words) {
  words.resize(words.size() + kMappedRangeCount * 4, 0);
  return words;
}

// A trailer of no records whose first mapped range has the words given (valid, virtual
// start, physical start, size).
std::vector<uint32_t> with_range(const std::array<uint32_t, 4>& range) {
  std::vector<uint32_t> words = with_ranges({3, 0});
  std::copy(range.begin(), range.end(), words.begin() + 2);
  return words;
}

TEST(SaveState, AThousandRoomLoadsKeepOneRecordPerLoadedSection) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    // Each room arrives in two transfers, the way the game's loader copies it in pieces.
    for (int visit = 0; visit < 1000; ++visit) {
      const uint32_t rom = visit % 2 == 0 ? 0x10000 : 0x20000;
      overlays::load_overlays(rom, static_cast<int32_t>(0x80400000), 0x80);
      overlays::load_overlays(rom + 0x80, static_cast<int32_t>(0x80400080), 0x80);
    }
    EXPECT_EQ(call_room(), 2u);
    const fs::path slot = folder / "slot1.qvvtstate";
    ASSERT_EQ(save_through_frames(slot, rdram), SaveStateResult::Ok);
    const std::vector<uint32_t> trailer = trailer_words(slot);
    ASSERT_GE(trailer.size(), 4u);
    EXPECT_EQ(trailer[3], 2u) << "one record for each room, the room loaded last at the end";
    EXPECT_EQ(trailer[5 + 5], 0u) << "room B, number 0, loaded last";

    overlays::load_overlays(0x10000, static_cast<int32_t>(0x80400000), 0x100);
    EXPECT_EQ(call_room(), 1u);
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(call_room(), 2u);
  });
}

// The build that loads a state registers its own table: the state loads when every
// section it names is there with the same link address and cartridge range.
TEST(SaveState, AStateFromAnotherBuildLoadsOnlyWhereItsSectionsAreTheSame) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    overlays::load_overlays(0x10000, static_cast<int32_t>(0x80400000), 0x100);
    const fs::path slot = folder / "slot1.qvvtstate";
    ASSERT_EQ(save_through_frames(slot, rdram), SaveStateResult::Ok);

    // A larger table that keeps room A (number 1) where it was.
    static SectionTableEntry larger[] = {{0x20000, 0x80400000, 0x100, room_b, 1, nullptr, 0, 2},
                                         {0x10000, 0x80400000, 0x100, room_a, 1, nullptr, 0, 1},
                                         {0x30000, 0x80500000, 0x100, room_b, 1, nullptr, 0, 3}};
    overlays::register_overlays(larger, 3, 4, {});
    overlays::init_overlays();
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(call_room(), 1u);

    struct Case {
      const char* name;
      SectionTableEntry rows[2];
      size_t count;
    };
    static Case cases[] = {
        {"moved on the cartridge",
         {{0x20000, 0x80400000, 0x100, room_b, 1, nullptr, 0, 2},
          {0x11000, 0x80400000, 0x100, room_a, 1, nullptr, 0, 1}},
         2},
        {"resized",
         {{0x20000, 0x80400000, 0x100, room_b, 1, nullptr, 0, 2},
          {0x10000, 0x80400000, 0x180, room_a, 1, nullptr, 0, 1}},
         2},
        {"linked elsewhere",
         {{0x20000, 0x80400000, 0x100, room_b, 1, nullptr, 0, 2},
          {0x10000, 0x80410000, 0x100, room_a, 1, nullptr, 0, 1}},
         2},
        {"missing", {{0x20000, 0x80400000, 0x100, room_b, 1, nullptr, 0, 2}, {}}, 1},
    };
    for (Case& c : cases) {
      SCOPED_TRACE(c.name);
      overlays::register_overlays(c.rows, c.count, 4, {});
      overlays::init_overlays();
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(request_load_state(slot), SaveStateResult::OtherBuild);
      EXPECT_NE(::testing::internal::GetCapturedStderr().find("code section 1,"), std::string::npos);
    }
    EXPECT_EQ(save_state_result_text(SaveStateResult::OtherBuild),
              "That save state was made by a build whose game code differs from this one.");
  });
}

TEST(SaveState, TrailersAreCheckedAgainstTheFileBeforeAnythingIsRead) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    struct Case {
      const char* name;
      std::vector<uint32_t> words;
      SaveStateResult expected;
    };
    const Case cases[] = {
        {"a count far beyond the file", with_ranges({3, 0xFFFFFFFFu}), SaveStateResult::Invalid},
        {"one record missing", with_ranges({3, 2, 0x80400000, 1, 0x80400000, 0x10000, 0x100}),
         SaveStateResult::Invalid},
        {"an unknown version", with_ranges({5, 0}), SaveStateResult::Invalid},
        {"no length of the services' block", with_ranges({4, 0}), SaveStateResult::Invalid},
        {"a services' block cut short",
         [] {
           std::vector<uint32_t> w = with_ranges({4, 0});
           w.insert(w.end(), {12, 7, 7});
           return w;
         }(),
         SaveStateResult::Invalid},
        {"a services' block longer than it says",
         [] {
           std::vector<uint32_t> w = with_ranges({4, 0});
           w.insert(w.end(), {4, 7, 7});
           return w;
         }(),
         SaveStateResult::Invalid},
        {"a services' block far beyond the file",
         [] {
           std::vector<uint32_t> w = with_ranges({4, 0});
           w.push_back(0xFFFFFFFFu);
           return w;
         }(),
         SaveStateResult::Invalid},
        {"an empty services' block",
         [] {
           std::vector<uint32_t> w = with_ranges({4, 0});
           w.push_back(0);
           return w;
         }(),
         SaveStateResult::Ok},
        {"a services' block",
         [] {
           std::vector<uint32_t> w = with_ranges({4, 0});
           w.insert(w.end(), {8, 7, 7});
           return w;
         }(),
         SaveStateResult::Ok},
        {"bytes after the ranges",
         [] {
           std::vector<uint32_t> w = with_ranges({3, 0});
           w.push_back(0);
           return w;
         }(),
         SaveStateResult::Invalid},
        {"no records", with_ranges({3, 0}), SaveStateResult::Ok},
        {"a range as the game maps one", with_range({1, 0x70000000, 0x100801, 0x2000}), SaveStateResult::Ok},
        {"an unused range of any words", with_range({0, 0x70000801, 0x100801, 0x3001}), SaveStateResult::Ok},
        {"a range off its pages", with_range({1, 0x70000800, 0x100000, 0x2000}), SaveStateResult::Invalid},
        {"a range of no page mask's size", with_range({1, 0x70000000, 0x100000, 0x3000}), SaveStateResult::Invalid},
        {"a range smaller than a page", with_range({1, 0x70000000, 0x100000, 0x800}), SaveStateResult::Invalid},
        {"a range off a multiple of its size", with_range({1, 0x70001000, 0x100000, 0x2000}), SaveStateResult::Invalid},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      write_with_trailer(folder / "state", c.words);
      EXPECT_EQ(request_load_state(folder / "state"), c.expected);
      perform_queued_state(rdram);
    }
  });
}

TEST(SaveState, StatesOfTheEarlierTrailerStillLoad) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    // Version 2: the table's size, then a record for every transfer (room B twice, then A).
    write_with_trailer(folder / "old", with_ranges({2, 2, 3, 0x80400000, 0, 0x80400000, 0x80400000, 0, 0x80400000,
                                                    0x80400000, 1, 0x80400000}));
    ASSERT_EQ(request_load_state(folder / "old"), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(call_room(), 1u);

    write_with_trailer(folder / "linked", with_ranges({2, 2, 1, 0x80400000, 1, 0x80410000}));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(request_load_state(folder / "linked"), SaveStateResult::OtherBuild);
    write_with_trailer(folder / "sized", with_ranges({2, 3, 0}));
    EXPECT_EQ(request_load_state(folder / "sized"), SaveStateResult::OtherBuild);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("a table of 3 code sections; this build has 2"),
              std::string::npos);
  });
}

// A slot whose path is a folder, or whose folder cannot be made: the write fails with
// the path and the system's reason, after the game had been told nothing else, and
// leaves no 64 MiB temporary behind.
TEST(SaveState, AFailedWriteSaysWhatFailedAndWhy) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    fs::create_directories(folder / "slot1.qvvtstate" / "inside");
    std::string why;
    EXPECT_FALSE(write_state_file(folder / "slot1.qvvtstate", test_rdram(), &why));
    EXPECT_EQ(why.find("Could not replace " + (folder / "slot1.qvvtstate").string() + ": "), 0u) << why;
    EXPECT_FALSE(fs::exists(folder / "slot1.qvvtstate.temp"));
    std::ofstream(folder / "file") << "x";
    EXPECT_FALSE(write_state_file(folder / "file" / "slot2.qvvtstate", test_rdram(), &why));
    EXPECT_EQ(why.find("Could not create the folder " + (folder / "file").string() + ": "), 0u) << why;

    running_game();
    // The request answers with the failure once the frame tried to write.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(save_through_frames(folder / "slot1.qvvtstate", test_rdram()), SaveStateResult::WriteFailed);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[WARN] Could not write the save state " + (folder / "slot1.qvvtstate").string() +
                       ": Could not replace "),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_directory(folder / "slot1.qvvtstate" / "inside"));
  });
}

// A machine that stops while a state is saved: a child saving its memory again and
// again, each time with other bytes, is killed at random moments; the slot always holds
// one whole state, which loads.
TEST(SaveState, KillsDuringWritesLeaveAWholeState) {
  TempFolder folder;
  const fs::path slot = folder / "slot1.qvvtstate";
  EXPECT_CHILD_OK([&] {
    running_game();
    std::memset(test_rdram(), 0xAA, kSaveStateImageSize);
    ASSERT_TRUE(write_state_file(slot, test_rdram()));
  });
  platform::testing::kill_at_random_moments(
      5, 0x57A7E, std::chrono::milliseconds(20), std::chrono::milliseconds(700),
      [&] {
        running_game();
        uint8_t* rdram = test_rdram();
        for (int generation = 1;; ++generation) {
          std::memset(rdram, generation, kSaveStateImageSize);
          write_state_file(slot, rdram);
        }
      },
      [&](int round) {
        EXPECT_CHILD_OK([&] {
          running_game();
          ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok) << "round " << round;
          perform_queued_state(test_rdram());
          const uint8_t* image = test_rdram();
          EXPECT_TRUE(std::all_of(image, image + kSaveStateImageSize, [&](uint8_t b) { return b == image[0]; }))
              << "round " << round;
        });
      });
}

// A room's data names a function of the room by address alone; the room's own code
// binds it (add_section_function) when it sets that data up. A state taken with the
// room loaded and loaded again in a run that never ran that code has the room's code
// and data back, and its binder, run again from the restored data, binds the function.
constexpr uint32_t kNamedAt = 0x123000;  // host offset of the word that names the function
int binder_runs = 0;

void bind_named_function(uint8_t* rdram) {
  ++binder_runs;
  uint32_t named = 0;
  std::memcpy(&named, rdram + kNamedAt, sizeof named);
  overlays::add_section_function(overlays::section_position(1), named - 0x80400000, room_function<7>);
}

TEST(SaveState, ARoomsDataBoundFunctionsAreBoundAgainInARunThatNeverBoundThem) {
  TempFolder folder;
  const fs::path slot = folder / "slot1.qvvtstate";
  EXPECT_CHILD_OK([&] {
    running_game();
    uint8_t* rdram = test_rdram();
    overlays::register_data_binder(1, bind_named_function);
    overlays::load_overlays(0x10000, static_cast<int32_t>(0x80400000), 0x100);
    const uint32_t named = 0x80400040;
    std::memcpy(rdram + kNamedAt, &named, sizeof named);
    bind_named_function(rdram);
    ASSERT_EQ(overlays::find_function(named), &room_function<7>);
    ASSERT_EQ(save_through_frames(slot, rdram), SaveStateResult::Ok);
    // Room B copied over room A: A's data is gone, and so is what named the function.
    overlays::load_overlays(0x20000, static_cast<int32_t>(0x80400000), 0x100);
    std::memset(rdram + kNamedAt, 0, 4);
    ASSERT_EQ(save_through_frames(folder / "covered.qvvtstate", rdram), SaveStateResult::Ok);
  });
  // The next run: the binder is registered (as the room's code registers it at start-up)
  // but never ran, and room B is loaded where the state has room A.
  EXPECT_CHILD_OK([&] {
    running_game();
    uint8_t* rdram = test_rdram();
    overlays::register_data_binder(1, bind_named_function);
    overlays::load_overlays(0x20000, static_cast<int32_t>(0x80400000), 0x100);
    ASSERT_EQ(overlays::find_function(0x80400040), nullptr);
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(call_room(), 1u);
    EXPECT_EQ(overlays::find_function(0x80400040), &room_function<7>);
    EXPECT_EQ(binder_runs, 1);
    // A state whose room A was covered by a later load runs no binder over B's data.
    ASSERT_EQ(request_load_state(folder / "covered.qvvtstate"), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(call_room(), 2u);
    EXPECT_EQ(binder_runs, 1);
  });
}

// A queued operation is taken at the game's next frame: the state services bring the
// guest and the host to rest for it, the save is captured or the load copied over guest
// memory and handed to them, and the host goes on. A frame whose settle does not come to
// rest takes nothing and touches nothing; the operation is taken at the next frame that
// does. The wait is counted in frames, from the request on.
std::atomic<int> unsettled_frames{0};
std::atomic<int> settles{0};
std::atomic<int> resumes{0};
std::atomic<int> restored_resumes{0};
std::atomic<int> adopted{0};
std::atomic<uint32_t> adopted_word{0};
// What the services saw, in order: s(ettle), r(esume), R(esume after a load), a(dopt).
std::string service_calls;
std::mutex service_calls_mutex;

void note_call(char call) {
  std::lock_guard lock(service_calls_mutex);
  service_calls += call;
}

std::string calls_seen() {
  std::lock_guard lock(service_calls_mutex);
  return std::exchange(service_calls, std::string());
}

TEST(SaveState, AQueuedOperationIsTakenAtTheFirstFrameTheServicesBringToRest) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    set_state_services({.settle =
                            [](uint8_t*, std::chrono::nanoseconds) {
                              note_call('s');
                              return std::string(unsettled_frames.fetch_sub(1) > 0 ? "busy" : "");
                            },
                        .resume = [](bool restored) { note_call(restored ? 'R' : 'r'); },
                        .load_blocker =
                            [](uint8_t*, const uint8_t* image, const std::vector<uint8_t>*) {
                              // The image the check sees is the state's.
                              return std::string(image[0x123400] != 0x5A ? "not the state" : "");
                            },
                        .adopt =
                            [](uint8_t* memory, const std::vector<uint8_t>*) {
                              note_call('a');
                              adopted_word = memory[0x123400];
                            }});
    for (int i = 0; i < 3; ++i)
      perform_queued_state(rdram);
    EXPECT_EQ(calls_seen(), "") << "nothing queued, nothing settled";
    rdram[0x123400] = 0x5A;
    const fs::path slot = folder / "slot1.qvvtstate";
    // Two frames do not come to rest: the save is written at the third.
    unsettled_frames = 2;
    std::atomic<bool> answered{false};
    std::thread game([&] {
      while (!answered.load()) {
        perform_queued_state(rdram);
        std::this_thread::yield();
      }
    });
    EXPECT_EQ(request_save_state(slot), SaveStateResult::Ok);
    answered = true;
    game.join();
    EXPECT_EQ(calls_seen(), "srsrsr");
    EXPECT_EQ(saved_state_count(), 1u);
    // Frames began before the request may have run while it was queued: counted from it.
    EXPECT_GE(last_state_wait().frames, 2u);
    EXPECT_LE(last_state_wait().frames, 3u);

    rdram[0x123400] = 0x11;
    unsettled_frames = 1;
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    EXPECT_EQ(request_load_state(slot), SaveStateResult::AlreadyQueued);
    perform_queued_state(rdram);
    EXPECT_EQ(rdram[0x123400], 0x11) << "not at rest: nothing taken";
    EXPECT_EQ(loaded_state_count(), 0u);
    perform_queued_state(rdram);
    EXPECT_EQ(rdram[0x123400], 0x5A);
    EXPECT_EQ(adopted_word.load(), 0x5A) << "handed over once the image is in place";
    EXPECT_EQ(calls_seen(), "srsaR");
    EXPECT_EQ(last_state_wait().frames, 2u);
    perform_queued_state(rdram);
    EXPECT_EQ(calls_seen(), "");
    EXPECT_EQ(loaded_state_count(), 1u);
  });
}

// A load whose image the live threads cannot take goes back to the queue for the next
// frames, touching nothing; one they can take within a few frames is applied, one they
// never can is refused after a few, and the player is told why through the services.
// The slot can be loaded again after it.
std::atomic<int> blocked_frames{0};
std::string refused_message;

TEST(SaveState, ALoadTheLiveThreadsCannotTakeIsRefusedAndTold) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    set_state_services({.resume = [](bool restored) { restored_resumes += restored ? 1 : 0; },
                        .load_blocker =
                            [](uint8_t*, const uint8_t*, const std::vector<uint8_t>*) {
                              return std::string(blocked_frames.fetch_sub(1) > 0 ? "a thread waits elsewhere" : "");
                            },
                        .load_refused = [](const std::string& message) { refused_message = message; }});
    rdram[0x123400] = 0x5A;
    const fs::path slot = folder / "slot1.qvvtstate";
    ASSERT_TRUE(write_state_file(slot, rdram));
    rdram[0x123400] = 0x11;
    blocked_frames = 3;
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    for (int frame = 0; frame < 3; ++frame) {
      perform_queued_state(rdram);
      EXPECT_EQ(rdram[0x123400], 0x11);
      EXPECT_EQ(request_load_state(slot), SaveStateResult::AlreadyQueued) << "still queued";
    }
    perform_queued_state(rdram);
    EXPECT_EQ(rdram[0x123400], 0x5A) << "taken once the threads could take it";
    EXPECT_EQ(restored_resumes.load(), 1);
    EXPECT_EQ(refused_message, "");

    rdram[0x123400] = 0x11;
    blocked_frames = 1000;
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    ASSERT_TRUE(platform::testing::eventually([&] {
      perform_queued_state(rdram);
      return !refused_message.empty();
    }));
    EXPECT_NE(refused_message.find("was not loaded"), std::string::npos) << refused_message;
    EXPECT_NE(refused_message.find("a thread waits elsewhere"), std::string::npos) << refused_message;
    EXPECT_EQ(rdram[0x123400], 0x11);
    EXPECT_EQ(loaded_state_count(), 1u);
    EXPECT_EQ(restored_resumes.load(), 1);
    EXPECT_EQ(request_load_state(slot), SaveStateResult::Ok) << "nothing is left queued";
  });
}

// A request that none of the game's frames can take is refused once kMostFramesTried of
// them have tried: a load told through the services with the reason, touching nothing, a save
// answered NotSafe, its slot left alone. Every try resumes what it held. Once a quit
// has come, the frames take nothing and refuse nothing.
std::atomic<int> tries{0};
std::atomic<int> resumed_tries{0};
std::string refusal;

bool save_queued(const fs::path& probe) { return request_load_state(probe) == SaveStateResult::AlreadyQueued; }

// The size of a whole state this build writes with the services' block empty.
constexpr uint64_t kWholeStateSize = 32 + kSaveStateImageSize + 8 + 4 + 4 + kMappedRangeCount * 16 + 4;

// A save of `slot` asked on a thread of its own, as the menus ask one: its requester
// waits for the answer. `queued` waits until it is in flight (a load of `probe` is then
// refused), `result` for the answer.
class SaveAsked {
 public:
  SaveAsked(const fs::path& slot, fs::path probe)
      : probe_(std::move(probe)), requester_([this, slot] {
          result_ = request_save_state(slot);
          answered_ = true;
        }) {}
  ~SaveAsked() {
    if (requester_.joinable())
      requester_.join();
  }
  SaveAsked(const SaveAsked&) = delete;
  SaveAsked& operator=(const SaveAsked&) = delete;

  bool queued() const {
    return platform::testing::eventually([&] { return save_queued(probe_); });
  }
  bool answered() const { return answered_.load(); }
  SaveStateResult result() {
    requester_.join();
    return result_;
  }

 private:
  fs::path probe_;
  std::atomic<bool> answered_{false};
  SaveStateResult result_ = SaveStateResult::Ok;
  std::thread requester_;
};

TEST(SaveState, ARequestNoFrameBringsToRestIsRefusedAfterItsFrames) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    set_state_services({.settle =
                            [](uint8_t*, std::chrono::nanoseconds) {
                              ++tries;
                              return std::string("the host is busy");
                            },
                        .resume = [](bool) { ++resumed_tries; },
                        .load_refused = [](const std::string& message) { refusal = message; }});
    rdram[0x123400] = 0x5A;
    const fs::path state = folder / "state.qvvtstate";
    ASSERT_TRUE(write_state_file(state, rdram));
    rdram[0x123400] = 0x11;
    ASSERT_EQ(request_load_state(state), SaveStateResult::Ok);
    for (int frame = 1; frame < kMostFramesTried; ++frame)
      perform_queued_state(rdram);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(request_load_state(state), SaveStateResult::AlreadyQueued) << "still queued after all frames but one";
    perform_queued_state(rdram);
    EXPECT_EQ(refusal, "The queued save state was not loaded: the host is busy.");
    EXPECT_EQ(rdram[0x123400], 0x11);
    EXPECT_EQ(loaded_state_count(), 0u);

    const fs::path slot = folder / "slot1.qvvtstate";
    SaveAsked save(slot, folder / "probe");
    ASSERT_TRUE(save.queued());
    for (int frame = 1; frame < kMostFramesTried; ++frame)
      perform_queued_state(rdram);
    EXPECT_FALSE(save.answered());
    perform_queued_state(rdram);
    EXPECT_EQ(save.result(), SaveStateResult::NotSafe);
    EXPECT_FALSE(fs::exists(slot));
    EXPECT_EQ(saved_state_count(), 0u);
    EXPECT_EQ(tries.load(), 2 * kMostFramesTried);
    EXPECT_EQ(resumed_tries.load(), 2 * kMostFramesTried);

    refusal.clear();
    ASSERT_EQ(request_load_state(state), SaveStateResult::Ok);
    mark_quit_requested();
    for (int frame = 0; frame < kMostFramesTried + 10; ++frame)
      perform_queued_state(rdram);
    EXPECT_EQ(refusal, "") << "refused at the quit";
    EXPECT_EQ(rdram[0x123400], 0x11);
    EXPECT_EQ(request_load_state(state), SaveStateResult::AlreadyQueued);
  });
}

// A save's file is written once the frame that took it goes on: the frame's copy is the
// state, whatever the game does meanwhile, and the quit's wait for the write ends once
// the file is whole on the disk. The image a save copies guest memory into is kept for
// the next: that one holds the memory of its own moment.
TEST(SaveState, ASavesFileIsWrittenBesideTheFramesFromTheMomentItWasTaken) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    for (const uint8_t moment : {uint8_t{0x5A}, uint8_t{0x6B}}) {
      SCOPED_TRACE(moment);
      rdram[0x123400] = moment;
      const fs::path slot = folder / ("slot" + std::to_string(moment) + ".qvvtstate");
      SaveAsked save(slot, folder / "probe");
      ASSERT_TRUE(save.queued());
      perform_queued_state(rdram);
      rdram[0x123400] = 0x11;  // the game goes on
      wait_until_states_written();
      EXPECT_EQ(fs::file_size(slot), kWholeStateSize) << "whole once the wait for the write ended";
      EXPECT_EQ(save.result(), SaveStateResult::Ok);
      ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
      perform_queued_state(rdram);
      EXPECT_EQ(rdram[0x123400], moment);
    }
  });
}

// While a save's file is being written the save is still in flight: a second requester's
// load of that slot, or of any other, is refused as a second save is (AlreadyQueued),
// never queued from the slot's earlier file, which would roll the game back to the older
// state. Once the save is answered the slot loads its new state. The write is under way
// when the load is asked for as long as the save's requester has no answer after it; a
// round whose write was already done still loads the new state.
TEST(SaveState, ASlotWhoseSaveIsBeingWrittenIsNotLoadedFromItsEarlierFile) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    const fs::path slot = folder / "slot1.qvvtstate";
    int rounds_during_the_write = 0;
    for (const uint8_t moment : {uint8_t{0x21}, uint8_t{0x32}, uint8_t{0x43}}) {
      SCOPED_TRACE(moment);
      rdram[0x123400] = 0x0E;  // the earlier state
      ASSERT_TRUE(write_state_file(slot, rdram));
      rdram[0x123400] = moment;
      SaveAsked save(slot, folder / "probe");
      ASSERT_TRUE(save.queued());
      perform_queued_state(rdram);  // taken: the file is written from here on
      rdram[0x123400] = 0x77;       // the game goes on
      const SaveStateResult loaded = request_load_state(slot);
      const SaveStateResult other_load = request_load_state(folder / "probe");
      const bool under_way = !save.answered();
      if (under_way) {
        ++rounds_during_the_write;
        EXPECT_EQ(loaded, SaveStateResult::AlreadyQueued);
        EXPECT_EQ(other_load, SaveStateResult::AlreadyQueued);
      }
      EXPECT_EQ(save.result(), SaveStateResult::Ok);
      if (loaded != SaveStateResult::Ok) {
        ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
      }
      perform_queued_state(rdram);
      EXPECT_EQ(rdram[0x123400], moment) << "the slot's new state, never its earlier one";
    }
    EXPECT_GT(rounds_during_the_write, 0) << "no load was asked for while a write was under way";
  });
}

// A request is refused once its frames have tried for kMostRequestWait of host time from
// the request, when the game steps too slowly for kMostFramesTried of them to come first:
// here every frame's try takes as long as a try may and comes to no rest. A load is
// told, a save answered NotSafe, each well before its last frame and no sooner than its
// time after it was asked for.
std::atomic<int> slow_tries{0};
std::string slow_refusal;

TEST(SaveState, ARequestIsRefusedOnceItsTimeIsOverWhenItsFramesAreSlow) {
  EXPECT_CHILD_OK([] {
    using Clock = std::chrono::steady_clock;
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    set_state_services({.settle =
                            [](uint8_t*, std::chrono::nanoseconds) {
                              ++slow_tries;
                              std::this_thread::sleep_for(kLongestTry);
                              return std::string("the renderer is behind");
                            },
                        .load_refused = [](const std::string& message) { slow_refusal = message; }});
    const fs::path state = folder / "state.qvvtstate";
    rdram[0x123400] = 0x5A;
    ASSERT_TRUE(write_state_file(state, rdram));
    rdram[0x123400] = 0x11;
    const Clock::time_point load_asked = Clock::now();
    ASSERT_EQ(request_load_state(state), SaveStateResult::Ok);
    int frames = 0;
    while (slow_refusal.empty() && frames < kMostFramesTried) {
      perform_queued_state(rdram);
      ++frames;
    }
    EXPECT_EQ(slow_refusal, "The queued save state was not loaded: the renderer is behind.");
    EXPECT_LT(frames, kMostFramesTried);
    EXPECT_GE(Clock::now() - load_asked, kMostRequestWait);
    EXPECT_EQ(rdram[0x123400], 0x11);

    slow_tries = 0;
    const Clock::time_point save_asked = Clock::now();
    SaveAsked save(folder / "slot1.qvvtstate", folder / "probe");
    ASSERT_TRUE(save.queued());
    while (!save.answered() && slow_tries.load() < kMostFramesTried)
      perform_queued_state(rdram);
    EXPECT_EQ(save.result(), SaveStateResult::NotSafe);
    EXPECT_LT(slow_tries.load(), kMostFramesTried);
    EXPECT_GE(Clock::now() - save_asked, kMostRequestWait);
    EXPECT_FALSE(fs::exists(folder / "slot1.qvvtstate"));
  });
}

// The quit's end withdraws what no frame took: a save waiting for its frame is answered
// QuitFirst at once (not after the ten seconds a stopped game is given), its slot left
// alone, and a load is dropped; a save asked once the program quits is answered so too.
// A save a frame has taken is written and answered as ever.
TEST(SaveState, TheQuitWithdrawsWhatNoFrameTookAndLetsATakenSaveBeWritten) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    const fs::path taken_slot = folder / "slot1.qvvtstate";
    SaveAsked taken(taken_slot, folder / "probe");
    ASSERT_TRUE(taken.queued());
    perform_queued_state(rdram);
    mark_quit_requested();
    withdraw_queued_state();
    wait_until_states_written();
    EXPECT_EQ(taken.result(), SaveStateResult::Ok);
    EXPECT_EQ(fs::file_size(taken_slot), kWholeStateSize);

    const fs::path slot = folder / "slot2.qvvtstate";
    EXPECT_EQ(request_save_state(slot), SaveStateResult::QuitFirst);
    ASSERT_EQ(request_load_state(taken_slot), SaveStateResult::Ok);
    withdraw_queued_state();
    perform_queued_state(rdram);
    EXPECT_EQ(loaded_state_count(), 0u) << "the load was dropped";
    EXPECT_EQ(request_load_state(taken_slot), SaveStateResult::Ok) << "nothing is left in flight";
    withdraw_queued_state();
    EXPECT_FALSE(fs::exists(slot));
  });
}

// A save queued before the quit, which no frame can take, is answered QuitFirst by the
// quit's withdrawal; the frames after the quit neither take nor refuse it.
TEST(SaveState, ASaveTheQuitOvertakesIsAnsweredQuitFirst) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    set_state_services({.settle = [](uint8_t*, std::chrono::nanoseconds) { return std::string("the host is busy"); }});
    const fs::path slot = folder / "slot1.qvvtstate";
    SaveAsked save(slot, folder / "probe");
    ASSERT_TRUE(save.queued());
    mark_quit_requested();
    for (int frame = 0; frame < 3; ++frame)
      perform_queued_state(test_rdram());
    EXPECT_FALSE(save.answered()) << "frames after the quit refuse nothing";
    withdraw_queued_state();
    EXPECT_EQ(save.result(), SaveStateResult::QuitFirst);
    EXPECT_FALSE(fs::exists(slot));
    EXPECT_EQ(saved_state_count(), 0u);
  });
}

// The game running with `services` for its frames' tries, and a state of its memory as
// it is now written to `state`, for the test to load.
void run_game_with_a_state(const fs::path& state, const StateServices& services) {
  running_game();
  set_state_services(services);
  ASSERT_TRUE(write_state_file(state, test_rdram()));
}

// How long an operation took from its request and from the begin of the frame that took
// it, the game's pace before it (its three frames before the request, and the longest of
// them) and the longest gap between two frames around it, whole once the frame after the
// one that took it has begun. The frames here come at least 20 ms apart before the
// request, the frame that takes the load 30 ms after it, whose settle takes 15 ms, and
// the next 40 ms after that: the measures are at least as long. The settle is given
// one of the game's steps as the three before its frame went (20, 20 and 30 ms), which
// bounds its try.
std::chrono::nanoseconds step_given{-1};

std::string settle_in_15_ms(uint8_t*, std::chrono::nanoseconds game_step) {
  step_given = game_step;
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  return std::string();
}

TEST(SaveState, AnOperationsWaitTellsItsTimeThePaceBeforeAndTheLongestGapAround) {
  EXPECT_CHILD_OK([] {
    using std::chrono::milliseconds;
    TempFolder folder;
    const fs::path state = folder / "state.qvvtstate";
    ASSERT_NO_FATAL_FAILURE(run_game_with_a_state(state, {.settle = settle_in_15_ms}));
    uint8_t* rdram = test_rdram();
    for (int frame = 0; frame < 5; ++frame) {
      perform_queued_state(rdram);
      std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_EQ(request_load_state(state), SaveStateResult::Ok);
    std::this_thread::sleep_for(milliseconds(30));
    perform_queued_state(rdram);
    const StateWait taken = last_state_wait();
    EXPECT_EQ(taken.frames, 1u);
    EXPECT_GE(taken.time, milliseconds(45));
    EXPECT_GE(taken.stand, milliseconds(15)) << "the frame's settle";
    EXPECT_LT(taken.stand, taken.time) << "the frame began after the request";
    EXPECT_GE(taken.pace, milliseconds(60));
    EXPECT_GE(taken.longest_step, milliseconds(20));
    EXPECT_LE(taken.longest_step, taken.pace);
    EXPECT_GE(step_given, milliseconds(20 + 20 + 30) / 3);
    EXPECT_FALSE(taken.gaps_whole);
    std::this_thread::sleep_for(milliseconds(40));
    perform_queued_state(rdram);
    const StateWait after = last_state_wait();
    EXPECT_TRUE(after.gaps_whole);
    EXPECT_GE(after.longest_gap, milliseconds(55));
    EXPECT_EQ(after.time, taken.time);
    EXPECT_EQ(after.pace, taken.pace);
  });
}

// Each frame that tries a request gives the services' settle one of the game's steps as
// the three just before it went, not as they went before the request: a burst of frames
// right before it (here back to back, as a game catching up after a stall steps) paces
// none of the tries after it. The settle here comes to rest at the fifth try; the frames
// from the request on come at least 20 ms apart, so that the fourth try and the fifth
// are given at least that.
std::vector<std::chrono::nanoseconds> steps_given;

std::string settle_at_the_fifth_try(uint8_t*, std::chrono::nanoseconds game_step) {
  steps_given.push_back(game_step);
  return std::string(steps_given.size() < 5 ? "the host is busy" : "");
}

TEST(SaveState, EachTryIsGivenTheGamesStepAsTheFramesJustBeforeItWent) {
  EXPECT_CHILD_OK([] {
    using std::chrono::milliseconds;
    TempFolder folder;
    const fs::path state = folder / "state.qvvtstate";
    ASSERT_NO_FATAL_FAILURE(run_game_with_a_state(state, {.settle = settle_at_the_fifth_try}));
    uint8_t* rdram = test_rdram();
    for (int frame = 0; frame < 5; ++frame)
      perform_queued_state(rdram);
    ASSERT_EQ(request_load_state(state), SaveStateResult::Ok);
    while (loaded_state_count() == 0 && steps_given.size() < 10) {
      std::this_thread::sleep_for(milliseconds(20));
      perform_queued_state(rdram);
    }
    ASSERT_EQ(steps_given.size(), 5u);
    EXPECT_EQ(last_state_wait().frames, 5u);
    EXPECT_GE(steps_given[3], milliseconds(20)) << "the fourth try was paced by the burst before the request";
    EXPECT_GE(steps_given[4], milliseconds(20));
  });
}

// The frames that try a load the host does not bring to rest, as the game sees them. Each
// try holds its frame as the OS services' try does (recomp/state_bounds.h): kSettleSteps
// of the game's steps it is given, never less than kShortestTry nor more than kLongestTry;
// the ninth comes to rest and takes the load, whose adoption takes 60 ms. Between two
// frames the game steps on its own for 20 ms. Every try is given about the game's own
// step, and no frame stands the game longer than the table lets one, the one that took
// the load its whole stand, adoption included, as its wait tells. Paced by the frames'
// whole gaps, each try was given the holds of the tries before it: the steps given grew
// from 20 ms past 100 ms at the third try and on to 270 ms, every try from the fifth on
// held the ceiling, and the frame that took the load stood past the table's bound.
constexpr int kTriesBeforeRest = 8;
constexpr std::chrono::milliseconds kAdoption{60};
std::vector<std::chrono::nanoseconds> steps_given_to_tries;

std::string settle_as_a_try(uint8_t*, std::chrono::nanoseconds game_step) {
  steps_given_to_tries.push_back(game_step);
  const std::chrono::nanoseconds time =
      game_step.count() <= 0
          ? std::chrono::nanoseconds(kLongestTry)
          : std::clamp<std::chrono::nanoseconds>(game_step * kSettleSteps, kShortestTry, kLongestTry);
  std::this_thread::sleep_for(time);
  return std::string(steps_given_to_tries.size() <= kTriesBeforeRest ? "the host is busy" : "");
}

TEST(SaveState, TriesArePacedByTheGamesOwnStepsAndNoFrameStandsPastItsBound) {
  EXPECT_CHILD_OK([] {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kOwnStep{20};
    TempFolder folder;
    const fs::path state = folder / "state.qvvtstate";
    ASSERT_NO_FATAL_FAILURE(run_game_with_a_state(
        state, {.settle = settle_as_a_try,
                .adopt = [](uint8_t*, const std::vector<uint8_t>*) { std::this_thread::sleep_for(kAdoption); }}));
    uint8_t* rdram = test_rdram();
    // The game's steps on its own, from the end of one frame's state work to the next's
    // begin (the first after the request its read of the state too), and the frames'
    // stands, from the game's side.
    std::vector<std::chrono::nanoseconds> own_steps, stands;
    Clock::time_point ended = Clock::now();
    const auto frame = [&] {
      const Clock::time_point begun = Clock::now();
      own_steps.push_back(begun - ended);
      perform_queued_state(rdram);
      ended = Clock::now();
      stands.push_back(ended - begun);
      std::this_thread::sleep_for(kOwnStep);
    };
    for (int before = 0; before < 5; ++before)
      frame();
    ASSERT_EQ(request_load_state(state), SaveStateResult::Ok);
    own_steps.clear();
    stands.clear();
    while (loaded_state_count() == 0 && steps_given_to_tries.size() <= kTriesBeforeRest)
      frame();
    ASSERT_EQ(steps_given_to_tries.size(), kTriesBeforeRest + 1u);
    ASSERT_EQ(loaded_state_count(), 1u);
    const std::chrono::nanoseconds longest_own = *std::max_element(own_steps.begin(), own_steps.end());
    for (size_t i = 0; i < steps_given_to_tries.size(); ++i) {
      EXPECT_LE(steps_given_to_tries[i], longest_own + kShortestTry / 2)
          << "try " << i + 1 << " was given " << steps_given_to_tries[i].count() / 1000000
          << " ms, the game's own steps " << longest_own.count() / 1000000 << " ms at most";
      EXPECT_LE(stands[i], kLongestTry + kLongestStandPastTry)
          << "frame " << i + 1 << " stood " << stands[i].count() / 1000000 << " ms";
    }
    const StateWait taken = last_state_wait();
    EXPECT_EQ(taken.frames, kTriesBeforeRest + 1u);
    EXPECT_LE(taken.stand, stands.back());
    EXPECT_GE(taken.stand, stands.back() - kAdoption / 2) << "the stand left the adoption out";
  });
}

// What the OS services keep beside guest memory travels in the state as a block of
// theirs: taken at the capture, it comes back, byte for byte, to the check and the
// adoption of the load. A state of the form before it has none to give.
std::vector<uint8_t> block_taken;
std::optional<std::vector<uint8_t>> block_checked, block_adopted;
int blocks_checked = 0, blocks_adopted = 0;

std::optional<std::vector<uint8_t>> copy_of(const std::vector<uint8_t>* block) {
  return block != nullptr ? std::optional<std::vector<uint8_t>>(*block) : std::nullopt;
}

TEST(SaveState, TheServicesBlockTravelsWithTheState) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    running_game();
    uint8_t* rdram = test_rdram();
    set_state_services({.host_records = [](uint8_t*) { return block_taken; },
                        .load_blocker =
                            [](uint8_t*, const uint8_t*, const std::vector<uint8_t>* block) {
                              block_checked = copy_of(block);
                              ++blocks_checked;
                              return std::string();
                            },
                        .adopt =
                            [](uint8_t*, const std::vector<uint8_t>* block) {
                              block_adopted = copy_of(block);
                              ++blocks_adopted;
                            }});
    block_taken = {1, 2, 3, 4, 5};
    const fs::path slot = folder / "slot1.qvvtstate";
    ASSERT_EQ(save_through_frames(slot, rdram), SaveStateResult::Ok);
    block_taken = {9};
    const std::vector<uint32_t> trailer = trailer_words(slot);
    ASSERT_GE(trailer.size(), 2u);
    EXPECT_EQ(trailer[2], 4u) << "version";
    ASSERT_EQ(request_load_state(slot), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(block_checked, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(block_adopted, (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    write_with_trailer(folder / "earlier", with_ranges({3, 0}));
    ASSERT_EQ(request_load_state(folder / "earlier"), SaveStateResult::Ok);
    perform_queued_state(rdram);
    EXPECT_EQ(blocks_checked, 2);
    EXPECT_EQ(blocks_adopted, 2);
    EXPECT_EQ(block_checked, std::nullopt) << "a state of the earlier form has no block";
    EXPECT_EQ(block_adopted, std::nullopt);
  });
}

// An exit while a load waits for the frame that takes it ends the process with its
// status, however the game's frames go on: the operation in flight is never destroyed
// under them. Here the frames come once the exit has destroyed every other static (the
// exit's tail holds it for two of them), and the first still finds the load in flight
// and tries to settle for it.
std::atomic<uint64_t> frames_asked{0};
std::atomic<uint64_t> frames_played{0};
std::atomic<int> settles_at_exit{0};
constexpr int kLoadLost = 4;
platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

void play_two_frames_after_the_statics() {
  const int settled_before = settles_at_exit.load();
  frames_asked += 2;
  platform::testing::hold_the_exit_until([] { return frames_played.load() >= frames_asked.load(); });
  if (settles_at_exit.load() == settled_before) {
    std::fputs("the frames after the exit found no load in flight\n", stderr);
    _exit(kLoadLost);
  }
}

TEST(SaveState, AnExitWhileALoadIsQueuedEndsWithItsStatusAsTheFramesGoOn) {
  constexpr int kStatus = 48;
  const TempFolder folder;
  const fs::path slot = folder / "slot1.qvvtstate";
  platform::testing::run_exit_scene(
      [&] {
        running_game();
        uint8_t* rdram = test_rdram();
        set_state_services({.settle = [](uint8_t*, std::chrono::nanoseconds) {
          ++settles_at_exit;
          return std::string("busy");
        }});
        if (!write_state_file(slot, rdram) || request_load_state(slot) != SaveStateResult::Ok)
          platform::testing::scene_never_set();
        // The game's frames, each when asked for.
        std::thread([rdram] {
          for (;;) {
            if (frames_played.load() == frames_asked.load()) {
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
              continue;
            }
            perform_queued_state(rdram);
            frames_played.fetch_add(1);
          }
        }).detach();
        exit_tail.arm(play_two_frames_after_the_statics);
        std::exit(kStatus);
      },
      kStatus, "the load was never queued");
}

TEST(SaveState, ResultTexts) {
  EXPECT_EQ(save_state_result_text(SaveStateResult::Ok), "OK");
  EXPECT_EQ(save_state_result_text(SaveStateResult::AlreadyQueued), "A save-state operation is already queued.");
  EXPECT_EQ(save_state_result_text(SaveStateResult::QuitFirst),
            "The program quit before the game reached a frame that could save it.");
  EXPECT_EQ(save_state_result_text(static_cast<SaveStateResult>(42)), "Unknown save-state error.");
}

}  // namespace
