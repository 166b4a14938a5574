// The profile against the reference line model: random files of the
// profile grammar, random lookups and changes, and after each the same
// answers and the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/ProfileScript.h"

TEST(ProfileModelTest, AnswersAndWritesAsTheLineModelOnRandomFilesAndChanges) {
  std::mt19937 random(20240611);
  for (int run = 0; run < 4000; ++run) {
    const std::string file = rztest::GrammarFile(random);
    std::vector<std::uint8_t> script(random() % 96);
    for (auto& b : script) b = static_cast<std::uint8_t>(random());
    const std::string difference = rztest::RunProfileScript(file, script.data(), script.size());
    ASSERT_EQ(difference, "") << "run " << run << ", file:\n" << file;
  }
}
