/*
 * Tests `kit::Archive` and `ArchiveReader`. A map holding every value kind is written and read
 * back, and the file and folder modes are checked. Typed reads tell an absent or wrongly typed key
 * from a zero or empty value. Damaged files read as empty and are moved aside byte for byte, each
 * damage under a new ".corrupt" name.
 */
#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/core/Values.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace kit;

namespace {
// Holds each value kind: the integer lies beyond 2^53, where a double loses exactness, and there
// are bytes with a zero in them, a null nested in a list's map and an empty string.
QVariantMap everyKind()
{
    return {
        {"text", QStringLiteral("商家 name")},
        {"int", qint64(-9007199254740993LL)},
        {"zero", 0},
        {"double", 2.25},
        {"true", true},
        {"false", false},
        {"date", QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3, 456), Qt::UTC)},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"list", QVariantList{1, "two", QVariantMap{{"k", nullValue()}}}},
        {"dict", QVariantMap{{"nested", QVariantList{}}}},
        {"null", nullValue()},
        {"empty", QString()},
    };
}
} // namespace

TEST(Archive, RoundTripOfEveryValueKindWithPrivateModes)
{
    test::TempRoot root;
    const QString path = Paths::library() + "/users/ZQBiddingUsers.archive";
    ASSERT_TRUE(Archive::write(path, everyKind()));
    const QVariantMap back = Archive::read(path);
    const QVariantMap want = everyKind();
    ASSERT_EQ(back.keys(), want.keys());
    // Nulls are checked with `isNull` rather than compared, both at the top level and inside the
    // list's map.
    for (const QString &k : want.keys()) {
        if (k == "null") EXPECT_TRUE(isNull(back[k]));
        else if (k == "list") EXPECT_TRUE(isNull(back[k].toList()[2].toMap()["k"]));
        else EXPECT_EQ(back[k], want[k]) << k.toStdString();
    }
    EXPECT_EQ(test::posixMode(path), 0600);
    EXPECT_EQ(test::posixMode(QFileInfo(path).path()), 0700);
}

// Zero reads as 0, while a missing key or a text value read as an integer gives `nullopt`. An
// empty string still reads as a string. A list read as a map gives `nullopt`.
TEST(Archive, TypedReadsTellAbsentFromZero)
{
    ArchiveReader r(everyKind());
    EXPECT_EQ(r.integer("zero"), 0);
    EXPECT_EQ(r.integer("missing"), std::nullopt);
    EXPECT_EQ(r.integer("text"), std::nullopt);
    EXPECT_EQ(r.boolean("false"), false);
    EXPECT_EQ(r.boolean("missing"), std::nullopt);
    EXPECT_EQ(r.string("empty"), QString());
    EXPECT_EQ(r.string("int"), std::nullopt);
    EXPECT_TRUE(r.date("date").has_value());
    EXPECT_EQ(r.map("list"), std::nullopt);
    EXPECT_EQ(r.list("list")->size(), 3);
}

// For each damaged input, `read` gives an empty map, the file leaves its path, and "path.corrupt"
// holds exactly the bytes it had. A missing file reads as empty and creates no ".corrupt" copy.
TEST(Archive, DamagedFilesReadAsEmptyAndAreKeptAside)
{
    test::TempRoot root;
    const QByteArray good = Archive::encode(everyKind());
    QByteArray random(256, '\0');
    QRandomGenerator gen(7);
    for (auto &c : random) c = char(gen.bounded(256));
    // Half a good encoding, 256 random bytes from seed 7 so that every run is the same, a good
    // encoding with one extra byte, and a two-byte input.
    const QByteArray cases[] = {good.left(good.size() / 2), random, good + "x", QByteArray("\xa1\x01", 2)};
    int i = 0;
    for (const QByteArray &bytes : cases) {
        const QString path = root.file(QString("case%1.archive").arg(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_TRUE(Archive::read(path).isEmpty()) << i;
        EXPECT_FALSE(QFile::exists(path));
        QFile aside(path + ".corrupt");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);
    }
    EXPECT_TRUE(Archive::read(root.file("missing.archive")).isEmpty());
    EXPECT_FALSE(QFile::exists(root.file("missing.archive.corrupt")));
}

// A second damage never costs the first kept copy: each one gets a name of its own, and a new
// good file takes the path again.
TEST(Archive, EveryDamagedCopyIsKeptAside)
{
    // Each round damages the file, loads it with status `KeptAside`, then writes a good file. The
    // three copies land under ".corrupt", ".corrupt.2" and ".corrupt.3" in order, and the last
    // good write still reads back.
    test::TempRoot root;
    const QString path = root.file("settings.archive");
    const QByteArray damages[] = {"first damage", QByteArray("\xa1\x01", 2), Archive::encode(everyKind()).left(9)};
    for (const QByteArray &bytes : damages) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(Archive::load(path).status, Archive::Status::KeptAside);
        ASSERT_TRUE(Archive::write(path, {{"fresh", true}}));
    }
    const QString names[] = {path + ".corrupt", path + ".corrupt.2", path + ".corrupt.3"};
    for (qsizetype i = 0; i < 3; ++i) {
        QFile aside(names[i]);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << names[i].toStdString();
        EXPECT_EQ(aside.readAll(), damages[i]);
    }
    EXPECT_EQ(Archive::read(path).value("fresh"), true);
}
