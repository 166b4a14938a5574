// A document that breaks the rules of XML is refused wherever the break
// stands: after an element has closed as much as before.
#include <gtest/gtest.h>

#include "platform/text/CodePage.h"
#include "platform/xml/XmlDocument.h"

namespace {

using platform::XmlDocument;

TEST(XmlBreaksPastEndTagTest, BreaksAfterAClosedElementAreRefused) {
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

}  // namespace
