// Dialog templates read from compiled resources: the module's view, the
// plain and extended layouts from this program's own script, code pages,
// and templates cut short or lying about their contents.
#include "platform/headless/resource/DialogResource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api/WinResource.h"
#include "platform/text/CodePage.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/api/WinUser.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/Bytes.h"
#include "platform/testing/TestSwitches.h"

// Reads dialog templates along two paths and compares them with what the resource script is
// expected to hold. FindDialogTemplate goes through the module handle and returns a template the
// caller does not free, while DialogResource::Parse takes raw bytes and also exposes what the
// template itself lacks, such as the layout and font weight. The fixture must register the test
// resources before either path can find ids 900 to 902. Hand-built byte strings then cover input
// that no resource compiler would write.
extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;
using rztest::Bytes;

namespace {

class DialogResourceTest : public ::testing::Test {
 protected:
  HMODULE module = nullptr;

  // Registration has to yield the same handle the module already uses, because the tests look up
  // the module's own IDD_RZ_VIEW and the test templates through that single handle.
  void SetUp() override {
    module = ModuleResources::Handle();
    ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);
  }
  // The code page override outlives a test, so it is dropped here; otherwise the UTF-8 setting of
  // one test would change how captions read in the next.
  void TearDown() override { SetAnsiCodePageOverride(0); }

  // Returns a copy of the raw template, or an empty vector when the id is not found. The cast
  // keeps only the low 16 bits of the id, so callers must pass ids below 0x10000.
  std::vector<std::uint8_t> DataOf(UINT id) {
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_DIALOG);
    if (!r) return {};
    const auto* p = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, r)));
    return std::vector<std::uint8_t>(p, p + SizeofResource(module, r));
  }
};

struct ItemExpect {
  UINT id;
  const char* className;
  const char* text;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

// Order matters: item i is compared with entry i. The count is asserted first so that the loop
// cannot index past the items, but a failed assertion leaves only this helper and the calling test
// carries on.
void ExpectItems(const DialogTemplate& t, const std::vector<ItemExpect>& want) {
  ASSERT_EQ(t.itemCount, want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const DialogItemTemplate& got = t.items[i];
    const ItemExpect& w = want[i];
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(got.id, w.id);
    EXPECT_STREQ(got.className, w.className);
    EXPECT_STREQ(got.text, w.text);
    EXPECT_EQ(got.style, w.style);
    EXPECT_EQ(got.exStyle, w.exStyle);
    EXPECT_EQ((std::vector<short>{got.x, got.y, got.cx, got.cy}), (std::vector<short>{w.x, w.y, w.cx, w.cy}));
  }
}

TEST_F(DialogResourceTest, TheModulesViewTemplateIsAnExtendedChildInTheShellFont) {
  const DialogTemplate* t = FindDialogTemplate(module, IDD_RZ_VIEW);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->id, static_cast<UINT>(IDD_RZ_VIEW));
  EXPECT_EQ(t->style, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_SHELLFONT);
  EXPECT_EQ(t->exStyle, 0u);
  EXPECT_EQ((std::vector<short>{t->x, t->y, t->cx, t->cy}), (std::vector<short>{0, 0, 292, 176}));
  EXPECT_STREQ(t->caption, "");
  EXPECT_STREQ(t->fontName, "MS Shell Dlg");
  EXPECT_EQ(t->fontPointSize, 8);
  EXPECT_EQ(t->itemCount, 0u);
  EXPECT_EQ(FindDialogTemplate(module, IDD_RZ_VIEW), t);  // read once

  // The template found through the module does not say which layout it came from, so the same
  // bytes are parsed again to ask.
  std::vector<std::uint8_t> bytes = DataOf(IDD_RZ_VIEW);
  DialogResource dialog;
  ASSERT_TRUE(dialog.Parse(bytes.data(), bytes.size(), IDD_RZ_VIEW));
  EXPECT_TRUE(dialog.Extended());
}

TEST_F(DialogResourceTest, PlainTemplateHasItsCaptionFontAndButtons) {
  std::vector<std::uint8_t> bytes = DataOf(900);
  DialogResource dialog;
  ASSERT_TRUE(dialog.Parse(bytes.data(), bytes.size(), 900));
  EXPECT_FALSE(dialog.Extended());
  const DialogTemplate& t = dialog.Template();
  EXPECT_EQ(t.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
  EXPECT_EQ((std::vector<short>{t.x, t.y, t.cx, t.cy}), (std::vector<short>{0, 0, 140, 60}));
  EXPECT_STREQ(t.caption, "Ask");
  EXPECT_STREQ(t.fontName, "MS Shell Dlg");
  EXPECT_EQ(t.fontPointSize, 8);
  // The compiler makes every control a visible child; it names the class
  // "BUTTON", which reads as the predefined class.
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ExpectItems(t, {{IDOK, "Button", "OK", child, 0, 10, 40, 50, 14},
                  {IDCANCEL, "Button", "Cancel", child, 0, 70, 40, 50, 14}});
}

// The first control's id, 70000, needs the 32-bit id field of the extended layout: cut to 16 bits
// it would read as 4464. The icon's title is an ordinal and not a string, and is expected as the
// text "#19018".
TEST_F(DialogResourceTest, ExtendedTemplateHasHelpIdsLongIdsFontDetailsAndOrdinals) {
  std::vector<std::uint8_t> bytes = DataOf(901);
  DialogResource dialog;
  ASSERT_TRUE(dialog.Parse(bytes.data(), bytes.size(), 901));
  EXPECT_TRUE(dialog.Extended());
  const DialogTemplate& t = dialog.Template();
  EXPECT_EQ(t.style, WS_POPUP | WS_CAPTION | DS_SHELLFONT);
  EXPECT_EQ(t.exStyle, 0x100u);
  EXPECT_EQ((std::vector<short>{t.x, t.y, t.cx, t.cy}), (std::vector<short>{3, 4, 200, 100}));
  EXPECT_STREQ(t.caption, "Extended");
  EXPECT_STREQ(t.fontName, "Tahoma");
  EXPECT_EQ(t.fontPointSize, 9);
  EXPECT_EQ(dialog.FontWeight(), 700);
  EXPECT_TRUE(dialog.FontItalic());
  EXPECT_EQ(dialog.FontCharSet(), 0xCC);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // The custom control's creation data lies between it and the icon, which
  // is only read right when the data is stepped over exactly.
  ExpectItems(t, {{70000, "Static", "Name", child | 0x0002, 0x4, 5, 6, 40, 8},
                  {7, "ComboBox", "", child | WS_TABSTOP | 0x0003, 0, 50, 5, 80, 60},
                  {8, "MYWIDGET", "data", child, 0, 1, 2, 3, 4},
                  {9, "Static", "#19018", child | 0x0003, 0, 140, 5, 0, 0},
                  {10, "Button", "Go", child | WS_TABSTOP, 0, 140, 80, 50, 14}});
}

TEST_F(DialogResourceTest, TextReachesWindowsInTheAnsiCodePage) {
  SetAnsiCodePageOverride(1252);
  const DialogTemplate* latin = FindDialogTemplate(module, 902);
  ASSERT_NE(latin, nullptr);
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "e" is one.
  EXPECT_STREQ(latin->caption, "Gr\xF6\xDF" "e");
  SetAnsiCodePageOverride(65001);
  const DialogTemplate* utf8 = FindDialogTemplate(module, 902);
  ASSERT_NE(utf8, nullptr);
  EXPECT_STREQ(utf8->caption, "Gr\xC3\xB6\xC3\x9F" "e");
  // Changing the code page must neither free nor rewrite a template already handed out, since
  // callers may still hold its pointers.
  EXPECT_STREQ(latin->caption, "Gr\xF6\xDF" "e");  // the first reading still stands
}

TEST_F(DialogResourceTest, EveryCutOfATemplateIsRefused) {
  for (UINT id : {900u, 901u, static_cast<UINT>(IDD_RZ_VIEW)}) {
    std::vector<std::uint8_t> bytes = DataOf(id);
    // Without this check a missing resource would give no lengths to try, and the test would pass
    // without parsing anything.
    ASSERT_FALSE(bytes.empty());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // Each cut is a buffer of its own with exactly n bytes, so the rest of the template does not
      // lie behind it. Lengths run from 0 to one byte short of the whole, which means even the
      // last byte of the resource must be needed.
      std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      DialogResource dialog;
      EXPECT_FALSE(dialog.Parse(cut.data(), cut.size(), id)) << id << " cut to " << n;
      // A refused parse must also leave no controls behind from the part it had already read.
      EXPECT_EQ(dialog.Template().itemCount, 0u);
    }
  }
}

// An extended header with `count` controls and no font.
Bytes ExtendedHeader(WORD count, DWORD style = WS_POPUP) {
  // The leading 1 and 0xFFFF mark the extended layout. Help id, extended style, style, control
  // count and a 10 x 10 rectangle follow, 26 bytes in all. Three empty words for menu, class and
  // title bring that to 32, so the first control starts on the 4-byte boundary it needs without
  // padding.
  return Bytes().U16(1).U16(0xFFFF).U32(0).U32(0).U32(style).U16(count).U16(0).U16(0).U16(10).U16(10);
}

TEST_F(DialogResourceTest, TemplatesThatLieAboutTheirContentsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each entry is well formed up to a single fault. The creation data case, for example, announces
  // 40 bytes and supplies 4, and "a control missing" counts two controls but ends after one
  // complete one.
  const Case cases[] = {
      {"more controls than bytes", ExtendedHeader(0xFFFF).U16(0).U16(0).U16(0)},
      {"caption without its end", ExtendedHeader(0).U16(0).U16(0).U16('A').U16('B')},
      {"font promised, none there", ExtendedHeader(0, WS_POPUP | DS_SETFONT).U16(0).U16(0).U16(0)},
      {"font name without its end", ExtendedHeader(0, WS_POPUP | DS_SETFONT).U16(0).U16(0).U16(0).U16(8).U16(400)
                                        .U8(0).U8(1).U16('T')},
      {"menu ordinal cut short", ExtendedHeader(0).U16(0xFFFF)},
      {"creation data past the end", ExtendedHeader(1).U16(0).U16(0).U16(0)  // menu, class, title
                                         .U32(0).U32(0).U32(0).U16(0).U16(0).U16(1).U16(1).U32(5)
                                         .U16(0xFFFF).U16(0x80).U16(0).U16(40).U32(0)},
      {"a control missing", ExtendedHeader(2).U16(0).U16(0).U16(0)
                                .U32(0).U32(0).U32(0).U16(0).U16(0).U16(1).U16(1).U32(5)
                                .U16(0xFFFF).U16(0x80).U16(0).U16(0)},
  };
  for (const Case& c : cases) {
    DialogResource dialog;
    EXPECT_FALSE(dialog.Parse(c.bytes.data(), c.bytes.size(), 1)) << c.what;
  }
  // The same control, complete, is read: the cases above fail for their fault.
  Bytes whole = ExtendedHeader(1).U16(0).U16(0).U16(0)
                    .U32(0).U32(0).U32(0).U16(0).U16(0).U16(1).U16(1).U32(5)
                    .U16(0xFFFF).U16(0x80).U16(0).U16(0);
  DialogResource dialog;
  ASSERT_TRUE(dialog.Parse(whole.data(), whole.size(), 1));
  // The class ordinal 0x80 must give the same name as a class spelled out in the script. The style
  // stays 0, so the parser adds no child or visible bit of its own.
  ExpectItems(dialog.Template(), {{5, "Button", "", 0, 0, 0, 0, 1, 1}});
}

TEST_F(DialogResourceTest, UnknownOrBrokenTemplatesMakeNoTemplate) {
  EXPECT_EQ(FindDialogTemplate(module, 4711), nullptr);
  EXPECT_EQ(FindDialogTemplate(module, 0), nullptr);
  // The low 16 bits of this id are 900, which exists, so a lookup that merely truncated the id
  // would wrongly find that template.
  EXPECT_EQ(FindDialogTemplate(module, 0x10000 + 900), nullptr);  // ids are 16 bits
  // The id is valid here and only the module is unknown, so the handle must take part in the
  // lookup.
  EXPECT_EQ(FindDialogTemplate(reinterpret_cast<HMODULE>(0x1000), IDD_RZ_VIEW), nullptr);
}

}  // namespace
