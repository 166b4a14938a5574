#pragma once
// The common dialogs the module uses, with their Windows names: the colour
// chooser.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

#if defined(_WIN32)
#include <commdlg.h>

namespace platform {
using ::CHOOSECOLORA;
using ::ChooseColorA;
}  // namespace platform

#else

namespace platform {

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;      // in: the colour shown first (with CC_RGBINIT); out: the colour chosen
  COLORREF* lpCustColors;  // 16 custom colours, kept between calls by the caller
  DWORD Flags;
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
};

// A modal dialog with the basic colours and the caller's custom colours.
// TRUE when the user chose a colour with OK (then in rgbResult), FALSE for
// Cancel or a record that is not whole.
PLATFORM_API BOOL ChooseColorA(CHOOSECOLORA* choose);

}  // namespace platform

#endif  // _WIN32
