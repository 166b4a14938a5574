/*
 * Keeps the process-wide default resource module and drives an application object's start-up and
 * shut-down hooks, from a static object's lifetime or, on Windows, from the loader's calls.
 */
#include "platform/ui/CWinApp.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<HINSTANCE> resourceHandle{nullptr};
}  // namespace

HINSTANCE AfxGetResourceHandle() { return resourceHandle.load(); }

void AfxSetResourceHandle(HINSTANCE instance) { resourceHandle.store(instance); }


CWinApp::CWinApp() = default;
CWinApp::~CWinApp() = default;

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CModuleAttachment::CModuleAttachment(CWinApp& app) : app_(app) { started_ = app_.InitInstance() != FALSE; }

// Runs even when InitInstance returned FALSE.
CModuleAttachment::~CModuleAttachment() { app_.ExitInstance(); }

#if defined(_WIN32)
BOOL ModuleEntryPoint(CWinApp& app, HINSTANCE instance, DWORD reason) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // FALSE here makes the loader give up loading the module.
      return app.InitInstance();
    case DLL_PROCESS_DETACH:
      app.ExitInstance();
      return TRUE;
    default:
      return TRUE;
  }
}
#endif

}  // namespace platform
