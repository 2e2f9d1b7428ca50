/*
 * Exercises the merchant record through its public setters and getters: what a new record holds,
 * how updateUserInfo accepts or rejects each archive key by value type, and how archiving keeps
 * the password, sign-in value and token out of the stored map while decoding brings them back. The
 * field helper maps each archive key to its getter, so the tests can be tables of key, value and
 * expected result. makeUser, launch and root come from the shared foundation fixture.
 */
#include "../FoundationFixture.h"
#include "kit/core/Archive.h"
#include "kit/core/Values.h"
#include <gtest/gtest.h>

using UserRecord = FoundationTest;

namespace {
// A fixed UTC moment that no record holds by default, so reading it back shows a date was taken
// rather than defaulted.
const QDateTime kWhen(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
// The text a new record holds and that kstExpiredMsg falls back to; compared exactly, so any
// change to the record's default text must be made here too.
const QString kDefaultMessage = QStringLiteral("您的Kesto已过期，无法参与抢单。请及时续签，生意不等人哦！");

// A field of the record read back as a QVariant, by archive key.
QVariant field(const ZQBiddingUser &u, const QString &key)
{
    if (key == "userId") return u.userId();
    if (key == "userName") return u.userName();
    if (key == "userPassword") return u.userPassword();
    if (key == "companyName") return u.userCompanyName();
    if (key == "userAccess_token") return u.userAccesstoken();
    if (key == "userPhoneNumber") return u.userPhoneNumber();
    if (key == "ppu") return u.userPPU();
    // The archive key hasValidated reads back through userNeedValidate; the key names and getter
    // names differ here and for companyName and ppu.
    if (key == "hasValidated") return u.userNeedValidate();
    if (key == "kstExpired") return u.kstExpired();
    if (key == "kstExpiredMsg") return u.kstExpiredMsg();
    if (key == "userLastLogin") return u.userLastLoginTime();
    if (key == "appInitLastTime") return u.appInitLastTime();
    if (key == "userBidListFreshTimestamp") return u.userBidListFreshTimestamp();
    if (key == "userOrderListFreshTimestamp") return u.userOrderListFreshTimestamp();
    if (key == "userSysInfoListFreshTimestamp") return u.userSysInfoListFreshTimestamp();
    if (key == "userCostRecordListFreshTimestamp") return u.userCostRecordListFreshTimestamp();
    // An unknown key gives an invalid QVariant, which no case expects, so a misspelled key in a
    // table fails instead of passing.
    return {};
}
} // namespace

TEST_F(UserRecord, NewRecordDefaults)
{
    auto user = kit::make<ZQBiddingUser>();
    EXPECT_FALSE(user->isValid());
    // A new record is invalid, since its id is empty, but still needs validation.
    EXPECT_TRUE(user->userNeedValidate());
    EXPECT_FALSE(user->kstExpired());
    EXPECT_EQ(user->kstExpiredMsg(), kDefaultMessage);
    EXPECT_FALSE(user->userLastLoginTime().isValid());
    EXPECT_EQ(user->appInitLastTime(), ZQBiddingUser::distantPast());
    EXPECT_EQ(user->userCostRecordListFreshTimestamp(), ZQBiddingUser::distantPast());
    // distantPast lies more than a thousand years before the epoch, so any real refresh or init
    // time compares later than the default.
    EXPECT_LT(ZQBiddingUser::distantPast(), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).addYears(-1000));
}

// A value of the wrong type resets the field to its default instead of keeping the earlier value:
// userId 42 gives "", and a text date gives an invalid QDateTime for userLastLogin but distantPast
// for the other timestamps.
TEST_F(UserRecord, UpdateChecksTheTypeOfEachKey)
{
    const QDateTime past = ZQBiddingUser::distantPast();
    struct Case {
        QString key;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"userId", "42", "42"},
        {"userId", 42, ""},
        {"userName", kit::nullValue(), ""},
        {"userPassword", "pw", "pw"},
        {"companyName", "公司", "公司"},
        {"userAccess_token", QVariant(), ""},
        {"userPhoneNumber", 13800000000LL, ""},
        {"ppu", "PPU", "PPU"},
        {"hasValidated", "0", false},
        {"hasValidated", 1, true},
        {"hasValidated", "true", true},
        {"hasValidated", QVariant(), false},
        {"kstExpired", true, true},
        {"kstExpired", "abc", false},
        {"kstExpiredMsg", "到期", "到期"},
        {"kstExpiredMsg", QVariant(), kDefaultMessage},
        {"kstExpiredMsg", 3, kDefaultMessage},
        {"userLastLogin", kWhen, kWhen},
        {"userLastLogin", "2026-05-06", QDateTime()},
        {"appInitLastTime", kWhen, kWhen},
        {"appInitLastTime", QVariant(), past},
        {"userBidListFreshTimestamp", "yesterday", past},
        {"userOrderListFreshTimestamp", kWhen, kWhen},
        {"userSysInfoListFreshTimestamp", 5, past},
        {"userCostRecordListFreshTimestamp", kWhen, kWhen},
    };
    for (const Case &c : cases) {
        auto user = kit::make<ZQBiddingUser>();
        // Start from a value that is no default, so that falling back to one shows.
        const bool isDate = c.key.endsWith("Time") || c.key.endsWith("Timestamp") || c.key == "userLastLogin";
        // Three days before kWhen differs from both kWhen and every date fallback, so each date
        // case can tell keep, take and reset apart.
        user->updateUserInfo(isDate ? QVariant(kWhen.addDays(-3)) : QVariant("before"), c.key);
        user->updateUserInfo(c.value, c.key);
        EXPECT_EQ(field(*user, c.key), c.expected) << c.key.toStdString() << " <- " << kit::describe(c.value).toStdString();
    }

    auto user = kit::make<ZQBiddingUser>();
    const QVariantMap before = user->archived();
    user->updateUserInfo("x", "unknownKey");
    // An unknown key adds nothing to and changes nothing in the archived map.
    EXPECT_EQ(user->archived(), before);
    user->updateUserInfo(7, "userId");
    EXPECT_FALSE(user->isValid());
}

TEST_F(UserRecord, ArchiveRoundTripWithoutTheSecrets)
{
    auto user = makeUser("42", "the-ppu");
    user->updateUserInfo("pw-42", "userPassword");
    user->updateUserInfo("tok-42", "userAccess_token");
    user->updateUserInfo(false, "hasValidated");
    user->updateUserInfo(kWhen, "userLastLogin");
    user->updateUserInfo(kWhen, "userBidListFreshTimestamp");
    user->updateUserInfo("13800000000", "userPhoneNumber");
    // The secrets must reach the keychain first, since archived omits them and decode reads them
    // back from there.
    ASSERT_TRUE(user->storeSecrets());

    // A signed-in record: its password, sign-in value and token live in the keychain only.
    const QVariantMap coder = user->archived();
    const QByteArray written = kit::json::write(coder);
    for (const char *key : {"userPassword", "ppu", "userAccess_token"}) EXPECT_FALSE(coder.contains(key)) << key;
    // The JSON bytes are searched as well as the keys, so a secret stored under another key would
    // still be caught.
    for (const char *secret : {"pw-42", "the-ppu", "tok-42"}) EXPECT_FALSE(written.contains(secret)) << secret;

    // Through the bytes of a real archive file.
    const QString path = root.file("user");
    ASSERT_TRUE(kit::Archive::write(path, coder));
    auto back = ZQBaseModel::decode<ZQBiddingUser>(kit::Archive::read(path));
    for (const QString key : {"userId", "ppu", "userAccess_token", "hasValidated", "userLastLogin", "userBidListFreshTimestamp",
                               "userPhoneNumber", "appInitLastTime", "kstExpiredMsg"})
        EXPECT_EQ(field(*back, key), field(*user, key)) << key.toStdString();
    EXPECT_EQ(back->userPassword(), "pw-42"); // from the keychain
}

TEST_F(UserRecord, DecodingFillsMissingKeysWithTheirDefaults)
{
    auto back = ZQBaseModel::decode<ZQBiddingUser>({{"userId", 42}, {"ppu", "p"}});
    // The stored 42 is a number, not text, so the id reads as empty and the record is invalid,
    // while the text ppu beside it is kept.
    EXPECT_EQ(back->userId(), ""); // a stored id that is not text
    EXPECT_FALSE(back->isValid());
    EXPECT_EQ(back->userPPU(), "p");
    EXPECT_TRUE(back->userNeedValidate());
    EXPECT_EQ(back->kstExpiredMsg(), kDefaultMessage);
    EXPECT_FALSE(back->userLastLoginTime().isValid());
    for (const QString key : {"appInitLastTime", "userBidListFreshTimestamp", "userOrderListFreshTimestamp",
                               "userSysInfoListFreshTimestamp", "userCostRecordListFreshTimestamp"})
        EXPECT_EQ(field(*back, key), ZQBiddingUser::distantPast()) << key.toStdString();
}
