#pragma once

// A seeded mutation loop for the parsers of outside input: every file of a corpus is
// fed to the target as it is, then mutated copies (bit flips, byte sets, boundary
// values, insertions, deletions, repeats, truncations and splices with other corpus
// files). Run under the sanitizers, a target that only returns errors passes; a crash,
// an overflow or undefined behaviour fails the test. The seed makes a failure
// reproducible.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <vector>

namespace platform::testing {

using FuzzInput = std::vector<uint8_t>;

inline std::vector<FuzzInput> read_corpus(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file())
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<FuzzInput> corpus;
  for (const auto& file : files) {
    std::ifstream stream(file, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  return corpus;
}

inline FuzzInput mutate(FuzzInput input, const std::vector<FuzzInput>& corpus, std::mt19937_64& random) {
  auto pick = [&](size_t bound) { return bound == 0 ? size_t{0} : static_cast<size_t>(random() % bound); };
  static constexpr uint64_t kBoundaries[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, ~uint64_t{0}};
  const size_t steps = 1 + pick(4);
  for (size_t step = 0; step < steps; ++step) {
    switch (pick(8)) {
      case 0:
        if (!input.empty())
          input[pick(input.size())] ^= static_cast<uint8_t>(1u << pick(8));
        break;
      case 1:
        if (!input.empty())
          input[pick(input.size())] = static_cast<uint8_t>(random());
        break;
      case 2: {
        const uint64_t value = kBoundaries[pick(std::size(kBoundaries))];
        const size_t width = size_t{1} << pick(4);
        if (input.size() >= width) {
          const size_t at = pick(input.size() - width + 1);
          for (size_t i = 0; i < width; ++i)
            input[at + i] = static_cast<uint8_t>(value >> (8 * (i % 8)));
        }
        break;
      }
      case 3: {
        const size_t at = pick(input.size() + 1), count = 1 + pick(16);
        for (size_t i = 0; i < count; ++i)
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random()));
        break;
      }
      case 4:
        if (!input.empty()) {
          const size_t at = pick(input.size()), count = 1 + pick(std::min<size_t>(input.size() - at, 64));
          input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                      input.begin() + static_cast<std::ptrdiff_t>(at + count));
        }
        break;
      case 5:
        if (!input.empty()) {
          const size_t at = pick(input.size()), count = 1 + pick(std::min<size_t>(input.size() - at, 64));
          const FuzzInput piece(input.begin() + static_cast<std::ptrdiff_t>(at),
                                input.begin() + static_cast<std::ptrdiff_t>(at + count));
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(pick(input.size() + 1)), piece.begin(), piece.end());
        }
        break;
      case 6:
        input.resize(pick(input.size() + 1));
        break;
      case 7:
        if (!corpus.empty()) {
          const FuzzInput& other = corpus[pick(corpus.size())];
          const size_t keep = pick(input.size() + 1), from = pick(other.size() + 1);
          input.resize(keep);
          input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        }
        break;
    }
  }
  return input;
}

// Feeds the corpus and then `iterations` mutated inputs to `target`; returns the
// number of corpus files (a test checks that its corpus was found).
inline size_t run_mutation_fuzz(const std::filesystem::path& corpus_folder, size_t iterations, uint64_t seed,
                                const std::function<void(std::span<const uint8_t>)>& target) {
  const std::vector<FuzzInput> corpus = read_corpus(corpus_folder);
  for (const FuzzInput& input : corpus)
    target(input);
  if (corpus.empty())
    return 0;
  std::mt19937_64 random(seed);
  for (size_t i = 0; i < iterations; ++i) {
    const FuzzInput input = mutate(corpus[random() % corpus.size()], corpus, random);
    target(input);
  }
  return corpus.size();
}

}  // namespace platform::testing
