#pragma once

#include "foundation/storage/ZQDataOperations.h"

#include <QString>

// Base of a store that lives at one path.
class ZQStorage : public ZQDataOperations {
public:
    QString path() const { return path_; }
    void setPath(const QString &path) { path_ = path; }

private:
    QString path_;
};
