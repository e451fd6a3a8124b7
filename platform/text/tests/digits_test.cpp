#include "platform/text/digits.h"

#include <gtest/gtest.h>

namespace {

TEST(Digits, OnlyTheAsciiDigitsStayInTheirOrder) {
    EXPECT_EQ(digitsOnly(u"12.345.678/0001-95"), u"12345678000195");
    EXPECT_EQ(digitsOnly(u" a1b2 ３c"), u"12");  // a full-width digit is no digit here
    EXPECT_EQ(digitsOnly(u"sem números"), u"");
}

}  // namespace
