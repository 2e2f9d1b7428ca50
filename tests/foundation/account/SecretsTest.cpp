#include "../FoundationFixture.h"
#include "kit/core/Archive.h"

#include <gtest/gtest.h>

// The password, the sign-in value and the access token live in the keychain under the user
// id, never in the user-history file.
using SecretsAtRest = FoundationTest;

namespace {
const QString kPassword = QStringLiteral("belvix.password");
const QString kPpu = QStringLiteral("belvix.ppu");
const QString kToken = QStringLiteral("belvix.token");

// The current user's entry of the history file, as stored.
QVariantMap storedCurrentUser()
{
    return kit::Archive::read(ZQBiddingUserHistory::userHistoryPath()).value("userHistoryCurrentUser").toMap();
}
} // namespace

TEST_F(SecretsAtRest, AFailedKeychainReadLosesNothing)
{
    launch();
    signIn("42", "pw-42");
    manager->userHistory()->updateUserInfo("token-42", "userAccess_token");

    // A launch while the keychain cannot answer: the account is known, its secrets are not,
    // and the saves of that run leave the stored ones alone, also once the keychain answers
    // again (a locked store that is unlocked later).
    keychain->unavailable = true;
    launch();
    auto user = manager->userHistory()->currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userPassword(), "");
    EXPECT_EQ(user->userPPU(), "");
    manager->userHistory()->updateUserInfo("13800000000", "userPhoneNumber");
    keychain->unavailable = false;
    manager->userHistory()->updateUserInfo(true, "kstExpired");
    EXPECT_EQ(keychain->item(kPassword, "42"), "pw-42");

    launch();
    user = manager->userHistory()->currentUser();
    EXPECT_EQ(user->userPassword(), "pw-42");
    EXPECT_EQ(user->userPPU(), "ppu-42");
    EXPECT_EQ(user->userAccesstoken(), "token-42");
    EXPECT_EQ(user->userPhoneNumber(), "13800000000");
}

TEST_F(SecretsAtRest, AnOlderFileIsMovedIntoTheKeychainWhenFirstRead)
{
    // A file written before the sign-in value and the token moved to the keychain.
    const QVariantMap older{
        {"userHistoryCurrentUser", QVariantMap{{"userId", "42"}, {"userName", "n42"}, {"ppu", "ppu-42"}, {"userAccess_token", "token-42"}}},
        {"userHistoryArray", QVariantList{QVariantMap{{"userId", "7"}, {"ppu", ""}, {"userAccess_token", ""}}}},
    };
    ASSERT_TRUE(kit::Archive::write(ZQBiddingUserHistory::userHistoryPath(), older));

    // While the keychain refuses, the file stays as it is (and the values are used).
    keychain->unavailable = true;
    launch();
    EXPECT_EQ(manager->userHistory()->currentUser()->userPPU(), "ppu-42");
    EXPECT_EQ(storedCurrentUser().value("ppu"), "ppu-42");

    keychain->unavailable = false;
    launch();
    const auto user = manager->userHistory()->currentUser();
    EXPECT_EQ(user->userPPU(), "ppu-42");
    EXPECT_EQ(user->userAccesstoken(), "token-42");
    EXPECT_EQ(user->userName(), "n42");
    EXPECT_EQ(keychain->item(kPpu, "42"), "ppu-42");
    EXPECT_EQ(keychain->item(kToken, "42"), "token-42");
    const QVariantMap stored = storedCurrentUser();
    EXPECT_EQ(stored.value("userName"), "n42");
    for (const QString key : {"ppu", "userAccess_token", "userPassword"}) {
        EXPECT_FALSE(stored.contains(key)) << key.toStdString();
        EXPECT_FALSE(kit::Archive::read(ZQBiddingUserHistory::userHistoryPath())
                         .value("userHistoryArray")
                         .toList()
                         .value(0)
                         .toMap()
                         .contains(key))
            << key.toStdString();
    }

    // Read back from the keychain by the next launch.
    launch();
    EXPECT_EQ(manager->userHistory()->currentUser()->userPPU(), "ppu-42");
}

TEST_F(SecretsAtRest, ADroppedAccountTakesItsSecretsAlong)
{
    launch();
    const auto secretsOf = [this](const QString &id) {
        return QStringList{keychain->item(kPassword, id), keychain->item(kPpu, id), keychain->item(kToken, id)};
    };
    signIn("A", "pw-A");
    manager->userHistory()->updateUserInfo("token-A", "userAccess_token");
    EXPECT_EQ(secretsOf("A"), (QStringList{"pw-A", "ppu-A", "token-A"}));

    // Another account signs in without a sign-out: A's record and its secrets go.
    signIn("B", "pw-B");
    EXPECT_EQ(secretsOf("A"), (QStringList{"", "", ""}));
    EXPECT_TRUE(keychain->items.contains(kPassword + "/B"));

    // An account the earlier users still list keeps its password there, but no session.
    manager->userHistory()->updateUserInfo("token-B", "userAccess_token");
    manager->logout();
    EXPECT_EQ(secretsOf("B"), (QStringList{"pw-B", "", ""}));
    signIn("B", "pw-B2");
    manager->userHistory()->updateUserInfo("token-B2", "userAccess_token");
    signIn("C");
    EXPECT_EQ(secretsOf("B"), (QStringList{"pw-B2", "", ""}));
    launch();
    const auto earlier = manager->userHistory()->userArray().value(0);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->userPassword(), "pw-B2");
    EXPECT_EQ(earlier->userPPU(), "");
}
