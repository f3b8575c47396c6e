// Linked whole into every GPU and window test program (velt_test): a message of the
// Vulkan validation layer fails the running test, with the message as its text,
// instead of ending the program as it does outside the tests.
#include <gtest/gtest.h>

#include <cstdio>

#include "vyre/gpu/vulkan/vulkan_validation.h"

namespace Vyre::gputest {
namespace {

void failRunningTest(const char* message) {
  std::fprintf(stderr, "Vulkan validation %s\n", message);
  ADD_FAILURE() << "Vulkan validation " << message;
}

class ValidationFailures : public ::testing::Environment {
 public:
  void SetUp() override { setValidationMessageHandler(&failRunningTest); }
  void TearDown() override { setValidationMessageHandler(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new ValidationFailures);

}  // namespace
}  // namespace Vyre::gputest
