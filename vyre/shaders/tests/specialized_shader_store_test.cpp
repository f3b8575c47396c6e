#include "vyre/shaders/specialized_shader_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/eventually.h"

namespace Vyre {
namespace {

RenderParams key(uint32_t n) { return {n, 0x12345678u, n * 3, 0x00100000u, n & 8}; }

// Builds variants without a device: records the keys in the order they were built,
// and holds every build while the gate is closed. Keys with ccL 13 fail to build.
struct FakeBuilder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> built;
  bool open = true;
  int building = 0;

  SpecializedShaderStore::VariantBuilder builder() {
    return [this](const RenderParams& k) -> std::unique_ptr<SpecializedRasterShader> {
      std::unique_lock<std::mutex> lock(mutex);
      building++;
      changed.notify_all();
      changed.wait(lock, [this] { return open; });
      building--;
      built.push_back(k.ccL);
      changed.notify_all();
      if (k.ccL == 13) {
        return nullptr;
      }
      auto variant = std::make_unique<SpecializedRasterShader>();
      variant->key = k;
      return variant;
    };
  }
  void setOpen(bool value) {
    std::lock_guard<std::mutex> lock(mutex);
    open = value;
    changed.notify_all();
  }
  void waitForBuilding(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return building == count; });
  }
  void waitForBuilt(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return built.size() >= count; });
  }
};

TEST(SpecializedShaderStore, EachKeyIsBuiltOnceInTheOrderSubmitted) {
  FakeBuilder fake;
  SpecializedShaderStore store(1, 1);
  store.setVariantBuilder(fake.builder());
  for (int round = 0; round < 50; round++) {
    for (uint32_t n : {5u, 3u, 9u, 3u}) {
      store.submit(key(n));
    }
  }
  fake.waitForBuilt(3);
  store.waitForIdle();
  EXPECT_EQ(fake.built, (std::vector<uint32_t>{5, 3, 9}));
  EXPECT_EQ(store.compiledCount(), 3u);
  const SpecializedRasterShader* variant = store.find(key(9));
  ASSERT_NE(variant, nullptr);
  const RenderParams expected = key(9);
  EXPECT_EQ(std::memcmp(&variant->key, &expected, sizeof(RenderParams)), 0);
  EXPECT_EQ(store.find(key(4)), nullptr);
}

// A key is found only once its build is done; a failed build leaves no variant and is
// not tried again until the variants are cleared.
TEST(SpecializedShaderStore, VariantsAppearWhenBuiltAndFailuresAreNotRetried) {
  FakeBuilder fake;
  SpecializedShaderStore store(2, 1);
  store.setVariantBuilder(fake.builder());
  fake.setOpen(false);
  store.submit(key(1));
  fake.waitForBuilding(1);
  EXPECT_EQ(store.find(key(1)), nullptr);
  EXPECT_EQ(store.compiledCount(), 0u);
  fake.setOpen(true);
  store.submit(key(13));
  fake.waitForBuilt(2);
  store.waitForIdle();
  EXPECT_NE(store.find(key(1)), nullptr);
  EXPECT_EQ(store.find(key(13)), nullptr);
  store.submit(key(13));
  store.waitForIdle();
  EXPECT_EQ(fake.built.size(), 2u);
  EXPECT_EQ(store.compiledCount(), 1u);
}

// waitForIdle drops what is still queued; those keys stay submitted until the
// variants are cleared, and are built when submitted after that.
TEST(SpecializedShaderStore, WaitForIdleDropsPendingKeysUntilCleared) {
  FakeBuilder fake;
  SpecializedShaderStore store(1, 1);
  store.setVariantBuilder(fake.builder());
  store.waitForIdle();  // nothing queued, nothing building: at once
  fake.setOpen(false);
  store.submit(key(1));
  fake.waitForBuilding(1);
  store.submit(key(2));
  store.submit(key(3));
  EXPECT_EQ(store.pendingCount(), 2u);
  // The one thread still builds key 1: only waitForIdle empties the queue (a queue
  // never emptied is let go after a hang's deadline, and the keys built show it).
  std::thread release([&] {
    platform::testing::eventually([&] { return store.pendingCount() == 0; });
    fake.setOpen(true);
  });
  store.waitForIdle();
  release.join();
  EXPECT_EQ(fake.built, (std::vector<uint32_t>{1}));
  store.submit(key(2));
  store.waitForIdle();
  EXPECT_EQ(fake.built.size(), 1u);

  store.clearVariants();
  EXPECT_EQ(store.compiledCount(), 0u);
  EXPECT_EQ(store.find(key(1)), nullptr);
  store.submit(key(2));
  store.submit(key(1));
  fake.waitForBuilt(3);
  store.waitForIdle();
  EXPECT_EQ(fake.built, (std::vector<uint32_t>{1, 2, 1}));
  EXPECT_EQ(store.compiledCount(), 2u);
}

// Every compile thread starts by naming itself (the application also gives it idle
// priority); at least one thread runs.
TEST(SpecializedShaderStore, CompileThreadsNameThemselves) {
  std::mutex mutex;
  std::multiset<std::string> names;
  std::set<std::thread::id> ids;
  {
    SpecializedShaderStore store(4, 14, [&](const char* name) {
      std::lock_guard<std::mutex> lock(mutex);
      names.insert(name);
      ids.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(store.compileThreadCount(), 4u);
    EXPECT_EQ(store.uberThreadCount(), 14u);
    store.waitForIdle();
  }
  EXPECT_EQ(names.count("Vyre Shader"), 4u);
  EXPECT_EQ(ids.size(), 4u);
  SpecializedShaderStore single(0, 0);
  EXPECT_EQ(single.compileThreadCount(), 1u);
  EXPECT_EQ(single.uberThreadCount(), 1u);
}

// Many producers and several compile threads: every distinct key is built exactly once.
TEST(SpecializedShaderStore, ConcurrentSubmissionsBuildEachKeyOnce) {
  FakeBuilder fake;
  SpecializedShaderStore store(4, 1);
  store.setVariantBuilder(fake.builder());
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; t++) {
    producers.emplace_back([&store, t] {
      for (uint32_t n = 0; n < 200; n++) {
        store.submit(key((n * 7 + static_cast<uint32_t>(t)) % 64 + 100));
      }
    });
  }
  for (std::thread& producer : producers) {
    producer.join();
  }
  fake.waitForBuilt(64);
  store.waitForIdle();
  EXPECT_EQ(fake.built.size(), 64u);
  EXPECT_EQ(std::set<uint32_t>(fake.built.begin(), fake.built.end()).size(), 64u);
  EXPECT_EQ(store.compiledCount(), 64u);
}

}  // namespace
}  // namespace Vyre
