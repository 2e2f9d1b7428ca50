#pragma once

#include <QString>
#include <QVariant>

// What a store that lives at one path can do with archived objects. Absent means "nothing".
class ZQDataOperations {
public:
    virtual ~ZQDataOperations() = default;
    virtual QVariant readDataWithFileName(const QString &fileName) = 0;
    virtual bool writeDate(const QVariant &data, const QString &fileName) = 0;
    virtual QVariant readDataFromPath(const QString &path) = 0;
    virtual bool writeData(const QVariant &data, const QString &path) = 0;
};
