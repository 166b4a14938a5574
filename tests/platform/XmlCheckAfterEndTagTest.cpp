// The rule check that runs before the parser, on documents it reads past an
// element's end: markup whose content looks like text to a careless scan is
// still markup, and a document broken earlier reports that earlier break.
#include <gtest/gtest.h>

#include "platform/xml/XmlDocument.h"

namespace {

using platform::XmlDocument;

// Comments whose content begins with '>' (or "->"): the comment runs to the
// first "-->" after its opening "<!--", and what it holds is no text.
TEST(XmlCheckAfterEndTagTest, CommentsOpeningWithAnArrowAreReadWhole) {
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
TEST(XmlCheckAfterEndTagTest, AMismatchedEndTagIsReportedBeforeALaterBreak) {
  auto doc = XmlDocument::Create();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(doc->LoadBytes("<r><a></b>\n&#1;</r>"));
  EXPECT_EQ(doc->ParseError().line, 1) << "the break is the end tag on the first line";
}

}  // namespace
