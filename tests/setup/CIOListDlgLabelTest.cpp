// The IO list's line for a set whose module a settings file written by
// other means put outside the host's modules: the line is made from the
// number as it is, without arithmetic that wraps.
#include <climits>
#include <string>
#include <vector>

#include "setup/CIOListDlg.h"
#include "tests/setup/IoDialogsFixture.h"

using namespace platform;

namespace rztest {
namespace {

class IOListLabelTest : public IoDialogsTest {};

TEST_F(IOListLabelTest, AModuleAtTheEndOfTheIntegerRangeIsShownOnePastIt) {
  const struct {
    int module;
    const char* line;
  } cases[] = {
      {8, "Module 09,"},
      {INT_MAX, "Module 2147483648,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    camera.setCount = 0;
    AddSet(c.module, 3, kDoor);
    view->selectedSet = &camera.setList[0];
    CIOListDlg dialog(&host);
    dialog.view = view.get();
    std::vector<std::string> entries;
    desktop.OnNextModal([&](CDialog& d) {
      entries = Entries(dynamic_cast<CIOListDlg&>(d).setListBox);
      d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(entries, std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace rztest
