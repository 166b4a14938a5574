// Lookups on one catalogue from several threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "language/LanguageKeys.h"
#include "tests/language/LanguageTestEnvironment.h"
#include "platform/testing/TestSwitches.h"

namespace rztest {
namespace {

class LanguageConcurrencyTest : public LanguageTest {};

TEST_F(LanguageConcurrencyTest, LookupsFromManyThreadsGiveTheSameTexts) {
  platform::SetSystemLanguageOverride(0x040C);
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile((std::string(RZ_SOURCE_DIR) + "/module/resources/" + CLanguage::kFileName).c_str()));
  std::vector<std::string> expected;
  for (const char* key : kLanguageKeys) expected.push_back(language.GetText(key));
  ASSERT_EQ(expected[0], "Configuration des zones de la caméra");

  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        for (size_t k = 0; k < kLanguageKeyCount; ++k) {
          if (language.GetText(kLanguageKeys[k]) != expected[k]) ++wrong[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace rztest
