// Loading the presentation library as the module does: the Windows-style
// loader of the platform, the owner class, and a library that is missing or
// not the one expected.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/base/Library.h"
#include "platform/api/WinBase.h"
#include "tests/support/TempFolder.h"
#include "view/PresentationLibrary.h"
#include "view/QelDDrawApi.h"
#include "platform/testing/TestSwitches.h"

namespace {

std::string FileNameOf(platform::HMODULE module) {
  char path[4096] = {};
  return platform::GetModuleFileNameA(module, path, sizeof path) > 0 ? std::string(path) : std::string();
}

std::string LibraryPath() { return theApp.moduleFolder + "/QelDDrawV2.so"; }

// Whether the loader owes `module` exactly one free: the caller's own load,
// with every other load of it undone. (The system may keep a library mapped
// after its last free, so being mapped proves nothing.)
bool OnlyOneLoadLeft(platform::HMODULE module) { return platform::FreeLibrary(module) && !platform::FreeLibrary(module); }

// A copy of the library under a name nothing else uses, in a folder of its
// own: only a search that looks in that folder can find it.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { rztest::WriteFile(folder.File("PresCopy.so"), rztest::ReadFile(LibraryPath())); }
  void TearDown() override { platform::SetLibraryLoadBlocked(nullptr, false); }
  rztest::TempFolder folder;
};

TEST_F(LoaderTest, ABareNameIsFoundInTheNamedFolderFirstAndThenAmongLoadedModules) {
  ASSERT_FALSE(rztest::ReadFile(LibraryPath()).empty()) << LibraryPath();
  EXPECT_EQ(platform::LoadLibraryA("PresCopy.dll"), nullptr) << "not beside the executable, not on the system path";

  platform::HMODULE copy = platform::LoadLibraryInFolderA(folder.path().c_str(), "PresCopy.dll");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy, platform::GetModuleHandleA("PresCopy.dll")) << "the handle is the module's load address";
  EXPECT_EQ(FileNameOf(copy).substr(FileNameOf(copy).rfind('/') + 1), "PresCopy.so");
  EXPECT_NE(platform::GetProcAddress(copy, "QelDDraw_Create"), nullptr);

  // Once loaded, the same module answers every spelling of its name.
  const std::string windowsPath = folder.path() + "\\PresCopy.dll";
  for (const char* name : {"PresCopy.dll", "PresCopy.DLL", "PresCopy"}) EXPECT_EQ(platform::LoadLibraryA(name), copy) << name;
  EXPECT_EQ(platform::LoadLibraryA(windowsPath.c_str()), copy);

  // Five loads, five frees; a sixth is refused.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(platform::FreeLibrary(copy)) << i;
  EXPECT_FALSE(platform::FreeLibrary(copy));
}

TEST_F(LoaderTest, LoadsThatCannotSucceedGiveNoModule) {
  rztest::WriteFile(folder.File("Broken.so"), "not a library");
  const std::string inFolder = folder.path() + "/Missing.dll";
  struct Case {
    const char* what;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"null name", nullptr, nullptr},
      {"empty name", nullptr, ""},
      {"no such library", folder.path().c_str(), "Missing.dll"},
      {"no such path", nullptr, inFolder.c_str()},
      {"a file that is no library", folder.path().c_str(), "Broken.dll"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::LoadLibraryInFolderA(c.folder, c.name), nullptr) << c.what;
  EXPECT_FALSE(platform::FreeLibrary(nullptr));
  EXPECT_EQ(platform::GetProcAddress(nullptr, "QelDDraw_Create"), nullptr);
}

TEST_F(LoaderTest, EntryPointsAreFoundByNameOnly) {
  platform::HMODULE copy = platform::LoadLibraryInFolderA(folder.path().c_str(), "PresCopy.dll");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(platform::GetProcAddress(copy, "QelDDraw_Missing"), nullptr);
  EXPECT_EQ(platform::GetProcAddress(copy, nullptr), nullptr);
  EXPECT_EQ(platform::GetProcAddress(copy, reinterpret_cast<const char*>(1)), nullptr) << "ordinals";
  // The library's inner functions are not exported.
  EXPECT_EQ(platform::GetProcAddress(copy, "_ZN12presentation9CQelDDraw10InitialiseEv"), nullptr);
  EXPECT_TRUE(platform::FreeLibrary(copy));
}

TEST_F(LoaderTest, TheDriverSwitchMakesLoadsFailUntilLifted) {
  for (const char* blocked : {"presCOPY.dll", "PresCopy", "some\\folder\\PresCopy.dll"}) {
    platform::SetLibraryLoadBlocked(blocked, true);
    EXPECT_EQ(platform::LoadLibraryInFolderA(folder.path().c_str(), "PresCopy.dll"), nullptr) << blocked;
    platform::SetLibraryLoadBlocked(blocked, false);
  }
  platform::SetLibraryLoadBlocked(nullptr, true);
  EXPECT_EQ(platform::LoadLibraryInFolderA(folder.path().c_str(), "PresCopy.dll"), nullptr);
  platform::SetLibraryLoadBlocked(nullptr, false);
  platform::HMODULE copy = platform::LoadLibraryInFolderA(folder.path().c_str(), "PresCopy.dll");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(platform::FreeLibrary(copy));
}

// ---- the owner class

TEST(PresentationOwner, CreatesOneObjectAndLetsEverythingGoOnRelease) {
  platform::HMODULE mine = platform::LoadLibraryInFolderA(theApp.moduleFolder.c_str(), kQelDDrawLibraryFile);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(FileNameOf(mine), std::filesystem::canonical(LibraryPath()).string()) << "the one in the module's folder";
  {
    PresentationLibrary library;
    ASSERT_TRUE(library.Create(theApp.moduleFolder));
    EXPECT_TRUE(library.HasObject());
    EXPECT_FALSE(library.Create(theApp.moduleFolder)) << "one object per owner";
    library.Release();
    EXPECT_FALSE(library.HasObject());
    library.Release();
    EXPECT_TRUE(library.Create(theApp.moduleFolder)) << "an owner can start again";
  }  // the destructor releases the second object
  EXPECT_TRUE(OnlyOneLoadLeft(mine));
}

TEST(PresentationOwner, AMissingLibraryOrOneWithoutTheEntryPointsGivesNoObject) {
  struct Case {
    const char* what;
    const char* file;
    bool block;
  };
  const Case cases[] = {
      {"blocked by the driver", kQelDDrawLibraryFile, true},
      {"not installed", "QelDDrawV9.dll", false},
      {"another library", "libplatform.so", false},
  };
  platform::HMODULE other = platform::LoadLibraryA("libplatform.so");
  ASSERT_NE(other, nullptr);
  for (const Case& c : cases) {
    if (c.block) platform::SetLibraryLoadBlocked(c.file, true);
    PresentationLibrary library;
    EXPECT_FALSE(library.Create(theApp.moduleFolder, c.file)) << c.what;
    EXPECT_FALSE(library.HasObject()) << c.what;
    EXPECT_EQ(library.object(), nullptr) << c.what;
    // Without an object every operation fails, so the view's frame path
    // needs no checks of its own.
    std::int32_t id = 2;
    const platform::RECT r{0, 0, 4, 4};
    EXPECT_EQ(library.BindWindow(nullptr), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.Initialise(), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.Shutdown(), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.CreateSurface(kQelDDrawFormatRgb24, 4, 4, &id), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.RecreateSurface(kQelDDrawFormatRgb24, 4, 4, &id), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.LoadFrame(nullptr, &r, 0, 1, &r, 2), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.ScaleSurface(&r, &r, 2, 3), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.ShowSurface(nullptr, &r, &r, 3), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.FillRect(nullptr, 0, 0, 0, &r, 3), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.FrameRect(nullptr, &r, 1, 0, 3), PresentationLibrary::kNoObject);
    EXPECT_EQ(library.DrawLine(nullptr, 0, 0, 1, 1, 1, 0, 3), PresentationLibrary::kNoObject);
    library.Release();
    if (c.block) platform::SetLibraryLoadBlocked(c.file, false);
  }
  EXPECT_TRUE(OnlyOneLoadLeft(other)) << "a failed creation keeps nothing loaded";
}

TEST(PresentationOwner, TheEntryPointsWantTheInterfaceCodeAndOnlyTheirOwnObjects) {
  platform::HMODULE module = platform::LoadLibraryInFolderA(theApp.moduleFolder.c_str(), kQelDDrawLibraryFile);
  ASSERT_NE(module, nullptr);
  auto create = reinterpret_cast<QelDDrawCreateFunction>(platform::GetProcAddress(module, kQelDDrawCreateName));
  auto release = reinterpret_cast<QelDDrawReleaseFunction>(platform::GetProcAddress(module, kQelDDrawReleaseName));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(release, nullptr);
  EXPECT_EQ(create(kQelDDrawLibraryCode + 1), nullptr);
  EXPECT_EQ(create(0), nullptr);

  QelDDrawObject* object = create(kQelDDrawLibraryCode);
  ASSERT_NE(object, nullptr);
  release(object, kQelDDrawLibraryCode ^ 1);  // refused: the object lives on
  EXPECT_LT(object->Initialise(), 0) << "still answering: not bound yet";
  int stranger = 0;
  release(reinterpret_cast<QelDDrawObject*>(&stranger), kQelDDrawLibraryCode);
  release(nullptr, kQelDDrawLibraryCode);
  release(object, kQelDDrawLibraryCode);
  release(object, kQelDDrawLibraryCode);  // a second release is ignored, not a double free
  EXPECT_TRUE(platform::FreeLibrary(module));
}

}  // namespace
