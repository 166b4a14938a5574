#pragma once
// The application object of a user-interface library module. The platform
// runs its start-up hook when the module is attached to the process and its
// shut-down hook when the module is detached, after and before the module's
// own static objects are constructed and destroyed.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

class PLATFORM_API CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up: TRUE when the module may be used.
  virtual BOOL InitInstance();
  // Shut-down: the exit code.
  virtual int ExitInstance();
};

// Attaches an application object to the module that defines it. A module
// defines exactly one, right after its application object:
//   CMyApp theApp;
//   PLATFORM_MODULE_ENTRY(theApp);
// so that start-up runs once every static object before it is constructed,
// and shut-down runs before they are destroyed.
class PLATFORM_API CModuleAttachment {
 public:
  explicit CModuleAttachment(CWinApp& app);
  ~CModuleAttachment();
  CModuleAttachment(const CModuleAttachment&) = delete;
  CModuleAttachment& operator=(const CModuleAttachment&) = delete;

  bool started() const { return started_; }

 private:
  CWinApp& app_;
  bool started_ = false;
};

// Where dialogs and other resources are looked up when no module is named:
// null (the program itself) until a module sets its own.
PLATFORM_API HINSTANCE AfxGetResourceHandle();
PLATFORM_API void AfxSetResourceHandle(HINSTANCE instance);

#if defined(_WIN32)
// On Windows the loader drives the hooks through the module's DllMain, which
// the C runtime calls after the module's static objects are constructed
// (attach) and before they are destroyed (detach).
PLATFORM_API BOOL ModuleEntryPoint(CWinApp& app, HINSTANCE instance, DWORD reason);
#define PLATFORM_MODULE_ENTRY(app)                                                       \
  extern "C" ::BOOL WINAPI DllMain(::HINSTANCE instance, ::DWORD reason, ::LPVOID) {     \
    return ::platform::ModuleEntryPoint(app, instance, reason);                          \
  }
#else
#define PLATFORM_MODULE_ENTRY(app) static ::platform::CModuleAttachment platformModuleAttachment_(app)
#endif

}  // namespace platform
