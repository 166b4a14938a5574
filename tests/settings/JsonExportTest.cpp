#include "settings/JsonExport.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string StreamWriterText(const Json::Value& root) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  std::ostringstream out;
  writer->write(root, &out);
  return out.str() + "\n";
}

std::string RandomBytes(std::mt19937& rng, bool asciiOnly) {
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> byte(1, asciiOnly ? 0x7F : 0xFF);
  std::string s;
  for (int n = length(rng); n > 0; --n) s += static_cast<char>(byte(rng));
  return s;
}

Json::Value RandomTree(std::mt19937& rng, int depth, bool asciiOnly) {
  std::uniform_int_distribution<int> kind(0, depth > 0 ? 6 : 4);
  switch (kind(rng)) {
    case 0: return Json::Value(static_cast<int>(rng()));
    case 1: return Json::Value(rng() % 2 == 0);
    case 2: return Json::Value(RandomBytes(rng, asciiOnly));
    case 3: return Json::Value(static_cast<Json::UInt>(rng()));
    case 4: return Json::Value();
    case 5: {
      Json::Value a(Json::arrayValue);
      for (int n = static_cast<int>(rng() % 4); n > 0; --n) a.append(RandomTree(rng, depth - 1, asciiOnly));
      return a;
    }
    default: {
      Json::Value o(Json::objectValue);
      for (int n = static_cast<int>(rng() % 4); n > 0; --n) o[RandomBytes(rng, asciiOnly)] = RandomTree(rng, depth - 1, asciiOnly);
      return o;
    }
  }
}

}  // namespace

// The one-pass writer is jsoncpp's own compact text, byte for byte: the same
// as its stream writer emitting UTF-8 as it is, and for plain ASCII the same
// as its FastWriter.
TEST(JsonExportTest, CompactTextIsJsoncppsOwn) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 500; ++i) {
    bool ascii = i % 2 == 0;
    Json::Value root(Json::objectValue);
    root["k"] = RandomTree(rng, 4, ascii);
    std::string text = JsonExport::Compact(root);
    ASSERT_EQ(text, StreamWriterText(root)) << i;
    if (ascii) {
      ASSERT_EQ(text, Json::FastWriter().write(root)) << i;
    }
  }
}
