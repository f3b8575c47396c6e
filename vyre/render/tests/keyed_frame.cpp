/*
 * Turns a seed into a list of random draw keys and renders one frame with a triangle per key. Each
 * key is drawn from a single generator passed by reference, so the list depends on the seed and on
 * the order of the draws. The frame is recorded as one command list and run once at the end. A
 * separate polling wait lets a test hold off until enough shader variants have been compiled.
 */
#include "keyed_frame.h"

#include <chrono>
#include <thread>

namespace Vyre::testing {

namespace {

// Combiner inputs that need no texture and no noise.
constexpr uint32_t kColorA[] = {0, 3, 4, 5, 6, 15}, kColorB[] = {0, 3, 4, 5, 15}, kColorC[] = {0, 3, 4, 5, 31},
                   kColorD[] = {0, 3, 4, 5, 6, 7}, kAlphaABD[] = {0, 3, 4, 5, 6, 7}, kAlphaC[] = {3, 4, 5, 7};

template <size_t N>
uint32_t pick(std::mt19937& random, const uint32_t (&choices)[N]) {
  return choices[random() % N];
}

}  // namespace

DrawKey randomDrawKey(std::mt19937& random) {
  // Cycle 0 and cycle 1 fields, in the RDP's combine layout.
  const uint32_t a0 = pick(random, kColorA), c0 = pick(random, kColorC), aa0 = pick(random, kAlphaABD),
                 ac0 = pick(random, kAlphaC), a1 = pick(random, kColorA), c1 = pick(random, kColorC);
  // Each pick consumes one generator value, so reordering these declarations changes the keys a
  // seed yields.
  const uint32_t b0 = pick(random, kColorB), b1 = pick(random, kColorB), aa1 = pick(random, kAlphaABD),
                 ac1 = pick(random, kAlphaC), d0 = pick(random, kColorD), ab0 = pick(random, kAlphaABD),
                 ad0 = pick(random, kAlphaABD), d1 = pick(random, kColorD), ab1 = pick(random, kAlphaABD),
                 ad1 = pick(random, kAlphaABD);
  DrawKey key;
  // Every choice fits its field, so nothing spills over: a1 = 15 and c1 = 31 give 0x1FF, ending
  // just below ac0 at bit 9.
  key.combineW0 = 0xFC000000u | a0 << 20 | c0 << 15 | aa0 << 12 | ac0 << 9 | a1 << 5 | c1;
  key.combineW1 =
      b0 << 28 | b1 << 24 | aa1 << 21 | ac1 << 18 | d0 << 15 | ab0 << 12 | ad0 << 9 | d1 << 6 | ab1 << 3 | ad1;
  key.cycle = random() % 2;
  // Blender inputs, force blend, coverage and alpha-compare bits; no depth.
  key.otherModeLow = (static_cast<uint32_t>(random()) & 0xFFFF7300u) | (random() % 2 == 0 ? 1u << 14 : 0u) |
                     (random() % 3 == 0 ? 1u : 0u);
  key.geometryMode = kShade | (random() % 2 == 0 ? kSmooth : 0u);
  return key;
}

std::vector<DrawKey> randomDrawKeys(uint32_t seed, uint32_t count) {
  std::mt19937 random(seed);
  std::vector<DrawKey> keys;
  // Duplicate keys are kept, and a count of 0 gives an empty list.
  while (keys.size() < count) {
    keys.push_back(randomDrawKey(random));
  }
  return keys;
}

void KeyedFrameTest::drawKeyedFrame(const std::vector<DrawKey>& keys) {
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0x7BDF7BDF, 0, 0, 319, 239);
  screenTransforms();
  writer(0xFA000000u, 0x80C040A0u);  // primitive colour
  writer(0xFB000000u, 0x20A0E060u);  // environment colour
  writer(0xF9000000u, 0x40404040u);  // blend colour
  writer(0xF8000000u, 0x60606060u);  // fog colour
  for (uint32_t n = 0; n < keys.size(); n++) {
    const DrawKey& key = keys[n];
    writer(0xBA001402u, key.cycle << 20);
    writer(0xBA000408u, 0xF0u);  // both dithers off
    writer(0xB9000020u, key.otherModeLow);
    writer(key.combineW0, key.combineW1);
    // Clears every geometry mode bit first, since the next command only adds bits and the previous
    // key's kSmooth would otherwise carry over.
    writer(0xB6000000u, 0xFFFFFFFF);
    writer(0xB7000000u, key.geometryMode);
    // The thirtieth key (n = 29) lands in column 5, row 4, at x = 260, y = 192, and reaches 306 by
    // 232, inside the scissor. A sixth row would start at y = 238 and be cut off.
    const float x = 10.0f + 50.0f * static_cast<float>(n % 6), y = 8.0f + 46.0f * static_cast<float>(n / 6);
    triangle({ScreenVertex{x, y + 40, 0, 0xFF2080C0u}, {x + 46, y + 36, 0, 0x30F04060u}, {x + 20, y, 0, 0x8040FF90u}},
             3 * n);
  }
  runAndRender();
}

bool KeyedFrameTest::waitForVariants(const SpecializedShaderStore& store, uint32_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (store.compiledCount() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Reads the count again, so variants finished during the last sleep still count; a timeout
  // returns false.
  return store.compiledCount() >= count;
}

}  // namespace Vyre::testing
