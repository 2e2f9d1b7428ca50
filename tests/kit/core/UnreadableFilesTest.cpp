#include "kit/core/Archive.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"
#include "support/TempRoot.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kit;

namespace {
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What every way of not being readable comes to: the file at `path` (made unreadable in that
// way) is never written over, appended to or renamed, and is noted once; an archive of it reads
// as "unreadable", never as empty.
void expectLeftAsItIs(const QString &path, test::Unreadable how)
{
    const QString dir = QFileInfo(path).path();
    put(path, Archive::encode({{"userId", "42"}}));
    ASSERT_TRUE(test::makeUnreadable(path, how));
    const QString before = test::fingerprint(path);
    QStringList noted;
    const auto connection = QObject::connect(UnreadableFiles::shared().get(), &UnreadableFiles::noted,
                                             [&noted](const QString &p) { noted << p; });

    EXPECT_EQ(Archive::load(path).status, Archive::Status::Unreadable);
    EXPECT_TRUE(Archive::read(path).isEmpty());
    EXPECT_FALSE(Archive::write(path, {{"userId", "43"}}));
    EXPECT_FALSE(Paths::writePrivateFile(path, "new"));
    EXPECT_FALSE(Paths::appendPrivateFile(path, "more"));
    EXPECT_TRUE(Paths::keepAside(path).isEmpty());
    EXPECT_EQ(Archive::load(path).status, Archive::Status::Unreadable);

    EXPECT_EQ(test::fingerprint(path), before);
    EXPECT_EQ(entriesOf(dir), QStringList{QFileInfo(path).fileName()}) << "nothing beside it either";
    QObject::disconnect(connection);
    EXPECT_EQ(noted, QStringList{path});
    EXPECT_TRUE(UnreadableFiles::shared()->contains(path));
    if (how == test::Unreadable::NoPermission) test::makeReadable(path);
}
} // namespace

// Whoever runs it (root too): something in the file's place that cannot be opened.
TEST(UnreadableFiles, NothingWritesOverRenamesOrRemovesWhatCannotBeRead)
{
    test::TempRoot root;
    for (const auto &[name, how] : {std::pair{"a socket in its place", test::Unreadable::Socket},
                                    std::pair{"a folder in its place", test::Unreadable::Folder}}) {
        SCOPED_TRACE(name);
        expectLeftAsItIs(root.file(QStringLiteral("%1/archive").arg(int(how))), how);
    }

    // A file where a folder belongs: that file is named.
    const QString blocking = root.file("Library");
    put(blocking, "not a folder");
    const QString inside = blocking + "/ZQGlobleSetting/ZQGlobalSetting";
    EXPECT_EQ(Archive::load(inside).status, Archive::Status::Unreadable);
    EXPECT_FALSE(Archive::write(inside, {{"a", 1}}));
    const auto entries = UnreadableFiles::shared()->entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last().path, blocking);
    EXPECT_EQ(entries.last().kind, UnreadableFiles::Kind::FileInPlaceOfFolder);

    // What is not there, or reads well, is nothing of the kind.
    const auto count = UnreadableFiles::shared()->entries().size();
    EXPECT_EQ(Archive::load(root.file("missing/archive")).status, Archive::Status::Absent);
    ASSERT_TRUE(Archive::write(root.file("fine/archive"), {{"a", 1}}));
    EXPECT_EQ(Archive::load(root.file("fine/archive")).status, Archive::Status::Decoded);
    EXPECT_EQ(UnreadableFiles::shared()->entries().size(), count);
}

TEST(UnreadableFiles, AFileWhoseModeForbidsReadingIsLeftAsItIs)
{
    if (const QString why = test::unreadableSkipReason(test::Unreadable::NoPermission); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::TempRoot root;
    expectLeftAsItIs(root.file("private/archive"), test::Unreadable::NoPermission);
}

// A folder that may not be entered hides everything inside it: the outermost such folder is the
// one named (once, however many of the paths inside it are asked for), since nothing inside it can
// be mended before it, and nothing inside it is written or made.
TEST(UnreadableFiles, AFolderThatMayNotBeEnteredIsNamedForWhatLiesInside)
{
    test::TempRoot root;
    const QString outer = root.file("Library/ZQAdminUsers/42");
    put(outer + "/ZQUserSetting/ZQUserSetting", "kept");
    put(outer + "/messages", "kept");
    test::FileModesBind bind;
    ASSERT_TRUE(bind.binds());
    ASSERT_TRUE(test::makeUnreadable(outer + "/ZQUserSetting", test::Unreadable::NoPermission));
    ASSERT_TRUE(test::makeUnreadable(outer, test::Unreadable::NoPermission));
    for (const QString &inside : {outer + "/ZQUserSetting/ZQUserSetting", outer + "/messages", outer + "/new"}) {
        SCOPED_TRACE(inside.toStdString());
        EXPECT_EQ(Archive::load(inside).status, Archive::Status::Unreadable) << "whether it is there cannot be known";
        EXPECT_FALSE(Paths::writePrivateFile(inside, "new"));
        EXPECT_FALSE(UnreadableFiles::checkReadable(inside));
    }
    const auto entries = UnreadableFiles::shared()->entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().path, outer);
    EXPECT_EQ(entries.first().kind, UnreadableFiles::Kind::CannotOpen);
    test::makeReadable(outer);
    EXPECT_EQ(entriesOf(outer), (QStringList{"ZQUserSetting", "messages"}));
}
