#include "kit/core/Archive.h"
#include "kit/core/Bundle.h"
#include "kit/core/Debug.h"
#include "kit/core/PropertyList.h"
#include "kit/core/Values.h"
#include "support/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace kit;

namespace {

// `levels` lists inside one another; the innermost holds a text.
QVariant nestedLists(int levels)
{
    QVariant v = QStringLiteral("leaf");
    for (int i = 0; i < levels; ++i) v = QVariantList{v};
    return v;
}

QByteArray repeated(const QByteArray &part, int times) { return part.repeated(times); }

// A keyed archive: one dictionary (the first level) holding `levels` - 1 nested arrays.
QByteArray cborArchive(int levels)
{
    QByteArray data = QByteArray::fromHex("a1616b"); // {"k": …}
    data += repeated(QByteArray::fromHex("81"), levels - 2);
    data += QByteArray::fromHex("80");
    return data;
}

// The same with every other level a tag around the array within: a tag is a level too.
QByteArray taggedCborArchive(int levels)
{
    QByteArray data = QByteArray::fromHex("a1616b"); // {"k": …}
    for (int level = 2; level < levels; ++level) data += QByteArray::fromHex(level % 2 ? "81" : "c6"); // [ …] or tag 6
    data += QByteArray::fromHex("80");
    return data;
}

QByteArray plist(int levels)
{
    return "<plist version=\"1.0\">" + repeated("<array>", levels) + "<string>leaf</string>" + repeated("</array>", levels)
        + "</plist>";
}

QByteArray jsonText(int levels) { return repeated("[", levels) + "1" + repeated("]", levels); }

} // namespace

// Every recursive reader and writer takes kMaxNestingDepth levels and refuses one more with
// an error; a document nested a hundred thousand deep is refused the same way, not walked
// until the stack runs out.
TEST(NestingDepth, ReadersAndWritersStopAtTheLimit)
{
    struct Reader {
        const char *name;
        std::function<bool(int)> reads;
        bool fromText; // reads a document, which can be made far deeper than any value
    } readers[] = {
        {"property list", [](int n) { return Bundle::parsePropertyList(plist(n)).isValid(); }, true},
        {"archive", [](int n) { return Archive::decode(cborArchive(n)).has_value(); }, true},
        {"archive with tags", [](int n) { return Archive::decode(taggedCborArchive(n)).has_value(); }, true},
        {"json",
         [](int n) {
             Error error;
             const bool ok = json::parse(jsonText(n), &error).isValid();
             EXPECT_EQ(ok, !error.isSet());
             return ok;
         },
         true},
        {"json writer", [](int n) { return !json::write(nestedLists(n)).isNull(); }, false},
        {"archive writer", [](int n) { return !Archive::encode({{"k", nestedLists(n - 1)}}).isEmpty(); }, false},
        {"property list writer", [](int n) { return PropertyList::write(nestedLists(n)).has_value(); }, false},
        // Too deep to look into is masked as a whole.
        {"redaction", [](int n) { return redacted({{"k", nestedLists(n - 1)}}) == QVariantMap{{"k", nestedLists(n - 1)}}; }, false},
    };
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.reads(kMaxNestingDepth));
        EXPECT_FALSE(r.reads(kMaxNestingDepth + 1));
        if (r.fromText) {
            EXPECT_FALSE(r.reads(100000));
        }
    }
    // Whatever an archive reads as can be written back.
    const auto tagged = Archive::decode(taggedCborArchive(kMaxNestingDepth));
    ASSERT_TRUE(tagged);
    EXPECT_FALSE(Archive::encode(*tagged).isEmpty());
}

TEST(NestingDepth, AnArchiveNestedTooDeeplyReadsAsEmptyAndIsKeptAside)
{
    test::TempRoot root;
    const QString path = root.file("settings.archive");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cborArchive(100000));
    }
    EXPECT_TRUE(Archive::read(path).isEmpty());
    EXPECT_TRUE(QFile::exists(path + ".corrupt"));

    // A value too deep to keep is not written: the file keeps what it had.
    ASSERT_TRUE(Archive::write(path, {{"version", "1.0"}}));
    EXPECT_FALSE(Archive::write(path, {{"deep", nestedLists(kMaxNestingDepth)}}));
    EXPECT_EQ(Archive::read(path), (QVariantMap{{"version", "1.0"}}));
}
