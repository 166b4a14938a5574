#pragma once
// Lists the sets of one camera that share the rectangle of the set picked in
// the view, one line per set. Edit mode: a single-selection list with an
// Edit button that opens CEditIODlg for the selected set. Delete mode: a
// multiple-selection list; OK deletes the selected sets and compacts the
// camera's set array. Changes go straight into the view's cameraSetting;
// nothing is written to the settings file here. Caption-less: the user moves
// it by dragging its body.
#include <string>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinDef.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "setup/BodyDrag.h"

class CRZDialog;
class CameraSetting;

class CIOListDlg : public platform::CDialog {
 public:
  explicit CIOListDlg(platform::CWnd* parent = nullptr);

  // "Module 03,Relay" for module index 2 and its pin's name; the name is
  // taken as it is, so an unnamed pin leaves the tail empty.
  static std::string EntryText(const std::string& moduleWord, const RZ_Set& set);
  // Moves the used slots (module 0 or more) of the 32 to the front in their
  // order, clears the rest and recounts setCount.
  static void CompactSets(CameraSetting& camera);

  // The texts and fonts of the view's catalogue on the controls.
  void ApplyLanguage();
  // Replaces the list box by one with its current style bits: selection
  // styles cannot change on a live list box.
  void RecreateListBox();

  CRZDialog* view = nullptr;
  bool editMode = true;
  platform::CListBox setListBox;
  BodyDrag bodyDrag;

 protected:
  int OnCreate() override;
  platform::BOOL OnInitDialog() override;
  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
  void OnOK() override;
  void OnEdit();
  void OnLButtonDown(platform::UINT flags, platform::POINT point) override;
  void OnMouseMove(platform::UINT flags, platform::POINT point) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT point) override;
  // A capture taken away (another window, a menu) ends the drag.
  void OnCaptureChanged(platform::CWnd* wnd) override;
};
