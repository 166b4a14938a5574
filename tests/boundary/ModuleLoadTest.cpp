// A host process that links the shared module, as a real host loads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinBase.h"

TEST(ModuleLoadTest, TheModuleIsFoundByItsWindowsName) {
  platform::HMODULE module = platform::GetModuleHandleA("RZ_EXPORT_DLL.dll");
  ASSERT_NE(module, nullptr);
  char path[platform::MAX_PATH];
  platform::DWORD n = platform::GetModuleFileNameA(module, path, sizeof path);
  ASSERT_GT(n, 0u);
  std::string file(path, n);
  EXPECT_EQ(file.substr(file.rfind('/') + 1), "RZ_EXPORT_DLL.so");
  EXPECT_EQ(file.substr(0, file.rfind('/')), std::string(RZ_BINARY_DIR) + "/bin");
  EXPECT_EQ(platform::GetModuleHandleA("NOT_LOADED.dll"), nullptr);
  // A buffer too small gets the cut path and its size back.
  char small[8];
  EXPECT_EQ(platform::GetModuleFileNameA(module, small, sizeof small), 8u);
  EXPECT_EQ(std::strlen(small), 7u);
}

TEST(ModuleLoadTest, StartUpMadeTheDataFolder) {
  // The test runs with PROGRAMDATA pointing at the build tree's folder.
  const char* common = std::getenv("PROGRAMDATA");
  ASSERT_NE(common, nullptr);
  std::string folder = std::string(common) + "/Quillmere";
  EXPECT_EQ(platform::GetFileAttributesA(folder.c_str()), platform::FILE_ATTRIBUTE_DIRECTORY);
  RZ_DATA data;
  int length = 0;
  EXPECT_TRUE(data.GetSaveDataEx(length, nullptr));
}
