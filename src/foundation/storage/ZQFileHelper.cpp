#include "foundation/storage/ZQFileHelper.h"

#include <QFileInfo>

bool ZQFileHelper::fileExistAtpath(const QString &path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
