// Scripts of hand actions: what the reader makes of each line and what it
// says of the lines it cannot read, and stories performed on a window of
// the platform's own, with its menu, message box and colour chooser.
//
// Index: reader - runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/CommDlg.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/image/Png.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/HandScript.h"
#include "platform/testing/HandScriptRunner.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMenu.h"
#include "resources/ModuleResources.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

// Binary resource data linked in from elsewhere, with its size in bytes. SetUp registers it before
// a test opens dialog template 900, so the modal dialog tests depend on it.
extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

// ---- reader ---------------------------------------------------------------------

TEST(HandScriptReaderTest, ReadsEachActionWithItsLine) {
  const HandScript script = HandScript::Parse(
      "# a story\n"
      "move 10 20\n"
      "\n"
      "press right view 5 6   # on the view\r\n"
      "release\n"
      "click middle -3 4\n"
      "double-click host 1 2\n"
      "wheel -240\n"
      "type \"say \\\"hi\\\" \\\\ # not a comment\"\n"
      "key enter\n"
      "pick \"Show all\"\n"
      "pick 19073\n"
      "pick none\n"
      "answer message-box no\n"
      "answer colour 255 128 0\n"
      "answer colour cancel\n"
      "answer dialog ok\n"
      "wait 250\n"
      "snapshot out/one.png\n");
  ASSERT_TRUE(script.ok()) << script.ErrorText();
  // One row for each action. The number column changes meaning with the kind: a wheel delta, a key
  // code, a menu item's id, a button's id, a colour or milliseconds. It is wider than a COLORREF,
  // so -1 can stand for a cancelled colour without matching a real one.
  struct Expected {
    HandActionKind kind;
    int line;
    bool hasPoint;
    const char* window;
    int x, y, button;
    long long number;
    const char* text;
  };
  // Buttons count 0 for left, 1 for right and 2 for middle, so "press right view 5 6" gives button
  // 1 with the window "view". Fields an action does not use are expected at zero or empty, and a
  // point given without a window leaves the window name empty.
  const Expected expected[] = {
      {HandActionKind::Move, 2, true, "", 10, 20, 0, 0, ""},
      {HandActionKind::Press, 4, true, "view", 5, 6, 1, 0, ""},
      {HandActionKind::Release, 5, false, "", 0, 0, 0, 0, ""},
      {HandActionKind::Click, 6, true, "", -3, 4, 2, 0, ""},
      {HandActionKind::DoubleClick, 7, true, "host", 1, 2, 0, 0, ""},
      {HandActionKind::Wheel, 8, false, "", 0, 0, 0, -240, ""},
      {HandActionKind::Type, 9, false, "", 0, 0, 0, 0, "say \"hi\" \\ # not a comment"},
      {HandActionKind::Key, 10, false, "", 0, 0, 0, VK_RETURN, ""},
      {HandActionKind::PickMenu, 11, false, "", 0, 0, 0, 0, "Show all"},
      {HandActionKind::PickMenu, 12, false, "", 0, 0, 0, 19073, ""},
      {HandActionKind::PickMenu, 13, false, "", 0, 0, 0, 0, ""},
      {HandActionKind::AnswerMessageBox, 14, false, "", 0, 0, 0, IDNO, ""},
      {HandActionKind::AnswerColour, 15, false, "", 0, 0, 0, RGB(255, 128, 0), ""},
      {HandActionKind::AnswerColour, 16, false, "", 0, 0, 0, -1, ""},
      {HandActionKind::AnswerDialog, 17, false, "", 0, 0, 0, IDOK, ""},
      {HandActionKind::Wait, 18, false, "", 0, 0, 0, 250, ""},
      {HandActionKind::Snapshot, 19, false, "", 0, 0, 0, 0, "out/one.png"},
  };
  // This has to stop the test on a mismatch, since the loop below indexes both lists by the same
  // i.
  ASSERT_EQ(script.actions.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const HandAction& a = script.actions[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.line);
    EXPECT_EQ(a.kind, e.kind);
    EXPECT_EQ(a.line, e.line);
    EXPECT_EQ(a.hasPoint, e.hasPoint);
    EXPECT_EQ(a.window, e.window);
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.button, e.button);
    EXPECT_EQ(a.number, e.number);
    EXPECT_EQ(a.text, e.text);
  }
  EXPECT_TRUE(script.actions[10].dismiss);
  EXPECT_FALSE(script.actions[9].dismiss);
}

// The reader carries on after a bad line: sixteen lines fail with one message each, and the
// seventeenth still becomes an action.
TEST(HandScriptReaderTest, EachLineItCannotReadIsOneMessageWithItsNumber) {
  const HandScript script = HandScript::Parse(
      "pick 3\n"                      // 1: nothing before it opens a menu
      "move 10\n"                     // 2
      "click left view 1 2 3\n"       // 3
      "jump 1 2\n"                    // 4
      "type hello\n"                  // 5
      "type \"open\n"                 // 6
      "wheel far\n"                   // 7
      "wait 600001\n"                 // 8
      "key hyper\n"                   // 9
      "answer message-box maybe\n"    // 10
      "answer colour 1 2 256\n"       // 11
      "answer window ok\n"            // 12
      "pick \"\"\n"                   // 13
      "snapshot\n"                    // 14
      "\"move\" 1 2\n"                // 15
      "type \"a\\n\"\n"               // 16
      "move 1 2\n");                  // 17: read, though the others were not
  const std::vector<std::string> expected = {
      "line 1: pick: comes before any action that could open something to answer",
      "line 2: move: needs the point's y",
      "line 3: click: nothing more may follow, but '3' does",
      "line 4: there is no action 'jump'",
      "line 5: type: needs the characters in double quotes",
      "line 6: the text has no closing quote",
      "line 7: wheel: 'far' is not a number (the wheel's delta)",
      "line 8: wait: milliseconds must be from 0 to 600000",
      "line 9: key: no key is called 'hyper' (enter, escape, tab, space, backspace, delete, left, right, up, down, "
      "home, end)",
      "line 10: answer: no button is called 'maybe' (ok, cancel, yes, no, abort, retry, ignore)",
      "line 11: answer: blue must be from 0 to 255",
      "line 12: answer: it answers a message-box, a colour or a dialog, not 'window'",
      "line 13: pick: needs an item's text, not an empty one",
      "line 14: snapshot: needs a file to write",
      "line 15: a line starts with an action, not a text",
      "line 16: only \\\" and \\\\ may follow a backslash in a text",
  };
  // Comparing whole lists checks the wording, the order and that no line reports twice.
  EXPECT_EQ(script.errors, expected);
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.actions[0].line, 17);
  // One readable action does not make the script good: a single message is enough for ok() to be
  // false.
  EXPECT_FALSE(script.ok());

  // A file that cannot be read gives a message without a line number, as there is no line to point
  // to.
  const HandScript missing = HandScript::Load("/nonexistent/story.txt");
  EXPECT_EQ(missing.errors, (std::vector<std::string>{"the file cannot be read"}));
}

// ---- runner ------------------------------------------------------------------------

constexpr UINT kEdit = 11, kShowAll = 12, kReset = 13;

// A window of the platform's own that answers hands as a program would: a
// right click opens its menu, a left double click asks a question, a
// middle click asks for a colour, Enter opens a modal dialog (template 900).
class HandRunnerTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse. The desktop comes before the window
  // and the runner that work on it, and the log before the window that is given its address.
  Desktop desktop{640, 480};
  MessageLog log;
  RecordingWnd window{"window", &log};
  HandScriptRunner runner{desktop};
  std::vector<int> boxAnswers;
  std::vector<long long> colours;  // chosen, or -1 for a cancel
  std::vector<INT_PTR> dialogResults;

  void SetUp() override {
    window.paints = true;
    window.color = RGB(0, 128, 0);
    ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), ModuleResources::Handle());
    // The four calls in this handler are modal: each returns once its menu, box, chooser or dialog
    // has closed. The script's answer therefore has to take effect while the handler for the
    // action before it is still running, and what the call returned is recorded afterwards.
    window.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == WM_RBUTTONUP) {
        CMenu menu, more;
        menu.CreatePopupMenu();
        more.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kEdit, "&Edit\tCtrl+E");
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        more.AppendMenu(MF_STRING, kShowAll, "Show &all");
        // The submenu's handle is detached because the parent menu owns it from here on and
        // destroys it with itself. Left attached, it would have two owners.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more.Detach()), "More");
        // The message packs two signed 16-bit client coordinates, and the casts to short keep
        // negative ones negative. TrackPopupMenu wants screen coordinates, so client 10,10 becomes
        // 110,60 for this window at 100,50.
        POINT p{static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16)};
        window.ClientToScreen(&p);
        // Without TPM_RETURNCMD the chosen item comes to the window as WM_COMMAND, which is where
        // Heard() finds it.
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, &window);
      } else if (message == WM_LBUTTONDBLCLK) {
        boxAnswers.push_back(MessageBoxA(window.m_hWnd, "Keep it?", "Question", MB_YESNO));
      } else if (message == WM_MBUTTONUP) {
        // ChooseColorA requires room for sixteen custom colours, even when none is used.
        COLORREF custom[16] = {};
        CHOOSECOLORA choose{};
        choose.lStructSize = sizeof choose;
        choose.hwndOwner = window.m_hWnd;
        choose.lpCustColors = custom;
        colours.push_back(ChooseColorA(&choose) ? static_cast<long long>(choose.rgbResult) : -1);
      } else if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        CDialog ask(900, &window);
        dialogResults.push_back(ask.DoModal());
      }
    };
    // The window's client area starts at screen point 100,50, which the tests rely on when they
    // give bare screen points.
    ASSERT_TRUE(window.Make(WS_POPUP | WS_VISIBLE, RECT{100, 50, 400, 250}, nullptr));
    desktop.PumpUntilIdle();
    // The name can be given only now, as the window has no handle before Make.
    runner.NameWindow("window", window.m_hWnd);
  }

  // Clears the message log, so Heard() tells of the latest script alone. The recorded answers,
  // colours and dialog results are not cleared and add up over several runs in one test. A script
  // with unreadable lines fails the test but is still handed to the runner.
  bool Run(const std::string& text) {
    log.entries.clear();
    const HandScript script = HandScript::Parse(text);
    EXPECT_TRUE(script.ok()) << script.ErrorText();
    return runner.Run(script);
  }

  // The pointer and key messages the window heard, with client points.
  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    for (const rztest::LoggedMessage& m : log.entries) {
      const std::string name = rztest::MessageName(m.message);
      // The range runs from mouse moves to the middle button's release. WM_MOUSEWHEEL lies beyond
      // it and is handled on its own below: its delta is the signed high word of wParam, and its
      // point is in screen coordinates, so it is left out.
      const bool pointer = m.message >= WM_MOUSEFIRST && m.message <= WM_MBUTTONUP;
      if (m.message == WM_MOUSEWHEEL) {
        out.push_back(name + " " + std::to_string(static_cast<short>(HIWORD(m.wParam))));
      } else if (pointer && m.message != WM_MOUSEMOVE) {
        out.push_back(name + " " + std::to_string(static_cast<short>(m.lParam & 0xFFFF)) + "," +
                      std::to_string(static_cast<short>(m.lParam >> 16)));
      } else if (m.message == WM_CHAR || m.message == WM_KEYDOWN) {
        out.push_back(name + " " + std::to_string(m.wParam));
      } else if (m.message == WM_COMMAND) {
        // The low word of a menu command's wParam is the item's id.
        out.push_back(name + " " + std::to_string(LOWORD(m.wParam)));
      }
    }
    return out;
  }
};

TEST_F(HandRunnerTest, AStoryReachesTheWindowAsAPersonsHandsAndTheClockMoves) {
  window.SetFocus();
  rztest::TempFolder folder;
  // Time is read from the desktop's clock, the one that the script's wait moves on.
  const DWORD start = desktop.Now();
  ASSERT_TRUE(Run("move window 10 10\n"
                  "press window 20 30\n"
                  "release\n"
                  "wait 1000\n"
                  "click right 150 90\n"  // the screen point of client 50, 40
                  "pick none\n"
                  "double-click window 5 6\n"
                  "answer message-box no\n"
                  "wheel 120 window 1 1\n"
                  "type \"ab\"\n"
                  "key escape\n"
                  "snapshot " + folder.File("shot.png") + "\n"))
      << runner.error();
  // Twelve lines but ten performed: "pick none" and "answer message-box no" belong to the actions
  // before them and are not counted.
  EXPECT_EQ(runner.performed(), 10);
  // Mouse moves are missing because Heard() skips them. A double click arrives as down, up, double
  // click, up. Typed text gives WM_CHAR alone, while a key gives WM_KEYDOWN and, for Escape, a
  // WM_CHAR 27 as well.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"WM_LBUTTONDOWN 20,30", "WM_LBUTTONUP 20,30", "WM_RBUTTONDOWN 50,40",
                                               "WM_RBUTTONUP 50,40", "WM_LBUTTONDOWN 5,6", "WM_LBUTTONUP 5,6",
                                               "WM_LBUTTONDBLCLK 5,6", "WM_LBUTTONUP 5,6", "WM_MOUSEWHEEL 120",
                                               "WM_CHAR 97", "WM_CHAR 98", "WM_KEYDOWN 27", "WM_CHAR 27"}));
  EXPECT_GE(desktop.Now() - start, 1000u);
  EXPECT_EQ(boxAnswers, (std::vector<int>{IDNO}));
  ASSERT_EQ(desktop.Menus().size(), 1u);
  // A menu closed without a choice records 0.
  EXPECT_EQ(desktop.Menus()[0].chosen, 0u);
  Surface shot;
  ASSERT_TRUE(ReadPng(folder.File("shot.png"), shot));
  EXPECT_EQ(shot.width(), 640);
  // Screen point 200,100 is client point 100,50, inside the window's green fill. The surface keeps
  // red in the high byte and a COLORREF keeps it in the low one, hence the conversion.
  EXPECT_EQ(ColorrefFromXrgb(shot.Pixel(200, 100)), RGB(0, 128, 0));
}

TEST_F(HandRunnerTest, MenusChoosersAndDialogsAreAnsweredByTheLinesAfterTheirAction) {
  window.SetFocus();
  ASSERT_TRUE(Run("click right window 10 10\n"
                  "pick \"Show all\"\n"  // in the submenu, without its & mark
                  "click right window 10 10\n"
                  "pick \"Edit\"\n"      // without its shortcut
                  "click right window 10 10\n"
                  "pick 11\n"
                  "click middle window 10 10\n"
                  "answer colour 10 20 30\n"
                  "click middle window 10 10\n"
                  "answer colour cancel\n"
                  "key enter\n"
                  "answer dialog ok\n"
                  "key enter\n"
                  "answer dialog cancel\n"))
      << runner.error();
  EXPECT_EQ(dialogResults, (std::vector<INT_PTR>{IDOK, IDCANCEL}));
  ASSERT_EQ(desktop.Dialogs().size(), 2u);
  EXPECT_TRUE(desktop.Dialogs()[1].answered);
  std::vector<std::string> commands;
  for (const std::string& h : Heard()) {
    if (h.rfind("WM_COMMAND", 0) == 0) commands.push_back(h);
  }
  // 12 is "Show all", found in the submenu; the two 11s are the same item, picked first by its
  // text and then by its id.
  EXPECT_EQ(commands, (std::vector<std::string>{"WM_COMMAND 12", "WM_COMMAND 11", "WM_COMMAND 11"}));
  EXPECT_EQ(colours, (std::vector<long long>{RGB(10, 20, 30), -1}));
}

TEST_F(HandRunnerTest, OnALiveScreenTheScriptAnswersOnceAFrameHasShownIt) {
  // A real window's frames: each would wait for the person's input. One
  // who waits long presses Escape, then Enter, which ends what the script
  // left open otherwise.
  int frames = 0;
  // The callback counts the frames shown while something modal is open. The keys it presses late
  // keep a script that fails to answer from hanging the test.
  desktop.SetModalFrame([&] {
    ++frames;
    if (frames > 40) {
      desktop.PressKey(VK_RETURN);
    } else if (frames > 20) {
      desktop.PressKey(VK_ESCAPE);
    }
  });
  const bool done = Run("click right window 10 10\n"
                        "pick \"Edit\"\n"
                        "double-click window 5 6\n"
                        "answer message-box no\n");
  // The callback refers to the local counter, and the desktop outlives this function, so it has to
  // be removed before the test returns.
  desktop.SetModalFrame(nullptr);
  EXPECT_TRUE(done) << runner.error();
  // Two things open, the menu and the message box, and each is allowed one or two frames. Four is
  // far below the twenty after which Escape is pressed, so the answers came from the script.
  EXPECT_GE(frames, 2);
  EXPECT_LE(frames, 4);
  ASSERT_EQ(desktop.Menus().size(), 1u);
  EXPECT_EQ(desktop.Menus()[0].chosen, kEdit);
  EXPECT_EQ(boxAnswers, (std::vector<int>{IDNO}));
}

TEST_F(HandRunnerTest, ANamedDialogIsWorkedByTheLinesAfterTheActionThatOpenedIt) {
  // Template 900's OK button covers client pixels 15..89 x 65..86.
  runner.NameDialog(900, "ask");
  window.SetFocus();
  ASSERT_TRUE(Run("key enter\n"
                  "click ask 40 75\n"         // OK, inside the dialog's loop
                  "click middle window 10 10\n"  // outside again: the dialog has gone
                  "answer colour 1 2 3\n"
                  "key enter\n"               // opens it again; the story ends in it
                  "move ask 1 1\n"))
      << runner.error();
  // Six lines, of which the colour answer is not counted.
  EXPECT_EQ(runner.performed(), 5);
  // The first dialog ends by the click on its OK button. The second is still open when the script
  // runs out, so it is cancelled, and the run still counts as a success.
  EXPECT_EQ(dialogResults, (std::vector<INT_PTR>{IDOK, IDCANCEL}));
  EXPECT_EQ(colours, (std::vector<long long>{RGB(1, 2, 3)}));
  ASSERT_EQ(desktop.Dialogs().size(), 2u);
  EXPECT_EQ(desktop.Dialogs()[0].caption, "Ask");

  // A line inside the dialog that cannot be done stops the story there;
  // the dialog it was in does not wait for it.
  dialogResults.clear();
  // "key enter" names no window and so goes to the one with the focus. The dialog has been open
  // since, so the focus is put back first.
  window.SetFocus();
  EXPECT_FALSE(Run("key enter\nclick door 1 1\nkey enter\n"));
  EXPECT_EQ(runner.error(), "line 2: no window is called 'door' (there are: ask, window)");
  // A single result shows that the third line, which would have opened the dialog again, was not
  // performed.
  EXPECT_EQ(dialogResults, (std::vector<INT_PTR>{IDCANCEL}));

  // An `answer dialog` line still answers it from outside.
  dialogResults.clear();
  window.SetFocus();
  ASSERT_TRUE(Run("key enter\nanswer dialog ok\nclick middle window 10 10\nanswer colour cancel\n")) << runner.error();
  EXPECT_EQ(dialogResults, (std::vector<INT_PTR>{IDOK}));
}

TEST_F(HandRunnerTest, AStoryThatPartsFromTheScreenStopsAtItsLine) {
  struct Case {
    const char* script;
    const char* error;
    int performed;
  };
  // The runner is shared by the cases, so its error and its count must start afresh with each run.
  // The count covers the actions done before the failing line; in the fourth case the first pick
  // has used up the menu, yet the count stays at 1 because picks are not counted. The items in the
  // menu message appear without their marks and shortcuts, with the submenu's in brackets.
  const Case cases[] = {
      {"move window 1 1\nclick door 1 1\n", "line 2: no window is called 'door' (there are: window)", 1},
      {"click right window 10 10\npick \"Paste\"\n",
       "line 2: the menu has no item \"Paste\"; it shows \"Edit\", \"More\" (\"Show all\")", 1},
      {"click window 10 10\nanswer message-box ok\n", "line 2: no message box opened to answer", 1},
      {"click right window 10 10\npick 11\npick 12\n", "line 3: no menu opened to answer", 1},
      {"snapshot /nonexistent/folder/shot.png\n", "line 1: the snapshot could not be written to /nonexistent/folder/shot.png",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_FALSE(Run(c.script));
    EXPECT_EQ(runner.error(), c.error);
    EXPECT_EQ(runner.performed(), c.performed);
  }
  // No answer is left behind for what opens next: a menu opened by hand
  // now is shown without a script.
  const std::size_t menus = desktop.Menus().size();
  desktop.Click(Desktop::ScreenPoint(&window, 10, 10), MouseButton::Right);
  ASSERT_EQ(desktop.Menus().size(), menus + 1);
  EXPECT_FALSE(desktop.Menus().back().answered);
}

}  // namespace
