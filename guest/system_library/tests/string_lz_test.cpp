/*
 * Checks the LZ decoder with round trips and hand-made assets, and the string, fill and packet
 * routines by their results in guest memory. For LZ, `encode` or a literal `Asset` supplies the
 * streams, `place` lays them out behind a header in guest RAM, `clear_output` paints the
 * destination with a guard byte, and `decode` runs the decoder and returns what it wrote to
 * stderr. `output` and `sentinels_intact` then read the destination back, so painting has to come
 * before decoding. Some cases enter through a guest address with `run` and registers set in `ctx`;
 * others call the C++ functions directly.
 */
#include "system_library/string_lz.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "guest/testing/guest_test.h"

namespace game {
namespace string_lz_test {
namespace {

using guest::addr_t;
using Bytes = std::vector<uint8_t>;

// The output lies 64 KiB above the asset. The longest input here, a little over 12,000 bytes,
// would need under 14,000 even as plain literals, so the two areas stay apart.
constexpr addr_t kAsset = 0x80150000;
constexpr addr_t kOutput = 0x80160000;
constexpr uint8_t kSentinel = 0xA5;

// The asset format as the game's tools write it: control bits (1 = literal), 16-bit
// links (length field << 12 | distance - 1) and a byte stream of literals and long
// lengths. `links` and `bytes` are given by hand or made by `encode`.
struct Asset {
  // The decoded size the header will claim. Nothing ties it to the streams, so a hand-made asset
  // can promise more or less than they yield.
  uint32_t size = 0;
  std::vector<bool> control;
  std::vector<uint16_t> links;
  Bytes bytes;
};

// Greedy: takes the longest match at each position, and the nearest one among equals because a
// later distance must be strictly longer to win. 273 is the longest length a link can express, 18
// plus a byte of 255.
Asset encode(const Bytes& input) {
  Asset a;
  a.size = static_cast<uint32_t>(input.size());
  for (size_t pos = 0; pos < input.size();) {
    size_t best_length = 0, best_distance = 0;
    for (size_t distance = 1; distance <= 4096 && distance <= pos; ++distance) {
      size_t length = 0;
      // The source index may pass `pos`, so a match can overlap the bytes it produces; a run of
      // one value is then a reference with distance 1.
      while (length < 273 && pos + length < input.size() && input[pos + length] == input[pos + length - distance])
        ++length;
      if (length > best_length)
        best_length = length, best_distance = distance;
    }
    // A length below 3 has no encoding: field 1 already means 3 bytes, and field 0 announces a
    // separate length byte.
    if (best_length < 3) {
      a.control.push_back(true);
      a.bytes.push_back(input[pos++]);
      continue;
    }
    a.control.push_back(false);
    if (best_length <= 17) {
      // Lengths 3 to 17 become fields 1 to 15. Three bytes from 1 back give 1 << 12 | 0 = 0x1000.
      a.links.push_back(static_cast<uint16_t>((best_length - 2) << 12 | (best_distance - 1)));
    } else {
      // A zero length field sends the decoder to the byte stream for the length less 18, so 273 is
      // stored as 255. That byte must be pushed in step with the literals, since both share the
      // stream.
      a.links.push_back(static_cast<uint16_t>(best_distance - 1));
      a.bytes.push_back(static_cast<uint8_t>(best_length - 18));
    }
    pos += best_length;
  }
  return a;
}

class LzTest : public guest::testing::GuestTest {
 protected:
  // Writes the asset at `at`; returns the end of its byte stream.
  addr_t place(const Asset& a, addr_t at = kAsset) {
    // Rounds up to whole words: 33 flags take (33 + 31) / 32 = 2 words, which puts the links at
    // offset 24.
    const uint32_t control_words = static_cast<uint32_t>((a.control.size() + 31) / 32);
    const uint32_t link_offset = 16 + 4 * control_words;
    const uint32_t byte_offset = link_offset + 2 * static_cast<uint32_t>(a.links.size());
    const LzAssetHeader header(rdram, at);
    header.tag() = 0x59617930;
    header.decoded_size() = a.size;
    header.link_offset() = link_offset;
    header.byte_offset() = byte_offset;
    for (uint32_t w = 0; w < control_words; ++w) {
      uint32_t word = 0;
      for (uint32_t bit = 0; bit < 32; ++bit) {
        // The first flag goes into the top bit of its word. Bits past the last flag stay 0, which
        // would read as a reference if decoding went that far.
        const size_t i = 32 * w + bit;
        if (i < a.control.size() && a.control[i])
          word |= 0x80000000u >> bit;
      }
      guest::store<uint32_t>(rdram, at + 16 + 4 * w, word);
    }
    for (size_t i = 0; i < a.links.size(); ++i)
      guest::store<uint16_t>(rdram, at + link_offset + 2 * static_cast<addr_t>(i), a.links[i]);
    for (size_t i = 0; i < a.bytes.size(); ++i)
      guest::store<uint8_t>(rdram, at + byte_offset + static_cast<addr_t>(i), a.bytes[i]);
    return at + byte_offset + static_cast<addr_t>(a.bytes.size());
  }

  // Paints 32 guard bytes on both sides of the output as well as the output itself, so bytes a
  // stopped decode leaves unwritten still hold the guard value.
  void clear_output(uint32_t size) {
    for (uint32_t i = 0; i < size + 64; ++i)
      guest::store<uint8_t>(rdram, kOutput - 32 + i, kSentinel);
  }

  Bytes output(uint32_t size) const {
    Bytes out(size);
    for (uint32_t i = 0; i < size; ++i)
      out[i] = guest::load<uint8_t>(rdram, kOutput + i);
    return out;
  }

  // Looks at the 32 bytes before the output and the 32 after `written`. `written` must not exceed
  // the size given to `clear_output`, or the second range leaves the painted area.
  bool sentinels_intact(uint32_t written) const {
    for (uint32_t i = 0; i < 32; ++i) {
      if (guest::load<uint8_t>(rdram, kOutput - 32 + i) != kSentinel)
        return false;
      if (guest::load<uint8_t>(rdram, kOutput + written + i) != kSentinel)
        return false;
    }
    return true;
  }

  // Decodes the asset at `at`; returns what was reported.
  std::string decode(addr_t at = kAsset) {
    ::testing::internal::CaptureStderr();
    // Stderr is captured around this call, so a warning from the decoder becomes the returned
    // string and can be compared word for word.
    decode_lz_asset(rdram, LzAssetHeader(rdram, at), kOutput);
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(LzTest, EncodedInputsComeBackWhole) {
  std::mt19937 random(7);
  // The 300 zeros exercise both long forms: one literal, then 273 bytes from 1 back, then the
  // remaining 26 with a length byte of 8. The last, empty entry is filled below.
  std::vector<Bytes> inputs = {{0x42}, Bytes(17, 'x'), Bytes(300, 0), {}};
  // Out of every 251 bytes the first 40 are random and the rest follow `i / 97`, which mixes
  // literals with long runs.
  for (int i = 0; i < 5000; ++i)
    inputs.back().push_back(static_cast<uint8_t>(i % 251 < 40 ? random() : i / 97));
  Bytes text;
  for (int i = 0; i < 400; ++i)
    text.push_back(static_cast<uint8_t>("the quick brown fox "[random() % 20]));
  inputs.push_back(text);
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(input.size());
    const Asset asset = encode(input);
    place(asset);
    clear_output(asset.size);
    EXPECT_EQ(decode(), "");
    EXPECT_EQ(output(asset.size), input);
    EXPECT_TRUE(sentinels_intact(asset.size));
  }
}

TEST_F(LzTest, LinkWordsGiveDistanceAndLength) {
  // In the second case the length byte follows the literal in the same stream: 0xFF + 18 = 273,
  // plus the literal makes 274.
  struct Case {
    Asset asset;
    Bytes expected;
  } cases[] = {
      {{4, {true, false}, {0x1000}, {'X'}}, Bytes(4, 'X')},                         // 3 bytes from 1 back
      {{274, {true, false}, {0x0000}, {'Y', 0xFF}}, Bytes(274, 'Y')},               // 273 from 1 back
      {{5, {true, true, false}, {0x1001}, {'a', 'b'}}, {'a', 'b', 'a', 'b', 'a'}},  // overlap repeats
  };
  for (const Case& c : cases) {
    place(c.asset);
    clear_output(c.asset.size);
    EXPECT_EQ(decode(), "");
    EXPECT_EQ(output(c.asset.size), c.expected);
  }

  // Both link fields at their maximum: 15 + 2 = 17 bytes, and 0xFFF + 1 = 4096 back, which is
  // exactly the first output byte.
  Asset far;
  far.size = 4096 + 17;
  for (int i = 0; i < 4096; ++i)
    far.control.push_back(true), far.bytes.push_back(static_cast<uint8_t>(i * 13));
  far.control.push_back(false);
  far.links.push_back(0xFFFF);  // 17 bytes from 4096 back
  place(far);
  clear_output(far.size);
  EXPECT_EQ(decode(), "");
  const Bytes out = output(far.size);
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(out[4096 + i], static_cast<uint8_t>(i * 13)) << i;
}

TEST_F(LzTest, MalformedInputIsReportedAndNeverOverrunsTheOutput) {
  // `written` is how far the decoder gets before it stops. With 0x1003 the distance is 4 while one
  // byte exists, so nothing is copied; a reference that is too long is instead cut at the decoded
  // size, as when 1 + 3 bytes meet a size of 3.
  struct Case {
    const char* name;
    Asset asset;
    uint32_t written;
    const char* report;
  } cases[] = {
      {"empty", {0, {}, {}, {}}, 0, ""},
      {"no more control words",
       {40, std::vector<bool>(32, true), {}, Bytes(32, 'a')},
       32,
       "the control words run into the link stream"},
      {"no more links", {8, {true, false, false}, {0x1000}, {'a'}}, 4, "the links run into the byte stream"},
      {"reference before the start",
       {6, {true, false}, {0x1003}, {'a'}},
       1,
       "a reference reaches before the output's start"},
      {"last reference crosses the end",
       {3, {true, false}, {0x1000}, {'a'}},
       3,
       "its last reference crosses the decoded size"},
      {"long reference crosses the end",
       {20, {true, false}, {0x0000}, {'a', 200}},
       20,
       "its last reference crosses the decoded size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(c.asset);
    clear_output(c.asset.size);
    const std::string report = decode();
    if (*c.report == '\0') {
      EXPECT_EQ(report, "");
    } else {
      EXPECT_EQ(report, "[WARN] LZ asset at 0x80150000 stopped after " + std::to_string(c.written) + " of " +
                            std::to_string(c.asset.size) + " bytes: " + c.report + "\n");
    }
    EXPECT_TRUE(sentinels_intact(c.written));
  }

  // A byte stream that would run past the end of RAM.

  const addr_t near_end = 0x80800000 - 24;
  const addr_t end =
      place({9, {true, true, true, true, true, true, true, true, true}, {}, {'a', 'b', 'c', 'd'}}, near_end);
  ASSERT_EQ(end, 0x80800000u);
  clear_output(9);
  EXPECT_NE(decode(near_end).find("after 4 of 9 bytes: the byte stream runs past the end of RAM"), std::string::npos);
  EXPECT_TRUE(sentinels_intact(4));
}

// Random data with copies from anywhere in the 4096-byte window, far ones most of all,
// encoded apart from the decoder and decoded back.
TEST_F(LzTest, RandomDataWithFarCopiesComesBackWhole) {
  std::mt19937 random(151);
  for (int round = 0; round < 3; ++round) {
    Bytes input;
    while (input.size() < 12000) {
      // Literals fill the first 4096 bytes, so no distance chosen later can reach before the start
      // of the input.
      const uint32_t kind = random() % 4;
      if (kind == 0 || input.size() < 4096) {
        for (uint32_t i = random() % 24 + 1; i > 0; --i)
          input.push_back(static_cast<uint8_t>(random()));
      } else {
        // Kind 1 draws from the whole window; kinds 2 and 3 draw from 2049 to 4096. The source
        // moves along with the growing input, so a copy longer than its distance repeats itself.
        const size_t distance = kind == 1 ? random() % 4096 + 1 : 2049 + random() % 2048;
        for (uint32_t i = random() % 300 + 3; i > 0; --i)
          input.push_back(input[input.size() - distance]);
      }
    }
    const Asset asset = encode(input);
    // The low 12 bits hold the distance less 1, so 2048 and above means at least 2049 back. The
    // assertion makes sure the encoder really used such links instead of finding nearer matches.
    size_t far = 0;
    for (uint16_t link : asset.links)
      far += (link & 0xFFF) >= 2048;
    ASSERT_GT(far, 10u);
    place(asset);
    clear_output(asset.size);
    EXPECT_EQ(decode(), "");
    EXPECT_EQ(output(asset.size), input) << "round " << round;
    EXPECT_TRUE(sentinels_intact(asset.size));
  }
}

// The header may place the streams in any order; each stream ends where the next one
// in address order starts.
TEST_F(LzTest, StreamsInAnyOrderAreEachBoundedByTheNextOne) {
  // Encodes to five literals (a, b, c, x, y) and two links: 6 bytes from 3 back, 0x4002, and 6
  // bytes from 7 back, 0x4006.
  const Asset asset = encode({'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'x', 'a', 'b', 'c', 'a', 'b', 'c', 'y'});
  ASSERT_FALSE(asset.links.empty());
  // Control words, then the byte stream, then the links.
  auto place_reordered = [&](const Asset& a, size_t byte_room) {
    const uint32_t control_words = static_cast<uint32_t>((a.control.size() + 31) / 32);
    // Supplies the tag, size and control words. The streams it writes are in the usual order, so
    // both are stored again below and the header offsets replaced.
    place(a);
    const LzAssetHeader header(rdram, kAsset);
    const uint32_t byte_offset = 16 + 4 * control_words;
    const uint32_t link_offset = byte_offset + static_cast<uint32_t>(byte_room);
    for (size_t i = 0; i < a.bytes.size(); ++i)
      guest::store<uint8_t>(rdram, kAsset + byte_offset + static_cast<addr_t>(i), a.bytes[i]);
    for (size_t i = 0; i < a.links.size(); ++i)
      guest::store<uint16_t>(rdram, kAsset + link_offset + 2 * static_cast<addr_t>(i), a.links[i]);
    header.byte_offset() = byte_offset;
    header.link_offset() = link_offset;
  };
  // Rounding five bytes up to eight puts the links at offset 28, on a word boundary, with unused
  // padding after the literals.
  place_reordered(asset, (asset.bytes.size() + 3) & ~size_t{3});
  clear_output(asset.size);
  EXPECT_EQ(decode(), "");
  EXPECT_EQ(output(asset.size),
            (Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'x', 'a', 'b', 'c', 'a', 'b', 'c', 'y'}));

  // One literal more than the byte stream holds before the links start.
  Asset longer = asset;
  longer.size += 1;
  longer.control.push_back(true);
  // No padding this time: the room is exactly the five bytes present, so the sixth literal meets
  // the start of the links.
  place_reordered(longer, asset.bytes.size());
  clear_output(longer.size);
  EXPECT_EQ(decode(),
            "[WARN] LZ asset at 0x80150000 stopped after 17 of 18 bytes: the byte stream runs into the link stream\n");
  EXPECT_TRUE(sentinels_intact(17));

  // The control words run into a byte stream placed right after the first of them.
  Asset literals{40, std::vector<bool>(40, true), {}, Bytes(40, 'q')};
  place(literals);
  const LzAssetHeader header(rdram, kAsset);
  // The 40 flags need two words at offsets 16 and 20, but the bytes now start at 20 and overwrite
  // the second. The decoder has 32 flags to use and stops there, although all 40 literals are
  // available.
  header.byte_offset() = 20;
  header.link_offset() = 20 + 40;
  for (addr_t i = 0; i < 40; ++i)
    guest::store<uint8_t>(rdram, kAsset + 20 + i, 'q');
  clear_output(40);
  EXPECT_EQ(decode(),
            "[WARN] LZ asset at 0x80150000 stopped after 32 of 40 bytes: the control words run into the byte stream\n");
  EXPECT_TRUE(sentinels_intact(32));
}

TEST_F(LzTest, TheEntryTakesTheAssetAndTheDestination) {
  place(encode({1, 2, 3, 1, 2, 3, 1, 2, 3}));
  clear_output(9);
  // Guest addresses with the top bit set are held sign-extended in the 64-bit registers; r4 and r5
  // carry the first two arguments.
  ctx.r4 = recomp::sign_extend32(kAsset);
  ctx.r5 = recomp::sign_extend32(kOutput);
  run(0x8006EDF0);
  EXPECT_EQ(output(9), (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

class StringTest : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kA = 0x80170000, kB = 0x80170100;
};

TEST_F(StringTest, CopyCompareAndFill) {
  guest::write_string(rdram, kA, "hello");
  guest::store<uint32_t>(rdram, kB, 0xFFFFFFFF);
  EXPECT_EQ(copy_string(rdram, kB, kA), kB);
  EXPECT_EQ(guest::read_string(rdram, kB), "hello");
  // Copying an empty string writes its terminator and nothing more, so the 'e' of the earlier
  // "hello" survives.
  guest::write_string(rdram, kA, "");
  copy_string(rdram, kB, kA);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kB), 0);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kB + 1), 'e');

  // The result is the difference of the first unequal bytes, taken as unsigned: 0xE9 - 0x41 =
  // 0xA8, where signed bytes would give a negative number. A shorter string compares by its
  // terminator, 0 - 0x63.
  const std::tuple<const char*, const char*, int32_t> comparisons[] = {
      {"ab", "abc", -0x63}, {"b", "a", 1}, {"", "", 0}, {"same", "same", 0}, {"\xE9", "A", 0xA8}, {"A", "\xE9", -0xA8}};
  for (const auto& [a, b, result] : comparisons) {
    guest::write_string(rdram, kA, a);
    guest::write_string(rdram, kB, b);
    EXPECT_EQ(compare_strings(rdram, kA, kB), result) << a << " " << b;
  }

  guest::write_string(rdram, kA, "abcdefg");
  // The fill value is cut to its low byte, 0x7A or 'z', and the destination is returned. A count
  // of zero changes nothing.
  EXPECT_EQ(fill_bytes(rdram, kA + 1, 0x17A, 3), kA + 1);
  EXPECT_EQ(guest::read_string(rdram, kA), "azzzefg");
  fill_bytes(rdram, kA, '!', 0);
  EXPECT_EQ(guest::read_string(rdram, kA), "azzzefg");
}

TEST_F(StringTest, TheIoPacketTakesItsArgumentsAsBytes) {
  constexpr addr_t kPacket = io_packet.address;
  // A nonzero pattern makes it visible that the call leaves the packet's first word alone.
  guest::store<uint32_t>(rdram, kPacket, 0x11223344);
  guest::store<uint8_t>(rdram, kPacket + 4, 0xFF);
  for (addr_t i = 0; i < 5; ++i)
    guest::store<int32_t>(rdram, kStackTop + 16 + 4 * i, 0);
  // Each value has a bit above its low byte, so the expected 1 to 4 show that the arguments are
  // narrowed.
  ctx.r4 = 0x101;
  ctx.r5 = 0x202;
  ctx.r6 = 0x303;
  ctx.r7 = 0x404;
  // The fifth argument is on the stack, above the 16 bytes the MIPS calling convention reserves
  // for the four register arguments. The packet keeps it moved into the uncached segment:
  // 0x00123450 becomes 0xA0123450.
  guest::store<uint32_t>(rdram, kStackTop + 16, 0x00123450);
  EXPECT_EQ(static_cast<uint32_t>(run(0x8006EEA0)), kPacket);
  const IoPacket packet(rdram, kPacket);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kPacket), 0x11223344u);
  EXPECT_EQ(packet.counter(), 0);
  EXPECT_EQ(packet.first(), 1);
  EXPECT_EQ(packet.second(), 2);
  EXPECT_EQ(packet.third(), 3);
  EXPECT_EQ(packet.fourth(), 4);
  EXPECT_EQ(packet.flag(), 1);
  EXPECT_EQ(packet.uncached_address(), 0xA0123450u);
}

TEST_F(StringTest, ThePreResetCallReachesTheRuntimesNoOpService) {
  // A recognisable value in the result register shows that neither call below writes a result.
  ctx.r2 = 0x1234;
  run(0x8006A630);  // a missing service would end the process with the lookup's report
  EXPECT_EQ(ctx.r2, 0x1234u);
  EXPECT_EQ(ctx.r4, 0u);
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
  run(0x8006A9E0);
  EXPECT_EQ(ctx.r2, 0x1234u);
}

}  // namespace
}  // namespace string_lz_test
}  // namespace game
