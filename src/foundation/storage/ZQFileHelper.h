#pragma once

#include <QString>

class ZQFileHelper {
public:
    ZQFileHelper() = delete;
    // Whether anything (file, folder, link) exists at the path.
    static bool fileExistAtpath(const QString &path);
};
