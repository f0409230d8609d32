#include "reports/bill_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console/number_format.h"

namespace duemark {
namespace {

std::string cellAmountOf(float amount) {
  std::string out;
  appendCellAmount(out, amount);
  return out;
}

// The report's own amount writer must agree with the day cell's picture
// everywhere: every cent below $1000, the floats on both sides of every
// half cent (where the rounding turns), the "%" form from $1000 on, and the
// wide and odd values.
TEST(BillTexts, CellAmountIsTheCellPictureForEveryCentAndEveryHalfCent) {
  const auto expectSame = [](float amount) {
    ASSERT_EQ(cellAmountOf(amount), formatUsing(std::fabs(amount), kCellAmountPicture)) << amount;
  };
  for (int cents = 0; cents <= 100'100; ++cents) {
    const float amount = static_cast<float>(cents) / 100;
    expectSame(amount);
    expectSame(-amount);
    const float half = (static_cast<float>(cents) + 0.5f) / 100;
    expectSame(half);
    expectSame(std::nextafter(half, 0.0f));
    expectSame(std::nextafter(half, 1e9f));
  }
  // The "%" form, up to where the power of ten takes over.
  for (float amount = 1000; amount < 1.2e7f; amount = amount * 1.0009f + 0.003f) {
    expectSame(amount);
    expectSame(std::nextafter(amount, 0.0f));
  }
  for (int cents = 100'000; cents < 1'200'000'000; cents += 99'991) {
    const float half = static_cast<float>((cents + 0.5) / 100);
    expectSame(half);
    expectSame(std::nextafter(half, 0.0f));
    expectSame(std::nextafter(half, 1e9f));
  }
  for (const float odd :
       {-0.0f, 1e-30f, 999.995f, 999.994995f, 12345.67f, 9999999.99f, 9999999.995f, 1e7f, 3.4e38f,
        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    expectSame(odd);
}

TEST(BillTexts, DatesAndNames) {
  std::string out;
  appendIsoDate(out, CalendarDate{3, 1, 1985});
  out += '|';
  appendCompactDate(out, CalendarDate{12, 31, 2079});
  out += '|';
  appendCellName(out, "AB", true);
  out += '|';
  appendCellName(out, "RENT", true);
  out += '|';
  appendCellName(out, "\x01\xE9", true);  // a smiling face and a theta in code page 437
  out += '|';
  appendCellName(out, "\x01\xE9", false);
  EXPECT_EQ(out, "1985-03-01|20791231|AB |REN|\u263A\u0398 |oO ");
}

}  // namespace
}  // namespace duemark
