#include "platform/ui/CWinApp.h"

namespace platform {

CWinApp::CWinApp() = default;
CWinApp::~CWinApp() = default;

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CModuleAttachment::CModuleAttachment(CWinApp& app) : app_(app) { started_ = app_.InitInstance() != FALSE; }

CModuleAttachment::~CModuleAttachment() { app_.ExitInstance(); }

}  // namespace platform
