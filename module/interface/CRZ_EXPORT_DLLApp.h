#pragma once
// The module instance: everything the views of the process share. One object,
// theApp, constructed at load after moduleLock and destroyed before it.
//
// Lock order, everywhere in the module: a thread that holds one of these
// takes only those below it.
//   1. moduleLock (this instance)      SendVideo, CreateDiag, CloseDialog,
//                                      VideoLost, SetViewData; a camera
//                                      switch only to begin (its host calls
//                                      run with the view pinned instead)
//   2. frameLock (each view)           the frame store, the paint, the
//                                      standalone camera switch, destruction
//   3. settingsLock (this instance)    the module-wide store's records
//   4. namesLock (each view)           preset and auto-run names
//   5. the catalogue's lock            each text lookup
//   6. the window system's own locks   inside platform calls only
//   7. the views' close lock           a view's close decision, nothing inside
// Host callbacks (onCommand, LockFrame, GetFrame, ...) never run while the
// window system holds a lock of its own: its locks are taken inside single
// platform calls (one drawing call holds the screen only for itself).
#include <atomic>
#include <cstdint>
#include <string>

#include "interface/IoModuleStatus.h"
#include "interface/PinNameTable.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/sync/CriticalSection.h"
#include "platform/sync/Mutex.h"
#include "platform/ui/CWinApp.h"
#include "settings/SettingStore.h"

class CRZ_EXPORT_DLLApp : public platform::CWinApp {
 public:
  static constexpr int kIoModules = 9;
  static constexpr const char* kModuleFileName = "RZ_EXPORT_DLL.dll";
  static constexpr const char* kDataFolderName = "Quillmere";

  CRZ_EXPORT_DLLApp();

  // Start-up: folders, set lists of the module-wide store, PTZ control types.
  platform::BOOL InitInstance() override;

  // Applies the host's IO modules and camera list. False for a null record.
  bool ApplyHostInfo(const RZ_Init* init);

  // The folder part of a path: everything before its last separator ("\\" or
  // the platform's own), or the path itself when it has none.
  static std::string FolderOf(const std::string& path);

  // The IO module at index, or null outside 0 to 8.
  IoModuleStatus* IoModule(int index) { return index >= 0 && index < kIoModules ? &ioModules[index] : nullptr; }

  std::atomic<RZ_CameraSwitchCallback> onCameraSwitch{nullptr};
  std::atomic<RZ_CommandCallback> onCommand{nullptr};
  std::atomic<RZ_CommandExCallback> onCommandEx{nullptr};
  std::string moduleFolder;
  std::string dataFolder;
  PinNameTable inputPinNames;
  PinNameTable outputPinNames;
  SettingStore settings;
  // Guards the records of `settings` while host threads replace a camera's
  // sets and views draw or hit-test them, and while the store is reloaded.
  platform::CriticalSection settingsLock;
  IoModuleStatus ioModules[kIoModules];
  std::atomic<std::int32_t> moduleCount{0};
  std::atomic<std::int32_t> ptzCtrlType[SettingStore::kCameras]{};

 private:
  void FindFolders();
};

extern platform::Mutex moduleLock;
extern CRZ_EXPORT_DLLApp theApp;
