/*
 * Checks which strings PhoneDialer dials: each case gives a number and the tel: address it must
 * open, or an empty address where it is refused. The accepted ones show spaces inside a number
 * dropped, and hyphens and one leading plus kept. A refused one opens nothing and also has an
 * empty telUrl.
 */
#include "kit/system/PhoneDialer.h"

#include "support/RecordingUrlOpener.h"

#include <gtest/gtest.h>

namespace {

struct DialCase {
    const char *number;
    const char *address; // empty: refused
};

// Lets gtest name a failing case by its number in quotes.
void PrintTo(const DialCase &c, std::ostream *os) { *os << '"' << c.number << '"'; }

class PhoneDialerCases : public ::testing::TestWithParam<DialCase> {};

TEST_P(PhoneDialerCases, OnlyPhoneNumbersBecomeTelAddresses)
{
    const DialCase &c = GetParam();
    kit::test::RecordingUrlOpener opener;
    const QString number = QString::fromUtf8(c.number);
    const bool dialled = kit::PhoneDialer::dial(number);
    if (*c.address) {
        EXPECT_TRUE(dialled);
        EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(QString::fromUtf8(c.address))});
    } else {
        EXPECT_FALSE(dialled);
        EXPECT_TRUE(opener->opened.isEmpty());
        EXPECT_TRUE(kit::PhoneDialer::telUrl(number).isEmpty());
    }
}

// Refused: nothing at all, too few or too many digits (2 and 21), parameters, a query, a line
// break, a leading space, doubled signs, full-width digits and plain text.
INSTANTIATE_TEST_SUITE_P(Numbers, PhoneDialerCases,
                         ::testing::Values(DialCase{"13800138000", "tel:13800138000"},
                                           DialCase{"+86 138-0013-8000", "tel:+86138-0013-8000"},
                                           DialCase{"010-12345678", "tel:010-12345678"}, DialCase{"110", "tel:110"},
                                           // Anything a handler could read as more than a number is refused.
                                           DialCase{"", ""}, DialCase{"12", ""}, DialCase{"138001380001380013800", ""},
                                           DialCase{"13800138000;phone-context=x", ""},
                                           DialCase{"13800138000?body=x", ""}, DialCase{"1380013800\n0", ""},
                                           DialCase{" 13800138000", ""}, DialCase{"138--0013", ""}, DialCase{"+", ""},
                                           DialCase{"++8613800138000", ""}, DialCase{"１３８００１３８０００", ""},
                                           DialCase{"暂无数据", ""}, DialCase{"javascript:alert(1)", ""}));

} // namespace
