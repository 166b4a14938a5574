/*
 * Checks how POSIX locale names turn into Windows language ids, first through LangIdOfLocale with
 * a table of names, then through GetSystemDefaultLangID, which answers from the environment or an
 * override. The second test changes process-wide state step by step, so its order matters and it
 * clears the variables at the end.
 */
#include "platform/text/SystemLanguage.h"
#include "platform/testing/TestSwitches.h"

#include <gtest/gtest.h>

#include <cstdlib>


namespace {

TEST(SystemLanguageTest, LocaleNamesMapToLanguageIds) {
  struct Case {
    const char* locale;
    platform::LANGID id;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", 0x040C}, {"fr_CA", 0x0C0C},      {"zh_TW.UTF-8", 0x0404}, {"zh_CN.GB18030", 0x0804},
      {"zh_HK", 0x0C04},       {"zh_SG", 0x1004},      {"zh_MO", 0x1404},       {"ar_SA.UTF-8", 0x0401},
      {"ar_EG", 0x0C01},       {"he_IL", 0x040D},      {"fa_IR", 0x0429},       {"ko_KR.EUC-KR", 0x0412},
      {"sk_SK", 0x041B},       {"cs_CZ", 0x0405},      {"de_AT.UTF-8@euro", 0x0C07}, {"pt_BR", 0x0416},
      {"pt_PT", 0x0816},       {"es_ES", 0x0C0A},      {"en_GB", 0x0809},       {"ja_JP", 0x0411},
      {"th_TH", 0x041E},       {"sr_RS", 0x281A},      {"sr_RS@latin", 0x241A}, {"hr_HR", 0x041A},
      {"sv_SE", 0x041D},       {"de", 0x0407},         {"C", 0x0409},           {"POSIX", 0x0409},
      {"C.UTF-8", 0x0409},     {"", 0x0409},           {"xx_YY", 0x0409},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::LangIdOfLocale(c.locale), c.id) << c.locale;
}

TEST(SystemLanguageTest, SystemLanguageFromEnvironmentOrOverride) {
  // An empty LC_ALL counts as unset, so the lookup goes on to LC_MESSAGES.
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "ar_SA.UTF-8", 1);
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(platform::GetSystemDefaultLangID(), 0x0401) << "LC_MESSAGES before LANG";
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(platform::GetSystemDefaultLangID(), 0x0404) << "LC_ALL before both";
  platform::SetSystemLanguageOverride(0x041B);
  EXPECT_EQ(platform::GetSystemDefaultLangID(), 0x041B);
  // Zero withdraws the override, and the environment decides again.
  platform::SetSystemLanguageOverride(0);
  EXPECT_EQ(platform::GetSystemDefaultLangID(), 0x0404);
  EXPECT_EQ(platform::PRIMARYLANGID(0x1404), 0x04);
  // The sublanguage sits above the low ten bits: 0x1404 >> 10 is 5.
  EXPECT_EQ(platform::SUBLANGID(0x1404), 5);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

}  // namespace
