#include "interface/CRZ_EXPORT_DLLApp.h"

#include <cstring>

#include "platform/api/WinBase.h"
#include "ptz/PtzCodes.h"
#include "resources/ModuleResources.h"
#include "settings/SettingsFile.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

// Construction order is the order of definition: the lock, the instance, then
// the platform's attachment, which runs the start-up hook. Destruction runs in
// reverse.
platform::Mutex moduleLock;
CRZ_EXPORT_DLLApp theApp;
PLATFORM_MODULE_ENTRY(theApp);

CRZ_EXPORT_DLLApp::CRZ_EXPORT_DLLApp() {
  for (auto& type : ptzCtrlType) type.store(kDefaultCtrlType, std::memory_order_relaxed);
}

std::string CRZ_EXPORT_DLLApp::FolderOf(const std::string& path) {
  auto cut = path.find_last_of(std::string("\\") + platform::kPathSeparator);
  return cut == std::string::npos ? path : path.substr(0, cut);
}

void CRZ_EXPORT_DLLApp::FindFolders() {
  char path[MAX_PATH + 1] = {};
  platform::HMODULE self = platform::GetModuleHandleA(kModuleFileName);
  // Under another file name the module is not found, and the host's
  // executable stands in (a null module).
  if (platform::GetModuleFileNameA(self, path, MAX_PATH) > 0) moduleFolder = FolderOf(path);

  char common[MAX_PATH] = {};
  if (platform::SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, common) != S_OK) {
    // Without a common data folder there is nowhere to keep settings: they
    // read as defaults and saving fails, rather than landing in a folder
    // relative to whatever the current directory happens to be.
    dataFolder.clear();
    return;
  }
  dataFolder = std::string(common) + platform::kPathSeparator + kDataFolderName;
  if (platform::GetFileAttributesA(dataFolder.c_str()) == INVALID_FILE_ATTRIBUTES) {
    platform::CreateDirectoryA(dataFolder.c_str(), nullptr);
  }
}

platform::BOOL CRZ_EXPORT_DLLApp::InitInstance() {
  ModuleResources::Handle();  // the module's templates, cursors and bitmaps
  FindFolders();
  settings.AttachSetLists(SettingStore::kCameras);
  std::int32_t types[SettingStore::kCameras];
  if (!dataFolder.empty()) {
    SettingsFile::LoadPtzCtrlTypes(types, dataFolder);
    for (int i = 0; i < SettingStore::kCameras; ++i) ptzCtrlType[i].store(types[i], std::memory_order_relaxed);
  }
  return platform::CWinApp::InitInstance();
}

namespace {

void CopyPins(const std::int32_t* states, const std::uint8_t* flags, std::int32_t count,
              std::atomic<std::int32_t> (&stateOut)[IoModuleStatus::kPins],
              std::atomic<std::uint8_t> (&flagOut)[IoModuleStatus::kPins]) {
  if (count > IoModuleStatus::kPins || states == nullptr) return;
  for (int p = 0; p < count; ++p) {
    stateOut[p].store(states[p], std::memory_order_relaxed);
    if (flags != nullptr) flagOut[p].store(flags[p], std::memory_order_relaxed);
  }
}

}  // namespace

bool CRZ_EXPORT_DLLApp::ApplyHostInfo(const RZ_Init* init) {
  if (init == nullptr) return false;
  moduleCount.store(init->moduleCount, std::memory_order_relaxed);
  if (init->moduleCount > 0 && init->modules != nullptr) {
    // ioModules has 9 entries; modules beyond them are not copied.
    const int count = init->moduleCount < kIoModules ? init->moduleCount : kIoModules;
    for (int i = 0; i < count; ++i) {
      const RZ_Module& e = init->modules[i];
      IoModuleStatus& m = ioModules[i];
      m.inputCount.store(e.inputCount, std::memory_order_relaxed);
      CopyPins(e.inputStates, e.inputFlags, e.inputCount, m.inputStates, m.inputFlags);
      m.outputCount.store(e.outputCount, std::memory_order_relaxed);
      CopyPins(e.outputStates, e.outputFlags, e.outputCount, m.outputStates, m.outputFlags);
    }
  }

  platform::CriticalSectionLock lock(settingsLock);
  settings.camCount = init->camCount;
  for (CameraSetting& camera : settings.cameras) camera.index = -1;  // names are kept
  if (init->camCount > 0 && init->cameraEntries != nullptr) {
    for (int i = 0; i < init->camCount; ++i) {
      const RZ_CamEntry& e = init->cameraEntries[i];
      CameraSetting* camera = settings.Camera(e.index);
      if (camera == nullptr) continue;
      camera->index = e.index;
      std::memcpy(camera->name, e.name, sizeof camera->name);
    }
  }
  return true;
}
