#pragma once
// The camera setup dialog: a modal dialog over a working copy of every
// camera's settings, with the view embedded as a live preview of the chosen
// camera. The view draws and edits the sets of workStore directly (its
// cameraSetting points there); only SaveSettings makes the edits durable,
// and Cancel drops them with the dialog.
//
// Threads: every handler runs on the thread that runs the dialog. Host
// threads may still write the record the view is bound to (SetViewData,
// SetPtzIOEnable), so the records of workStore are changed under the
// module's settingsLock, as the module-wide store's are.
#include "platform/api/WinDef.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CStatic.h"
#include "settings/SettingStore.h"

class CLanguage;
class CRZDialog;

class CRZSetupDlg : public platform::CDialog {
 public:
  // The preview's place and size in the dialog's client area, in pixels.
  static constexpr int kPreviewX = 185;
  static constexpr int kPreviewY = 12;
  static constexpr int kPreviewWidth = 320;
  static constexpr int kPreviewHeight = 240;
  // The frame around it.
  static constexpr int kFrameX = 178;
  static constexpr int kFrameY = 0;
  static constexpr int kFrameWidth = 335;
  static constexpr int kFrameHeight = 260;

  CRZSetupDlg();
  ~CRZSetupDlg() override;

  // Texts and the catalogue font for every control; nothing without a
  // catalogue.
  void ApplyLanguage();
  // The controls that act on the camera's sets, with the preview.
  void EnableCameraControls(bool enable);
  // Writes every announced camera of workStore to the settings file.
  void SaveSettings();

  CRZDialog* view = nullptr;        // set by the caller; not owned
  CLanguage* language = nullptr;    // the view's catalogue, from initialisation on
  platform::CStatic preview;        // 19020
  platform::CComboBox cameraList;   // 19005, item data = camera number
  SettingStore workStore;
  platform::CButton enableCheck;    // 19002
  platform::CButton normalRadio;    // 19015

 protected:
  void DoDataExchange(platform::CDataExchange* dx) override;
  platform::BOOL OnInitDialog() override;
  int OnCreate() override;
  void OnDestroy() override;
  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
  void OnOK() override;

 private:
  void OnCameraEnable();
  void OnCameraChange();
  void OnSetColor();
  void OnDeleteAll();
  void OnClickStyle();
  void OnSave();

  // Steps of initialisation.
  int ListCameras();
  void WidenCameraList();
  void EmbedView();
  // The view stops pointing into workStore before it goes.
  void UnbindView();
};
