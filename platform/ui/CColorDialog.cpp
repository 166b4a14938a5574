#include "platform/ui/CColorDialog.h"

#include <mutex>

#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {
namespace {

std::mutex customLock;
COLORREF customColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_cc{} {
  m_cc.lStructSize = sizeof(CHOOSECOLORA);
  m_cc.hwndOwner = parent ? parent->m_hWnd : nullptr;
  m_cc.rgbResult = initial;
  // The colour given is the one shown first, as the class library does it.
  m_cc.Flags = flags | CC_RGBINIT;
  m_cc.lpCustColors = customColors;
}

int CColorDialog::DoModal() {
  // One chooser at a time edits the shared custom colours.
  std::lock_guard<std::mutex> lock(customLock);
  return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

}  // namespace platform
