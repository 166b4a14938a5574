#pragma once
// A dialog window made by the dialog manager from a dialog template of a
// module's resources. Modeless: Create makes it (usually a child) and
// returns; modal: DoModal runs the dialog manager's modal loop until
// EndDialog gives the result. The object meets its window at creation, like
// any CWnd, and the dialog manager's procedure is its default processing.
#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWnd.h"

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
  // From a template in memory.
  BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent, HINSTANCE instance = nullptr);

  // Modal: -1 when the dialog cannot be made, otherwise the value given to
  // EndDialog. Must run on the thread that owns the parent.
  virtual std::intptr_t DoModal();
  // Ends the modal loop with `result`; a modeless dialog is hidden.
  void EndDialog(int result);
  bool IsModal() const { return modal_; }

  // Puts the members into the controls (UpdateData(FALSE)).
  virtual BOOL OnInitDialog();
  // Takes the members back from the controls and ends with IDOK.
  virtual void OnOK();
  virtual void OnCancel();

  // Which member goes with which control: DDX_ calls on `dx`.
  virtual void DoDataExchange(CDataExchange* dx);
  // TRUE: from the controls to the members; FALSE: the other way.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  UINT TemplateId() const { return templateId_; }
  // Base units of the dialog's font, in pixels.
  SIZE GetBaseUnits() const;
  // Dialog units of this dialog to pixels.
  BOOL MapDialogRect(RECT* rect) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  CWnd* parentForModal_ = nullptr;
  HMODULE module_ = nullptr;

 private:
  const DLGTEMPLATE* FindTemplate(UINT templateId);

  UINT templateId_ = 0;
  bool modal_ = false;
};

}  // namespace platform
