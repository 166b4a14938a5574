// The IO list dialog as the user works it: which sets it lists and how,
// relabelling through Edit, deleting and compacting, dragging, and the
// right-to-left catalogue.
#include "setup/CIOListDlg.h"

#include <functional>

#include "resources/ResourceIds.h"
#include "setup/CEditIODlg.h"
#include "tests/setup/IoDialogsFixture.h"

using namespace platform;

namespace rztest {
namespace {

class IOListDlgTest : public IoDialogsTest {};

CIOListDlg& AsList(CDialog& d) { return dynamic_cast<CIOListDlg&>(d); }

// The screen point of a list entry.
POINT EntryPoint(CListBox& box, int index) {
  RECT r;
  box.GetItemRect(index, &r);
  // GetItemRect answers in the list box's own coordinates while the pointer works in screen
  // points, so the middle is converted.
  return Desktop::ScreenPoint(&box, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Reads as far as setCount and no further, so one comparison checks the count, the order and the
// pins together.
std::vector<int> Pins(const CameraSetting& camera) {
  std::vector<int> out;
  for (int i = 0; i < camera.setCount; ++i) out.push_back(camera.setList[i].pin);
  return out;
}

TEST_F(IOListDlgTest, EditModeListsTheSetsOnThePickedRectangle) {
  AddSet(0, 0, kDoor);
  AddSet(2, 5, kWindow);
  AddSet(0, 4, kDoor);   // unnamed pin
  AddSet(8, 15, kDoor);  // module index 8
  // The picked set only supplies the rectangle: slots 0, 2 and 3 lie on kDoor and are listed, slot
  // 1 on kWindow is not.
  view->selectedSet = &camera.setList[2];

  CIOListDlg dialog(&host);
  dialog.view = view.get();
  std::vector<std::string> entries;
  int current = -2;
  std::string editText;
  bool editVisible = false;
  desktop.OnNextModal([&](CDialog& d) {
    CIOListDlg& dlg = AsList(d);
    entries = Entries(dlg.setListBox);
    current = dlg.setListBox.GetCurSel();
    editText = ItemText(d, IDC_RZ_IO_LIST_EDIT);
    editVisible = d.GetDlgItem(IDC_RZ_IO_LIST_EDIT)->IsWindowVisible();
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // A line is the module index plus one in two digits, a comma and the pin's name. Pin 4 has no
  // name, so its line ends at the comma; module index 8 becomes "09".
  EXPECT_EQ(entries, (std::vector<std::string>{"Module 01,Gate", "Module 01,", "Module 09,"}));
  // The selection starts at the first entry, even though the picked set is the second one listed.
  EXPECT_EQ(current, 0);
  EXPECT_EQ(editText, "Edit");
  EXPECT_TRUE(editVisible);
  EXPECT_EQ(Pins(camera), (std::vector<int>{0, 5, 4, 15})) << "OK in edit mode deletes nothing";
}

TEST_F(IOListDlgTest, OkInEditModeCompactsAndRecountsTheSlots) {
  AddSet(0, 0, kDoor);
  AddSet(0, 1, kDoor);
  camera.setList[1].Clear();  // a hole, as a file written by other means may leave
  AddSet(0, 2, kDoor);
  // Slot 10 lies beyond setCount, which is 3 here. OK has to look through all slots and not just
  // the counted ones to find it.
  camera.setList[10] = camera.setList[2];
  camera.setList[10].pin = 9;
  view->selectedSet = &camera.setList[0];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_RETURN); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The hole at slot 1 closes and slot 10 moves up to slot 2, so the count is 3 again, now with a
  // set in each counted slot.
  EXPECT_EQ(Pins(camera), (std::vector<int>{0, 2, 9}));
  for (int i = 3; i < CameraSetting::kSetSlots; ++i) EXPECT_EQ(camera.setList[i].module, -1) << i;
}

TEST_F(IOListDlgTest, DeleteModeStartsWithTheFirstEntrySelectedAndOkDeletesIt) {
  AddSet(1, 0, kWindow);
  AddSet(0, 0, kDoor);
  AddSet(0, 1, kDoor);
  view->selectedSet = &camera.setList[2];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  // The mode has to be set before DoModal, since the dialog prepares its list box for it while
  // opening.
  dialog.editMode = false;
  std::vector<int> selected;
  bool editVisible = true;
  DWORD style = 0;
  desktop.OnNextModal([&](CDialog& d) {
    CIOListDlg& dlg = AsList(d);
    selected = dlg.setListBox.GetSelItems();
    editVisible = d.GetDlgItem(IDC_RZ_IO_LIST_EDIT)->IsWindowVisible();
    style = dlg.setListBox.GetStyle();
    // The new list box keeps the old one's place, first in the tab order.
    EXPECT_EQ(CWnd::GetFocus(), &dlg.setListBox);
    desktop.Click(Middle(d.GetDlgItem(IDOK)));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(selected, (std::vector<int>{0}));
  EXPECT_FALSE(editVisible);
  // A Windows list box takes this style only when it is created, so delete mode needs a new box
  // and not just a changed style.
  EXPECT_NE(style & LBS_MULTIPLESEL, 0u);
  // Entry 0 stands for slot 1, the first set on kDoor, and not for slot 0. That set is gone; the
  // sets on module 1 pin 0 and module 0 pin 1 remain.
  EXPECT_EQ(Pins(camera), (std::vector<int>{0, 1}));
  EXPECT_EQ(camera.setList[1].module, 0);
}

// Listed and unlisted sets alternate, so entries 0, 1 and 2 stand for slots 0, 2 and 4. Moving
// sets up before all three are removed would make the later slot numbers point at the wrong sets.
TEST_F(IOListDlgTest, DeletingEveryListedSetMovesTheOthersUpInTheirOrder) {
  AddSet(0, 0, kDoor, "a");
  AddSet(1, 0, kWindow, "keep 1");
  AddSet(0, 1, kDoor, "b");
  AddSet(1, 2, kWindow, "keep 2");
  AddSet(0, 2, kDoor, "c");
  AddSet(2, 0, kWindow, "keep 3");
  view->selectedSet = &camera.setList[0];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  dialog.editMode = false;
  int count = 0;
  desktop.OnNextModal([&](CDialog& d) {
    CListBox& box = AsList(d).setListBox;
    count = box.GetCount();
    // Entry 0 starts selected; a click on each other one adds it.
    desktop.Click(EntryPoint(box, 1));
    desktop.Click(EntryPoint(box, 2));
    // Confirms that the clicks added to the selection instead of replacing it, before OK acts on
    // it.
    EXPECT_EQ(box.GetSelCount(), 3);
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(camera.setCount, 3);
  EXPECT_STREQ(camera.setList[0].msg, "keep 1");
  EXPECT_STREQ(camera.setList[1].msg, "keep 2");
  EXPECT_STREQ(camera.setList[2].msg, "keep 3");
  // The slots freed at the end must be emptied too, or the moved sets would be left there a second
  // time.
  for (int i = 3; i < CameraSetting::kSetSlots; ++i) EXPECT_EQ(camera.setList[i].module, -1) << i;
}

TEST_F(IOListDlgTest, CancelInDeleteModeDeletesNothing) {
  AddSet(0, 0, kDoor);
  AddSet(0, 1, kDoor);
  view->selectedSet = &camera.setList[0];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  dialog.editMode = false;
  // Entry 0 is already selected when the dialog opens, so there is something that a cancel could
  // wrongly delete.
  desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_ESCAPE); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Pins(camera), (std::vector<int>{0, 1}));
}

TEST_F(IOListDlgTest, EditRelabelsTheEntryAndTheChangeOutlivesCancel) {
  AddSet(0, 0, kDoor, "gate");
  AddSet(0, 1, kDoor, "barrier");
  AddSet(0, 2, kDoor, "third");
  view->selectedSet = &camera.setList[0];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  std::vector<std::string> before, after;
  int selectedAfter = -2;
  std::vector<std::string> offered;
  std::string startPin;
  desktop.OnNextModal([&](CDialog& d) {
    CListBox& box = AsList(d).setListBox;
    before = Entries(box);
    desktop.Click(EntryPoint(box, 1));
    // The edit dialog opens within this click and runs the second script below; the click returns
    // only when that dialog has closed. The entries read next are therefore the relabelled ones.
    desktop.Click(Middle(d.GetDlgItem(IDC_RZ_IO_LIST_EDIT)));
    after = Entries(box);
    selectedAfter = box.GetCurSel();
    desktop.PressKey(VK_ESCAPE);
  });
  desktop.OnNextModal([&](CDialog& d) {
    CEditIODlg& edit = dynamic_cast<CEditIODlg&>(d);
    offered = Entries(edit.pinList);
    startPin = Selected(edit.pinList);
    desktop.PressKey(VK_TAB);
    desktop.PressKey(VK_DOWN);  // from Barrier (pin 1) to Output4
    desktop.PressKey(VK_TAB);
    // Moves the caret to the end of the note, so that the typed text follows "barrier" instead of
    // replacing or preceding it.
    desktop.PressKey(VK_END);
    desktop.Type(" arm");
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(before, (std::vector<std::string>{"Module 01,Gate", "Module 01,Barrier", "Module 01,"}));
  // Pins 0 and 2 belong to the other sets, while pin 1 is the edited set's own and so remains on
  // offer.
  EXPECT_EQ(offered, (std::vector<std::string>{"Barrier", "Output4", "Output5", "Output6", "Output7", "Output8"}));
  EXPECT_EQ(startPin, "Barrier");
  // Pin 3 has no name, so the changed line ends at the comma and reads like the third.
  EXPECT_EQ(after, (std::vector<std::string>{"Module 01,Gate", "Module 01,", "Module 01,"}));
  EXPECT_EQ(selectedAfter, 1);
  // OK in the edit dialog wrote straight to slot 1, which keeps its place. Cancelling the list
  // afterwards does not take that back.
  EXPECT_EQ(Pins(camera), (std::vector<int>{0, 3, 2}));
  EXPECT_STREQ(camera.setList[1].msg, "barrier arm");
}

// The host replaced the camera's sets while the edit dialog was open: the
// edit does not bring the gone set back.
TEST_F(IOListDlgTest, AnEditOfASetTheHostRemovedMeanwhileIsDropped) {
  AddSet(0, 0, kDoor, "gate");
  AddSet(0, 1, kDoor, "barrier");
  view->selectedSet = &camera.setList[0];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  desktop.OnNextModal([&](CDialog& d) {
    desktop.Click(EntryPoint(AsList(d).setListBox, 1));
    desktop.Click(Middle(d.GetDlgItem(IDC_RZ_IO_LIST_EDIT)));
    desktop.PressKey(VK_ESCAPE);
  });
  desktop.OnNextModal([&](CDialog&) {
    // Plays the host's part while both dialogs are open: the set under edit is emptied and the
    // count lowered before OK is pressed.
    camera.setList[1].Clear();
    camera.setCount = 1;
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(camera.setCount, 1);
  // The list dialog must check after the edit returns that the set is still there; writing blindly
  // would fill a slot beyond setCount.
  EXPECT_EQ(camera.setList[1].module, -1);
}

TEST_F(IOListDlgTest, TheCaptionlessDialogsAreDraggedByTheirBody) {
  AddSet(0, 0, kDoor);
  view->selectedSet = &camera.setList[0];
  struct Case {
    const char* name;
    // Each case builds its own dialog and hands it over as a CDialog, since view is a member of
    // the two classes and has to be set before the type is lost.
    std::function<std::unique_ptr<CDialog>()> make;
  };
  const Case cases[] = {
      {"IO list",
       [&] {
         auto d = std::make_unique<CIOListDlg>(&host);
         d->view = view.get();
         return std::unique_ptr<CDialog>(std::move(d));
       }},
      {"IO edit",
       [&] {
         auto d = std::make_unique<CEditIODlg>(&host);
         d->view = view.get();
         return std::unique_ptr<CDialog>(std::move(d));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CDialog> dialog = c.make();
    RECT start{}, moved{};
    bool captured = false, releasedCapture = false;
    desktop.OnNextModal([&](CDialog& d) {
      d.GetWindowRect(&start);
      // A point of the body below the buttons, clear of every control.
      const POINT grab{start.left + 3, start.bottom - 3};
      desktop.Press(grab);
      // The dialog must hold the capture while the button is down, so that it keeps getting moves
      // once the pointer leaves it.
      captured = CWnd::GetCapture() == &d;
      // Two steps instead of one: a drag that added the whole distance from the grab point at each
      // move would end at 60 + 120 = 180 and not at 120.
      desktop.MovePointer(grab.x + 60, grab.y + 25);
      desktop.MovePointer(grab.x + 120, grab.y + 50);
      desktop.Release(POINT{grab.x + 120, grab.y + 50});
      releasedCapture = CWnd::GetCapture() == nullptr;
      d.GetWindowRect(&moved);
      d.EndDialog(IDCANCEL);
    });
    dialog->DoModal();
    EXPECT_TRUE(captured);
    EXPECT_TRUE(releasedCapture);
    EXPECT_EQ(moved.left - start.left, 120);
    EXPECT_EQ(moved.top - start.top, 50);
    // Width and height must stay the same, which tells a move from a resize.
    EXPECT_EQ(moved.right - moved.left, start.right - start.left);
    EXPECT_EQ(moved.bottom - moved.top, start.bottom - start.top);
  }
}

TEST_F(IOListDlgTest, ANullViewListsNothingAndOkJustCloses) {
  CIOListDlg dialog(&host);
  int entries = -1;
  desktop.OnNextModal([&](CDialog& d) {
    // The count is asked of the control by message, so it comes from the window itself and not
    // from the dialog's setListBox member.
    entries = static_cast<int>(SendDlgItemMessageA(d.m_hWnd, IDC_RZ_IO_SET_LIST, LB_GETCOUNT, 0, 0));
    desktop.Click(Middle(d.GetDlgItem(IDOK)));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(entries, 0);
}

TEST_F(IOListDlgTest, DeleteModePicture) {
  AddSet(0, 0, kDoor);
  AddSet(0, 4, kDoor);
  AddSet(1, 2, kDoor);
  view->selectedSet = &camera.setList[0];
  CIOListDlg dialog(&host);
  dialog.view = view.get();
  dialog.editMode = false;
  bool saved = false;
  desktop.OnNextModal([&](CDialog& d) {
    // Adds entry 2 to the entry 0 that delete mode selects by itself, so the picture shows
    // selected and unselected lines together.
    desktop.Click(EntryPoint(AsList(d).setListBox, 2));
    saved = desktop.SaveWindowPng(&d, Png("io-list-delete.png"));
    d.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_TRUE(saved);
}

// ---- the right-to-left catalogue ---------------------------------------------------------

class ArabicIoDialogsTest : public IoDialogsTest {
 protected:
  // GoogleTest runs the constructor before SetUp, so the language is in place before any set-up
  // code can read it.
  ArabicIoDialogsTest() { language_ = 0x0401; }
};

TEST_F(ArabicIoDialogsTest, BothDialogsTakeRightToLeftLayoutAndTheCataloguesTexts) {
  ASSERT_TRUE(view->rightToLeft);
  AddSet(0, 0, kDoor);
  view->selectedSet = &camera.setList[0];

  CEditIODlg edit(&host);
  edit.view = view.get();
  DWORD editStyle = 0;
  std::string ok, cancel, note, module;
  bool saved = false;
  desktop.OnNextModal([&](CDialog& d) {
    editStyle = d.GetExStyle();
    ok = ItemText(d, IDOK);
    cancel = ItemText(d, IDCANCEL);
    note = ItemText(d, IDC_RZ_IO_NOTE_LABEL);
    module = Selected(edit.moduleList);
    saved = desktop.SaveWindowPng(&d, Png("io-edit-arabic.png"));
    d.EndDialog(IDCANCEL);
  });
  edit.DoModal();
  // Mirrored layout and right-to-left reading order are separate style bits, so each is checked by
  // itself.
  EXPECT_NE(editStyle & WS_EX_LAYOUTRTL, 0u);
  EXPECT_NE(editStyle & WS_EX_RTLREADING, 0u);
  EXPECT_EQ(ok, "موافق");
  EXPECT_EQ(cancel, "إلغاء");
  EXPECT_EQ(note, "ملاحظة");
  EXPECT_EQ(module, "وحدة1");
  EXPECT_TRUE(saved);

  CIOListDlg list(&host);
  list.view = view.get();
  DWORD listStyle = 0;
  std::string entry, editButton;
  desktop.OnNextModal([&](CDialog& d) {
    listStyle = d.GetExStyle();
    list.setListBox.GetText(0, entry);
    editButton = ItemText(d, IDC_RZ_IO_LIST_EDIT);
    d.EndDialog(IDCANCEL);
  });
  list.DoModal();
  EXPECT_NE(listStyle & WS_EX_LAYOUTRTL, 0u);
  EXPECT_NE(listStyle & WS_EX_RTLREADING, 0u);
  // The word for the module comes from the catalogue, but the pin's name is the host's and stays
  // as it is. The list pads the number to two digits after a space, unlike the edit dialog's entry
  // above.
  EXPECT_EQ(entry, "وحدة 01,Gate");
  EXPECT_EQ(editButton, "تحرير");
}

TEST_F(IOListDlgTest, ALeftToRightCatalogueAddsNoMirroring) {
  ASSERT_FALSE(view->rightToLeft);
  CEditIODlg edit(&host);
  edit.view = view.get();
  // Starts with the unwanted bit set, so the test fails if the script never runs and the style is
  // never read.
  DWORD style = WS_EX_LAYOUTRTL;
  desktop.OnNextModal([&](CDialog& d) {
    style = d.GetExStyle();
    d.EndDialog(IDCANCEL);
  });
  edit.DoModal();
  EXPECT_EQ(style & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING), 0u);
}

}  // namespace
}  // namespace rztest
