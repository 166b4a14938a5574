#pragma once
// Binds a set to an IO output: the user picks an IO module, one of its
// output pins and types a note. Add mode appends a new set to the camera the
// view shows; edit mode starts from presetModule, presetPin and note and
// hands the choice back in the same members (CIOListDlg writes it into the
// set). Caption-less: the user moves it by dragging its body.
//
// Only output pins the host marked bindable (outputFlags 1) are offered; in
// add mode also none that a set of the camera already uses. In edit mode the
// set's own pin stays on offer, so OK without a change hands back what the
// dialog was given.
#include <string>

#include "interface/IoModuleStatus.h"
#include "interface/PinNameTable.h"
#include "platform/api/WinDef.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "setup/BodyDrag.h"

class CRZDialog;

class CEditIODlg : public platform::CDialog {
 public:
  static constexpr int kModules = PinNameTable::kModules;
  static constexpr int kPins = IoModuleStatus::kPins;
  // msg holds 31 bytes and its terminating zero.
  static constexpr int kNoteBytes = 31;

  explicit CEditIODlg(platform::CWnd* parent = nullptr);

  // The entry texts: "Module3" for index 2; a pin's own name, or "Output5"
  // for an unnamed pin 4.
  static std::string ModuleEntryText(const std::string& moduleWord, int module);
  static std::string PinEntryText(const std::string& outputWord, const std::string& pinName, int pin);
  // A note cut to what msg holds, never inside a double-byte character of
  // the ANSI code page.
  static std::string FitNote(const std::string& text);
  // Copies a note into a set's msg, cut as FitNote cuts it and zero-filled.
  static void CopyNote(const std::string& text, char (&msg)[32]);

  // Fills pinList with the offered pins of `module`, in pin order, and
  // selects `preferredPin` when it is among them, else the first entry.
  void FillPinList(int module, int preferredPin = -1);
  // The texts and fonts of the view's catalogue on the controls.
  void ApplyLanguage();

  CRZDialog* view = nullptr;
  bool addMode = true;
  int presetModule = -1;
  int presetPin = -1;
  int pinTaken[kModules][kPins] = {};
  platform::CComboBox moduleList;
  platform::CComboBox pinList;
  std::string note;
  BodyDrag bodyDrag;

 protected:
  void DoDataExchange(platform::CDataExchange* dx) override;
  int OnCreate() override;
  platform::BOOL OnInitDialog() override;
  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnModuleChange();
  void OnLButtonDown(platform::UINT flags, platform::POINT point) override;
  void OnMouseMove(platform::UINT flags, platform::POINT point) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT point) override;
  // A capture taken away (another window, a menu) ends the drag.
  void OnCaptureChanged(platform::CWnd* wnd) override;

 private:
  // The modules and pins the tables cover of what the host reported.
  static int ModuleLimit();
  static int PinLimit(int module);
  platform::CEdit noteEdit_;
};
