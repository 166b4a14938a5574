#include "platform/base/WindowsDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(WindowsDirectoryTest, FromWindirElseTheDefault) {
  char buffer[260];
  setenv("WINDIR", "/opt/host/windows//", 1);
  EXPECT_EQ(platform::GetWindowsDirectoryA(buffer, sizeof buffer), 17u);
  EXPECT_STREQ(buffer, "/opt/host/windows");
  char small[8] = "unset";
  EXPECT_EQ(platform::GetWindowsDirectoryA(small, sizeof small), 18u) << "the size needed, zero included";
  EXPECT_STREQ(small, "unset") << "nothing copied";
  unsetenv("WINDIR");
  EXPECT_EQ(platform::GetWindowsDirectoryA(buffer, sizeof buffer), std::strlen(platform::kDefaultWindowsDirectory));
  EXPECT_STREQ(buffer, platform::kDefaultWindowsDirectory);
}

}  // namespace
