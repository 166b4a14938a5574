#pragma once
// A dialog window made from a dialog template of a module's resource table.
// Modeless: Create makes it (usually a child) and returns; modal: DoModal
// makes it as a popup, disables its owner and runs a nested message loop
// until EndDialog gives the result.
//
// Template units are dialog units of the template's font: a horizontal unit
// is a quarter and a vertical unit an eighth of the font's base units
// (6 x 13 pixels for "MS Shell Dlg" 8). Creation order, as the dialog
// manager has it: WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, the controls,
// WM_INITDIALOG, and then, when the template has WS_VISIBLE, WM_SHOWWINDOW.
#include <memory>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceTable.h"

namespace platform {

class PLATFORM_API CDialog : public CWnd {
 public:
  CDialog();
  // Remembers the template and parent for DoModal (and Create without
  // arguments).
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modeless. The template is looked up in `module`, or in the default
  // resource module when null. FALSE for an unknown template.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr, HMODULE module = nullptr);
  BOOL CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent);

  // Modal: -1 when the dialog cannot be made, otherwise the value given to
  // EndDialog. Must run on the thread that owns the parent.
  virtual std::intptr_t DoModal();
  // Ends the modal loop with `result`; a modeless dialog is hidden.
  void EndDialog(int result);
  bool IsModal() const { return modal_; }
  bool ModalEnded() const { return ended_; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  UINT TemplateId() const { return templateId_; }
  // Base units of the dialog's font, in pixels.
  SIZE GetBaseUnits() const { return baseUnits_; }
  // Dialog units of this dialog to pixels.
  BOOL MapDialogRect(RECT* rect) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  // The window object for one control of the template, before its window
  // is made. Controls with behaviour of their own (buttons, lists) come
  // from here; the default is a plain window of the item's class.
  virtual std::unique_ptr<CWnd> MakeControl(const DialogItemTemplate& item);

  CWnd* parentForModal_ = nullptr;
  HMODULE module_ = nullptr;

 private:
  BOOL CreateFromTemplate(const DialogTemplate* t, CWnd* parent, bool popupCentered);
  void RunModalLoop(CWnd* owner);

  UINT templateId_ = 0;
  SIZE baseUnits_{6, 13};
  bool modal_ = false;
  bool ended_ = false;
  int result_ = IDCANCEL;
  std::vector<std::unique_ptr<CWnd>> controls_;
};

}  // namespace platform
