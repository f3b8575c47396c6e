// The run loop of a fuzz target where libFuzzer is not built (the compiler is not
// clang): the target's LLVMFuzzerTestOneInput is fed every file of its corpus as it
// is, then seeded mutations of them, under the sanitizers of the build. It takes the
// same arguments as libFuzzer, so one test command serves both:
//
//   target [-runs=N] [-timeout=S] [-rss_limit_mb=M] [-max_len=L] [-seed=N] folder|file ...
//
// Folders are corpora; files given alone are run once each (to replay a saved input).
// An input that computes for longer than the time limit, or leaves the process larger
// than the memory limit, fails the run; that input, and one that crashes, is saved as
// timeout-<n>, oom-<n> or crash-<n> in the working folder.

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Input = std::vector<uint8_t>;

struct Options {
  uint64_t runs = 1000;
  uint64_t timeout_seconds = 10;
  uint64_t rss_limit_mb = 2048;
  size_t max_len = 0;  // 0: twice the largest corpus file, at least 4096 bytes
  uint64_t seed = 1;
  std::vector<fs::path> folders;
  std::vector<fs::path> files;
};

// The input being run, for the crash and time-limit paths. Written only between inputs.
const uint8_t* current_data = nullptr;
size_t current_size = 0;
std::atomic<uint64_t> current_index{0};
std::atomic<int64_t> current_start_ns{-1};

// The time limit counts the processor time the process spends, not the time that passes:
// on a machine busy with other work an input's time stretches, its processor time does
// not. An input that loops for good still reaches the limit; one that blocks for good
// is ended by the test's own time-out.
int64_t now_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Writes the current input as <kind>-<index> with plain system calls (also from a
// signal handler) and names it on standard error.
void save_current_input(const char* kind) {
  char name[64];
  const int length =
      std::snprintf(name, sizeof(name), "%s-%llu", kind, static_cast<unsigned long long>(current_index.load()));
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    size_t done = 0;
    while (done < current_size) {
      const ssize_t n = ::write(fd, current_data + done, current_size - done);
      if (n <= 0)
        break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  }
  const char prefix[] = "fuzz: the input is saved as ";
  [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
  ignored = ::write(STDERR_FILENO, name, static_cast<size_t>(length));
  ignored = ::write(STDERR_FILENO, "\n", 1);
}

void on_death() { save_current_input("crash"); }

void on_signal(int signal) {
  save_current_input("crash");
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

uint64_t peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<uint64_t>(usage.ru_maxrss) / 1024;
}

bool parse_flag(std::string_view arg, std::string_view name, uint64_t& value) {
  if (arg.substr(0, name.size()) != name)
    return false;
  value = std::strtoull(std::string(arg.substr(name.size())).c_str(), nullptr, 10);
  return true;
}

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    uint64_t value = 0;
    if (parse_flag(arg, "-runs=", options.runs) || parse_flag(arg, "-timeout=", options.timeout_seconds) ||
        parse_flag(arg, "-rss_limit_mb=", options.rss_limit_mb) || parse_flag(arg, "-seed=", options.seed)) {
      continue;
    }
    if (parse_flag(arg, "-max_len=", value)) {
      options.max_len = static_cast<size_t>(value);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "fuzz: the option %s is not used without libFuzzer\n", argv[i]);
    } else if (fs::is_directory(arg)) {
      options.folders.emplace_back(arg);
    } else {
      options.files.emplace_back(arg);
    }
  }
  return options;
}

Input read_file(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::vector<Input> read_corpus(const std::vector<fs::path>& folders) {
  std::vector<fs::path> paths;
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file())
        paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Input> corpus;
  for (const fs::path& path : paths)
    corpus.push_back(read_file(path));
  return corpus;
}

// One to four edits: bit flips, random bytes, boundary values of 1 to 8 bytes, inserted
// and erased runs, a run repeated elsewhere, a cut, and a splice with another input.
Input mutate(Input input, const std::vector<Input>& corpus, size_t max_len, std::mt19937_64& random) {
  auto pick = [&](size_t bound) { return bound == 0 ? size_t{0} : static_cast<size_t>(random() % bound); };
  static constexpr uint64_t kBoundaries[] = {0,      1,      0x7F,    0x80,       0xFF,       0x100,      0x7FFF,
                                             0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, ~uint64_t{0}};
  const size_t edits = 1 + pick(4);
  for (size_t edit = 0; edit < edits; ++edit) {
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
          const bool big_endian = random() & 1;
          for (size_t i = 0; i < width; ++i)
            input[at + i] = static_cast<uint8_t>(value >> (8 * (big_endian ? width - 1 - i : i)));
        }
        break;
      }
      case 3: {
        const size_t at = pick(input.size() + 1), count = 1 + pick(16);
        Input bytes(count);
        for (uint8_t& b : bytes)
          b = static_cast<uint8_t>(random());
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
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
          const Input run(input.begin() + static_cast<std::ptrdiff_t>(at),
                          input.begin() + static_cast<std::ptrdiff_t>(at + count));
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(pick(input.size() + 1)), run.begin(), run.end());
        }
        break;
      case 6:
        input.resize(pick(input.size() + 1));
        break;
      case 7: {
        const Input& other = corpus[pick(corpus.size())];
        const size_t keep = pick(input.size() + 1), from = pick(other.size() + 1);
        input.resize(keep);
        input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
    }
  }
  if (input.size() > max_len)
    input.resize(max_len);
  return input;
}

void run_one(const Input& input, uint64_t index) {
  current_data = input.data();
  current_size = input.size();
  current_index = index;
  current_start_ns = now_ns();
  LLVMFuzzerTestOneInput(input.data(), input.size());
  current_start_ns = -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr)
    LLVMFuzzerInitialize(&argc, &argv);
  const Options options = parse_options(argc, argv);
  if (__sanitizer_set_death_callback != nullptr)
    __sanitizer_set_death_callback(on_death);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    std::signal(signal, on_signal);

  // The time limit holds for each input: a watchdog saves the input that overstays it.
  std::thread([timeout_ns = static_cast<int64_t>(options.timeout_seconds) * 1000000000] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const int64_t start = current_start_ns.load();
      if (start >= 0 && now_ns() - start > timeout_ns) {
        std::fprintf(stderr, "fuzz: input %llu ran longer than the time limit\n",
                     static_cast<unsigned long long>(current_index.load()));
        save_current_input("timeout");
        std::_Exit(70);
      }
    }
  }).detach();
  auto check_memory = [&] {
    if (peak_rss_mb() > options.rss_limit_mb) {
      std::fprintf(stderr, "fuzz: input %llu grew the process to %llu MB, over the limit of %llu MB\n",
                   static_cast<unsigned long long>(current_index.load()),
                   static_cast<unsigned long long>(peak_rss_mb()),
                   static_cast<unsigned long long>(options.rss_limit_mb));
      save_current_input("oom");
      std::_Exit(71);
    }
  };

  if (!options.files.empty() && options.folders.empty()) {
    uint64_t index = 0;
    for (const fs::path& path : options.files) {
      const Input input = read_file(path);
      run_one(input, index++);
      check_memory();
    }
    std::fprintf(stderr, "fuzz: ran %llu saved inputs\n", static_cast<unsigned long long>(index));
    return 0;
  }

  std::vector<Input> corpus = read_corpus(options.folders);
  if (corpus.empty())
    corpus.emplace_back();
  size_t largest = 0;
  for (const Input& input : corpus)
    largest = std::max(largest, input.size());
  const size_t max_len = options.max_len != 0 ? options.max_len : std::max<size_t>(4096, 2 * largest);

  uint64_t index = 0;
  for (const Input& input : corpus) {
    run_one(input, index++);
    check_memory();
  }
  std::mt19937_64 random(options.seed);
  while (index < options.runs) {
    const Input input = mutate(corpus[random() % corpus.size()], corpus, max_len, random);
    run_one(input, index++);
    check_memory();
  }
  std::fprintf(stderr, "fuzz: ran %llu inputs (%zu from the corpus, seed %llu)\n",
               static_cast<unsigned long long>(index), corpus.size(), static_cast<unsigned long long>(options.seed));
  return 0;
}
