/*
 * Captures stderr around the factory call and checks that the result is null and the message
 * matches exactly.
 */
#include <gtest/gtest.h>

#include "vyre/gpu/render_interface.h"

TEST(D3D12Interface, FactoryExplainsAndAnswersNull) {
  testing::internal::CaptureStderr();
  const auto renderInterface = Vyre::CreateD3D12Interface();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(renderInterface, nullptr);
  EXPECT_EQ(err, "Direct3D 12 is not available on this platform.\n");
}
