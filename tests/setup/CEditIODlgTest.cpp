// The IO edit dialog as the user works it: what its lists offer, what OK
// adds or hands back, the note's limit, the keyboard and dragging.
#include "setup/CEditIODlg.h"

#include "resources/ResourceIds.h"
#include "tests/setup/IoDialogsFixture.h"

using namespace platform;

namespace rztest {
namespace {

// A test queues its script with desktop.OnNextModal before it calls DoModal, which runs the script
// against the open dialog and returns once a key, a click or EndDialog has closed it. A script
// that leaves the dialog open would keep DoModal from returning. What the controls show is copied
// into locals inside the script, while the camera's sets and the dialog's own fields are checked
// afterwards.
class EditIODlgTest : public IoDialogsTest {};

// The cast to a reference throws if another dialog is the open one, so a script cannot go on with
// the wrong type.
CEditIODlg& AsEdit(CDialog& d) { return dynamic_cast<CEditIODlg&>(d); }

TEST_F(EditIODlgTest, AddModeOffersFreeBindablePinsAndAppendsTheChosenOneWithTheDrawnRectangle) {
  // These sets take pins 0, 1 and 2 of module 0. Labels count from one, so the first pin left is
  // pin 3, "Output4"; the set on kWindow blocks its pin just as those on kDoor do.
  AddSet(0, 0, kDoor);
  AddSet(0, 1, kDoor);
  AddSet(0, 2, kWindow);
  // Drawn from lower right to upper left.
  view->dragStart = POINT{200, 150};
  view->dragEnd = POINT{40, 30};

  CEditIODlg dialog(&host);
  // The view leads the dialog to the camera, so it has to be set before DoModal. addMode is left
  // alone here, as adding is the default.
  dialog.view = view.get();
  std::vector<std::string> modules, firstPins, secondPins;
  std::string firstSelected;
  desktop.OnNextModal([&](CDialog& d) {
    CEditIODlg& dlg = AsEdit(d);
    modules = Entries(dlg.moduleList);
    firstPins = Entries(dlg.pinList);
    firstSelected = Selected(dlg.pinList);
    // The module list has the focus: Down picks module index 1.
    desktop.PressKey(VK_DOWN);
    // Moving the module selection refills the pin list at once, without leaving the module list.
    secondPins = Entries(dlg.pinList);
    desktop.PressKey(VK_TAB);   // the pin list
    desktop.PressKey(VK_DOWN);  // its second entry, pin 2
    desktop.PressKey(VK_TAB);   // the note
    desktop.Type("front door");
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);

  EXPECT_EQ(modules, (std::vector<std::string>{"Module1", "Module2", "Module3"}));
  EXPECT_EQ(firstPins, (std::vector<std::string>{"Output4", "Output5", "Output6", "Output7", "Output8"}));
  EXPECT_EQ(firstSelected, "Output4");
  // Pin 1 and pin 3 are not bindable; pin 2 has a name, pin 4 none.
  EXPECT_EQ(secondPins, (std::vector<std::string>{"Output1", "Siren", "Output5", "Output6"}));

  ASSERT_EQ(camera.setCount, 4);
  const RZ_Set& added = camera.setList[3];
  EXPECT_EQ(added.module, 1);
  // The stored pin is the host's number and not the list index: entry 1 is pin 2, because pin 1 is
  // not offered.
  EXPECT_EQ(added.pin, 2);
  EXPECT_STREQ(added.msg, "front door");
  EXPECT_EQ(added.type, 2);
  // The corners (200,150) and (40,30) come out ordered: smaller y 30, larger y 150, smaller x 40,
  // larger x 200.
  EXPECT_TRUE((added.rect == RZ_SetRect{30, 150, 40, 200}));
  // A module of -1 marks an empty slot.
  EXPECT_EQ(camera.setList[4].module, -1) << "nothing written past the new set";
}

TEST_F(EditIODlgTest, AddModeOnAPickedSetTakesItsRectangle) {
  AddSet(0, 0, kDoor);
  // With a set picked, its rectangle wins over the drag points below, which differ from it so that
  // a mix-up would show.
  view->selectedSet = &camera.setList[0];
  view->dragStart = POINT{1, 2};
  view->dragEnd = POINT{3, 4};
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_RETURN); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(camera.setCount, 2);
  EXPECT_TRUE(camera.setList[1].rect == kDoor);
  EXPECT_EQ(camera.setList[1].pin, 1) << "the first free pin";
}

// The preset fields and the note carry values both in and out, so a cancelled dialog must leave
// them as the caller set them, in either mode.
TEST_F(EditIODlgTest, CancelAddsNothingAndHandsBackWhatItWasGiven) {
  AddSet(0, 0, kDoor, "door");
  struct Case {
    const char* name;
    bool addMode;
    UINT key;  // or 0: the Cancel button
  };
  for (const Case& c : {Case{"add, Escape", true, VK_ESCAPE}, Case{"add, Cancel button", true, 0},
                        Case{"edit, Escape", false, VK_ESCAPE}, Case{"edit, Cancel button", false, 0}}) {
    SCOPED_TRACE(c.name);
    CEditIODlg dialog(&host);
    dialog.view = view.get();
    dialog.addMode = c.addMode;
    dialog.presetModule = 0;
    dialog.presetPin = 0;
    dialog.note = "door";
    desktop.OnNextModal([&](CDialog& d) {
      // Module and note are both changed before cancelling; otherwise the checks below would hold
      // even if the dialog wrote its fields back.
      desktop.PressKey(VK_DOWN);  // another module
      desktop.PressKey(VK_TAB);
      desktop.PressKey(VK_TAB);
      desktop.Type(" changed");
      if (c.key != 0)
        desktop.PressKey(c.key);
      else
        desktop.Click(Middle(d.GetDlgItem(IDCANCEL)));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(camera.setCount, 1);
    EXPECT_EQ(camera.setList[1].module, -1);
    EXPECT_EQ(dialog.presetModule, 0);
    EXPECT_EQ(dialog.presetPin, 0);
    EXPECT_EQ(dialog.note, "door");
  }
}

TEST_F(EditIODlgTest, EditModeOffersTheSetsOwnPinAndOkWithoutAChangeHandsItBack) {
  AddSet(0, 0, kDoor);
  AddSet(0, 1, kDoor, "barrier");
  AddSet(0, 3, kWindow);
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  // In edit mode the presets name the set being edited, and OK writes the choice back into them
  // instead of touching the camera's list.
  dialog.addMode = false;
  dialog.presetModule = 0;
  dialog.presetPin = 1;
  dialog.note = "barrier";
  std::vector<std::string> pins;
  std::string module, pin, note;
  desktop.OnNextModal([&](CDialog& d) {
    CEditIODlg& dlg = AsEdit(d);
    pins = Entries(dlg.pinList);
    module = Selected(dlg.moduleList);
    pin = Selected(dlg.pinList);
    note = ItemText(d, IDC_RZ_IO_NOTE);
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Pins 0 and 3 belong to other sets and are left out. Pin 1 is in use as well, but by the edited
  // set itself, so it stays on offer.
  EXPECT_EQ(pins, (std::vector<std::string>{"Barrier", "Output3", "Output5", "Output6", "Output7", "Output8"}));
  EXPECT_EQ(module, "Module1");
  EXPECT_EQ(pin, "Barrier");
  EXPECT_EQ(note, "barrier");
  EXPECT_EQ(dialog.presetModule, 0);
  EXPECT_EQ(dialog.presetPin, 1);
  EXPECT_EQ(dialog.note, "barrier");
  EXPECT_EQ(camera.setCount, 3) << "edit mode adds no set";
}

// A set on a pin the host no longer lets be bound: the pin is not offered,
// and OK does nothing until the user picks one.
TEST_F(EditIODlgTest, EditModeOnAPinNoLongerBindableWaitsForAChoice) {
  AddSet(1, 1, kDoor);
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  dialog.addMode = false;
  dialog.presetModule = 1;
  dialog.presetPin = 1;
  std::vector<std::string> pins;
  bool openAfterOk = false;
  desktop.OnNextModal([&](CDialog& d) {
    CEditIODlg& dlg = AsEdit(d);
    pins = Entries(dlg.pinList);
    // -1 means no entry is selected, so the OK that follows has no pin to take.
    EXPECT_EQ(dlg.pinList.GetCurSel(), -1);
    desktop.PressKey(VK_RETURN);
    // Recorded before the next keys close the dialog; a window that still exists and shows proves
    // that OK did not end it.
    openAfterOk = IsWindow(d.m_hWnd) && d.IsWindowVisible();
    desktop.PressKey(VK_TAB);
    desktop.PressKey(VK_DOWN);  // the first pin on offer, pin 0
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(pins, (std::vector<std::string>{"Output1", "Siren", "Output5", "Output6"}));
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(dialog.presetModule, 1);
  EXPECT_EQ(dialog.presetPin, 0);
}

TEST_F(EditIODlgTest, AModuleWithoutFreePinsLeavesOkWithoutEffect) {
  // Module 2 has four pins, and a set on each leaves its pin list empty.
  for (int p = 0; p < 4; ++p) AddSet(2, p, kWindow);
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  bool openAfterOk = false;
  desktop.OnNextModal([&](CDialog& d) {
    desktop.PressKey(VK_END);  // module index 2, all pins taken
    EXPECT_EQ(AsEdit(d).pinList.GetCount(), 0);
    desktop.PressKey(VK_RETURN);
    openAfterOk = IsWindow(d.m_hWnd) && d.IsWindowVisible();
    // OK had no effect, so only Escape ends the dialog and lets DoModal return.
    desktop.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(camera.setCount, 4);
}

TEST_F(EditIODlgTest, AFullCameraTakesNoFurtherSet) {
  // All the sets share pin 7, which leaves pins 0 to 6 free. OK thus has a valid pin to take and
  // can fail only for want of a slot.
  for (int i = 0; i < CameraSetting::kSetSlots; ++i) AddSet(0, 7, kDoor);
  const RZ_Set last = camera.setList[CameraSetting::kSetSlots - 1];
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_RETURN); });
  // OK on a full camera closes the dialog, but reports IDCANCEL so that the caller does not count
  // on a new set.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(camera.setCount, CameraSetting::kSetSlots);
  // The bytes are compared whole, so even a partly overwritten last slot would be noticed.
  EXPECT_EQ(0, std::memcmp(&last, &camera.setList[CameraSetting::kSetSlots - 1], sizeof last));
}

TEST_F(EditIODlgTest, CountsBeyondTheTablesAreOfferedOnlyAsFarAsTheyReach) {
  // The host claims more than the tables hold: 12 modules where 9 are offered, and 20 pins on
  // module 0 where 16 are.
  theApp.moduleCount = 12;
  Module(0, 20, std::vector<int>(16, 1));
  theApp.outputPinNames.Set(0, 0, "");
  theApp.outputPinNames.Set(0, 1, "");
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  std::vector<std::string> modules, pins;
  desktop.OnNextModal([&](CDialog& d) {
    modules = Entries(AsEdit(d).moduleList);
    pins = Entries(AsEdit(d).pinList);
    // Selecting the last entry also makes the dialog build the pin list for module index 8, the
    // edge of the table.
    desktop.PressKey(VK_END);  // the last module offered
    desktop.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(modules.size(), 9u);
  EXPECT_EQ(modules.back(), "Module9");
  ASSERT_EQ(pins.size(), 16u);
  EXPECT_EQ(pins.back(), "Output16");
}

// msg holds 31 bytes: the box takes no more, and a longer note a caller
// put in is cut on a character boundary of the ANSI code page.
TEST_F(EditIODlgTest, TheNoteFitsTheSetsMessage) {
  CEditIODlg typed(&host);
  typed.view = view.get();
  desktop.OnNextModal([&](CDialog&) {
    desktop.PressKey(VK_TAB);
    desktop.PressKey(VK_TAB);
    desktop.Type(std::string(40, 'x'));
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(typed.DoModal(), IDOK);
  ASSERT_EQ(camera.setCount, 1);
  EXPECT_EQ(std::string(camera.setList[0].msg), std::string(31, 'x'));

  CEditIODlg given(&host);
  given.view = view.get();
  given.addMode = false;
  given.presetModule = 0;
  given.presetPin = 0;
  // This makes 29 + 2 + 2 = 33 bytes. The limit of 31 falls right behind the first "é", which is
  // therefore kept whole while the second is dropped.
  given.note = std::string(29, 'a') + "\xC3\xA9\xC3\xA9";  // "é" is two bytes in UTF-8
  desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_RETURN); });
  EXPECT_EQ(given.DoModal(), IDOK);
  EXPECT_EQ(given.note, std::string(29, 'a') + "\xC3\xA9");
}

// FitNote and CopyNote are called without a dialog, so no fixture is needed; only the code page
// has to be set for each case.
TEST(EditIONoteTest, ANoteIsCutOnACharacterBoundary) {
  struct Case {
    const char* name;
    UINT codePage;
    std::string text;
    std::string expected;
  };
  const std::string gbk = "\xC4\xE3";  // one double-byte character of code page 936
  // Sixteen characters make 32 bytes, and a cut at 31 would halve the last one, so 30 bytes
  // remain. With an "a" in front, 1 + 30 = 31 bytes fit exactly. The second byte of this character
  // could also begin one, so the boundary cannot be told from the last byte alone.
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += gbk;
  const Case cases[] = {
      {"short text unchanged", CP_UTF8, "gate", "gate"},
      {"exactly 31 bytes", CP_UTF8, std::string(31, 'q'), std::string(31, 'q')},
      {"ASCII cut at 31", 1252, std::string(40, 'q'), std::string(31, 'q')},
      {"UTF-8 sequence not split", CP_UTF8, std::string(30, 'q') + "\xE2\x82\xAC", std::string(30, 'q')},
      {"double-byte character not split", 936, "a" + sixteen + gbk, "a" + sixteen.substr(0, 30)},
      {"double-byte characters only", 936, sixteen, sixteen.substr(0, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAnsiCodePageOverride(c.codePage);
    EXPECT_EQ(CEditIODlg::FitNote(c.text), c.expected);
    char msg[32];
    // Filled with a visible character so that the end of the string must come from CopyNote and
    // not from a zero that was there before.
    std::memset(msg, '#', sizeof msg);
    CEditIODlg::CopyNote(c.text, msg);
    EXPECT_EQ(std::string(msg), c.expected);
  }
  // Without this, code page 936 of the last case would stay in force for later tests.
  SetAnsiCodePageOverride(0);
}

TEST_F(EditIODlgTest, ANullViewOpensNothingToEdit) {
  CEditIODlg dialog(&host);
  // Starts at -1 so that a script that never ran is not mistaken for an empty list.
  int modules = -1;
  desktop.OnNextModal([&](CDialog& d) {
    modules = AsEdit(d).moduleList.GetCount();
    desktop.PressKey(VK_RETURN);
    // Ends the dialog whatever OK did, so the test checks the lists and the camera but not the
    // result of DoModal.
    d.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(modules, 0);
  EXPECT_EQ(camera.setCount, 0);
}

TEST_F(EditIODlgTest, AddModePicture) {
  AddSet(0, 0, kDoor);
  CEditIODlg dialog(&host);
  dialog.view = view.get();
  bool saved = false;
  desktop.OnNextModal([&](CDialog& d) {
    desktop.PressKey(VK_TAB);
    desktop.PressKey(VK_TAB);
    desktop.Type("Entrance");
    // The picture has to be taken while the window is up, hence inside the script and before
    // EndDialog.
    saved = desktop.SaveWindowPng(&d, Png("io-edit-add.png"));
    d.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace rztest
