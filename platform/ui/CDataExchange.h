#pragma once
// Dialog data exchange: a dialog's DoDataExchange names, once, which member
// goes with which control; UpdateData(FALSE) puts the members into the
// controls (OnInitDialog does it), UpdateData(TRUE) takes them back (OnOK
// does it before the dialog ends).
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

class CWnd;

class PLATFORM_API CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;  // TRUE: from the controls to the members

  // The control `id` of the dialog, null when there is none.
  HWND Control(int id) const;
};

// The text of a control, an edit box's usually.
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, std::string& value);
// A fixed buffer of `size` bytes: the edit box takes no more than fits with
// its terminating zero, and the text read back is cut to it.
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, char* buffer, int size);
// A check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
PLATFORM_API void DDX_Check(CDataExchange* dx, int id, int& value);
// The radio group that starts at `firstId` (up to the next WS_GROUP
// control): the index of its checked button, -1 for none.
PLATFORM_API void DDX_Radio(CDataExchange* dx, int firstId, int& value);
// The selection of a combo box or a single-selection list box, -1 for none.
PLATFORM_API void DDX_CBIndex(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_LBIndex(CDataExchange* dx, int id, int& value);
// Attaches `control` to the dialog's control once, so its members reach it.
PLATFORM_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);

}  // namespace platform
