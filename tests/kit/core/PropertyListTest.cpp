#include "kit/core/Bundle.h"
#include "kit/core/PropertyList.h"
#include "kit/core/Values.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(PropertyList, WrittenValuesReadBackAsTheyWere)
{
    const QVariantMap value{
        {"text", QString::fromUtf8("订单 <a&b> \"q\"\n第二行")},
        {"integer", qint64(-9007199254740993)},
        {"real", 0.1},
        {"yes", true},
        {"no", false},
        {"date", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
        {"bytes", QByteArray("\x00\xff\x10", 3)},
        {"list", QVariantList{1, QStringLiteral("two"), QVariantMap{{"k", QVariantList{}}}}},
        {"empty", QVariantMap{}},
    };
    const auto xml = kit::PropertyList::write(value);
    ASSERT_TRUE(xml.has_value());
    EXPECT_TRUE(xml->contains("<plist version=\"1.0\">"));
    const QVariant back = kit::Bundle::parsePropertyList(*xml);
    EXPECT_EQ(kit::json::write(back), kit::json::write(value));
    EXPECT_EQ(back.toMap().value("date").toDateTime(), value.value("date").toDateTime());
    EXPECT_EQ(back.toMap().value("bytes").toByteArray(), value.value("bytes").toByteArray());
}

TEST(PropertyList, ValuesAPropertyListCannotHoldWriteNothing)
{
    const QVariant cases[] = {
        kit::nullValue(),
        QVariant(),
        QVariantMap{{"a", QVariantMap{{"b", kit::nullValue()}}}},
        QVariantList{1, QVariant()},
        QString(QChar(0x01)),
    };
    for (const QVariant &v : cases) EXPECT_FALSE(kit::PropertyList::write(v).has_value()) << kit::describe(v).toStdString();
}
