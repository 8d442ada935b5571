// The platform's wording rules: pure functions, tested as tables.
#include "ErrorText.h"

#include <gtest/gtest.h>

namespace {

struct PeriodCase {
  const wchar_t* message;
  const wchar_t* shown;
};

TEST(ErrorText, FinalPeriodIsAddedOnlyAfterCharactersAboveFullStop) {
  const PeriodCase cases[] = {
      {L"", L""},                      // empty stays empty
      {L"Not found", L"Not found."},   // letter
      {L"Error 42", L"Error 42."},     // digit
      {L"Done.", L"Done."},            // full stop itself
      {L"Stop!", L"Stop!"},            // below "."
      {L"Trailing ", L"Trailing "},    // space
      {L"(see above)", L"(see above)"},
      {L"a,", L"a,"},
      {L"dash-", L"dash-"},            // U+002D, just below "."
      {L"slash/", L"slash/."},         // U+002F, just above "."
      {L"見つかりません", L"見つかりません."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcl::WithFinalPeriod(c.message), c.shown) << "message: " << testing::PrintToString(std::wstring(c.message));
}

}  // namespace
