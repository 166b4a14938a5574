// rzhost demo --script: a story of hand actions done to the demo's screen,
// told by what the host received, what the clock showed and what the
// snapshot saw; and a script that cannot be read, which opens nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/image/Png.h"
#include "platform/image/Surface.h"
#include "tests/support/TempFolder.h"

using rztest::TempFolder;

namespace {

struct Ran {
  int status;
  std::string out;
  std::string err;
};

// The demo over the example data folder, with a still camera.
Ran Demo(const TempFolder& folder, const std::string& arguments) {
  const std::string command = std::string("PROGRAMDATA=") + RZ_SOURCE_DIR + "/examples " + RZ_BINARY_DIR +
                              "/bin/rzhost demo --frame 12 " + arguments + " >" + folder.File("out") + " 2>" +
                              folder.File("err") + " </dev/null";
  const int status = std::system(command.c_str());
  return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read("out"), folder.Read("err")};
}

// The lines of `text` from the one after `heading` up to the next line that
// is not indented.
std::string Section(const std::string& text, const std::string& heading) {
  const std::size_t at = text.find(heading + "\n");
  if (at == std::string::npos) return "";
  std::string out;
  std::size_t line = at + heading.size() + 1;
  while (line < text.size() && text[line] == ' ') {
    const std::size_t end = text.find('\n', line);
    out += text.substr(line, end - line + 1);
    line = end + 1;
  }
  return out;
}

TEST(RzhostScriptTest, AStoryOnTheDemoScreenReachesTheHostAndItsClock) {
  TempFolder folder;
  // The view is 640 x 360 at (16, 16) of the host window; the host's own
  // margin lies left of it.
  folder.Write("story.txt",
               "# the pointer rests on the view, then the hands work the host beside it\n"
               "move view 320 180\n"
               "wait 500\n"
               "snapshot " + folder.File("rest.png") + "\n"
               "click host 4 4\n"
               "double-click host 8 300\n"
               "wheel -120 host 4 200\n"
               "type \"hi\"\n"
               "key enter\n"
               "wait 100\n");
  const Ran ran = Demo(folder, "--script " + folder.File("story.txt") + " --out " + folder.File("end.png"));
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("script " + folder.File("story.txt") + ": 9 actions done\n"), std::string::npos) << ran.out;
  // The waits are the run: 600 ms, and the demo's last 40 for the repaint.
  EXPECT_NE(ran.out.find("photographed, 0.6 s on the platform clock\n"), std::string::npos) << ran.out;
  EXPECT_EQ(Section(ran.out, "input the host window received:"),
            "  WM_LBUTTONDOWN at 4,4\n"
            "  WM_LBUTTONDOWN at 8,300\n"
            "  WM_LBUTTONDBLCLK at 8,300\n"
            "  WM_MOUSEWHEEL -120\n"
            "  WM_CHAR 0x68\n"
            "  WM_CHAR 0x69\n"
            "  WM_KEYDOWN 0x0D\n"
            "  WM_CHAR 0x0D\n"
            "  WM_KEYUP 0x0D\n");
  EXPECT_NE(Section(ran.out, "callbacks received:").find("onCameraSwitch(camera 0)"), std::string::npos);

  // The snapshot is the whole screen with the camera's picture in the view.
  platform::Surface rest;
  ASSERT_TRUE(platform::ReadPng(folder.File("rest.png"), rest));
  EXPECT_EQ(rest.width(), 640 + 2 * 16);
  EXPECT_EQ(rest.height(), 360 + 2 * 16);
  EXPECT_NE(rest.Pixel(16 + 320, 16 + 100), rest.Pixel(4, 4));
  EXPECT_TRUE(folder.Exists("end.png"));
}

TEST(RzhostScriptTest, AScriptThatCannotBeReadEndsTheDemoBeforeItOpens) {
  TempFolder folder;
  folder.Write("bad.txt", "move view 1 1\nclick host\nwait soon\n");
  const Ran ran = Demo(folder, "--script " + folder.File("bad.txt") + " --out " + folder.File("end.png"));
  EXPECT_EQ(ran.status, 2);
  const std::string prefix = "rzhost demo: " + folder.File("bad.txt") + ": ";
  EXPECT_EQ(ran.err, prefix + "line 2: click: needs a point: X Y, or WINDOW X Y\n" + prefix +
                         "line 3: wait: 'soon' is not a number (milliseconds)\n");
  EXPECT_EQ(ran.out, "");
  EXPECT_FALSE(folder.Exists("end.png"));

  const Ran missing = Demo(folder, "--script " + folder.File("none.txt"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "rzhost demo: " + folder.File("none.txt") + ": the file cannot be read\n");
}

}  // namespace
