/*
 * Answers whether any entry exists at a path by delegating to OVCommonTools::fileIfExist().
 */
#include "foundation/storage/ZQFileHelper.h"

#include "foundation/tools/OVCommonTools.h"

bool ZQFileHelper::fileExistAtpath(const QString &path) { return OVCommonTools::fileIfExist(path); }
