#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include "platform/text/CodePage.h"
#include "tests/support/TempFolder.h"
#include "platform/testing/TestSwitches.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;
using platform::XmlParseError;
using platform::XmlSelect;

TEST(XmlDocumentTest, ParseErrorCarriesCodeReasonAndPosition) {
  auto doc = XmlDocument::Create();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->LoadBytes("<a>\n  <b>\xC3\xA9</c>\n</a>"));
  const XmlParseError& e = doc->ParseError();
  EXPECT_EQ(e.errorCode, XmlParseError::kSyntax);
  EXPECT_EQ(e.line, 2);
  EXPECT_EQ(e.linePos, 9) << "counted in characters, not bytes";
  EXPECT_EQ(e.filePos, 13);
  EXPECT_NE(platform::WideToUtf8(e.reason).find("at line 2, column 9"), std::string::npos);
  EXPECT_TRUE(doc->DocumentElement().empty()) << "a failed load leaves nothing";

  ASSERT_TRUE(doc->LoadBytes("<a/>"));
  EXPECT_EQ(doc->ParseError().errorCode, 0);
  EXPECT_TRUE(doc->ParseError().reason.empty());
  EXPECT_EQ(doc->DocumentElement().Name(), u"a");

  rztest::TempFolder folder;
  EXPECT_FALSE(doc->Load(platform::Utf8ToWide(folder.File("none.xml"))));
  EXPECT_EQ(doc->ParseError().errorCode, XmlParseError::kFileNotFound);
  EXPECT_EQ(doc->ParseError().line, 0);
}

TEST(XmlDocumentTest, ChildSelectionByElementName) {
  auto doc = XmlDocument::Create();
  ASSERT_TRUE(doc->LoadBytes("<r><!-- c --><x>1</x><y.z-2>2</y.z-2><x>3</x><\xC3\xA9t\xC3\xA9>4</\xC3\xA9t\xC3\xA9></r>"));
  const XmlElement root = doc->DocumentElement();
  XmlElement e;
  EXPECT_EQ(root.SelectChild(u"x", &e), XmlSelect::Found);
  EXPECT_EQ(e.Text(), u"1") << "the first of two";
  EXPECT_EQ(root.SelectChild(u"y.z-2", &e), XmlSelect::Found);
  EXPECT_EQ(root.SelectChild(u"été", &e), XmlSelect::Found);
  EXPECT_EQ(e.Text(), u"4");
  EXPECT_EQ(root.SelectChild(u"X", &e), XmlSelect::Absent) << "names compare exactly";
  EXPECT_TRUE(e.empty());
  for (const char16_t* bad : {u"", u"1x", u"-x", u"a b", u"a/b", u"p:x", u"x[1]", u"*", u".."}) {
    EXPECT_EQ(root.SelectChild(bad, &e), XmlSelect::BadName) << platform::WideToUtf8(bad);
  }
  EXPECT_EQ(XmlElement().SelectChild(u"x", &e), XmlSelect::Absent) << "an empty handle finds nothing";

  std::u16string names;
  for (XmlElement c = root.FirstChildElement(); c; c = c.NextSiblingElement()) names += c.Name() + u",";
  EXPECT_EQ(names, u"x,y.z-2,x,été,");
}

TEST(XmlDocumentTest, TextJoinsAllCharacterDataAndTrimsItsEnds) {
  auto doc = XmlDocument::Create();
  ASSERT_TRUE(doc->LoadBytes("<r>\n  one <i>two</i><![CDATA[ <three> ]]>&amp;<!-- no -->four\n\t</r>"));
  EXPECT_EQ(doc->DocumentElement().Text(), u"one two <three> &four");
}

// What looks like a break of the rules but is none stays readable.
TEST(XmlDocumentTest, WellFormedLookAlikesAreRead) {
  const struct {
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {"<?xml version='1.0'?><r>a</r>", u"a"},
      {"<r a='>' b=\"'\" c='&#x10FFFF;'>a</r>", u"a"},
      {"<r>a&#9;&#xD7FF;&#xE000;</r>", u"a\t\uD7FF\uE000"},
      {"<?xml-stylesheet href='s'?><r>]]&gt;]]</r>", u"]]>]]"},
      {"<r><![CDATA[x]]>y<!-- ]]> --></r>", u"xy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    auto doc = XmlDocument::Create();
    ASSERT_TRUE(doc->LoadBytes(c.bytes)) << platform::WideToUtf8(doc->ParseError().reason);
    EXPECT_EQ(doc->DocumentElement().Text(), c.text);
  }
}

// A document that breaks the rules of XML is refused wherever the break
// stands: after an element has closed as much as before.
TEST(XmlDocumentTest, BreaksAfterAClosedElementAreRefused) {
  const char* cases[] = {
      "<r><a></a>&#1;</r>",
      "<r><a></a><b>&#xFFFE;</b></r>",
      "<r><a>x</a><b x='1' x='2'/></r>",
      "<r><a>x</a><b x='a&lt;b' y='<'/></r>",
      "<r><a>x</a>]]></r>",
      "<r><a>x</a><?xml version='1.0'?></r>",
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    auto doc = XmlDocument::Create();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->LoadBytes(bytes));
  }
}

// Comments whose content begins with '>' (or "->"): the comment runs to the
// first "-->" after its opening "<!--", and what it holds is no text.
TEST(XmlDocumentTest, CommentsOpeningWithAnArrowAreReadWhole) {
  const char* cases[] = {
      "<r><a></a><!--> ]]> --></r>",
      "<r><a></a><!---> &#1; --></r>",
      "<r><a/></r><!--> <b x='1' x='2'> -->",
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    auto doc = XmlDocument::Create();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->LoadBytes(bytes));
  }
}

// An end tag that closes the wrong element is where the document breaks,
// not a bad reference further on.
TEST(XmlDocumentTest, AMismatchedEndTagIsReportedBeforeALaterBreak) {
  auto doc = XmlDocument::Create();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(doc->LoadBytes("<r><a></b>\n&#1;</r>"));
  EXPECT_EQ(doc->ParseError().line, 1) << "the break is the end tag on the first line";
}

TEST(XmlDocumentTest, CreationCanBeMadeToFail) {
  platform::SetXmlDocumentCreationFails(true);
  EXPECT_EQ(XmlDocument::Create(), nullptr);
  platform::SetXmlDocumentCreationFails(false);
  EXPECT_NE(XmlDocument::Create(), nullptr);
}

}  // namespace
