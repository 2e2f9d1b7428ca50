#pragma once

#include "kit/core/FileReading.h"
#include "support/ScopedService.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace kit::test {

// For its life, the file at `path` fails as on a disk with a bad sector inside it: it is there, it
// opens and its first `readable` bytes read, and reading on from there fails with an I/O error
// (EIO), every time. Other files read as they are. Only kit's reads (kit::FileReading) see it.
//
//   kit::test::FailingReads failing(archive, 100);
//   launch(); // the archive cannot be read past its 100th byte
class FailingReads {
public:
    FailingReads(const QString &path, off_t readable) : scoped_(std::make_shared<Reading>(QDir::cleanPath(path), readable)) {}

private:
    class Reading : public FileReading {
    public:
        Reading(QString path, off_t readable) : path_(std::move(path)), readable_(readable) {}
        ssize_t read(const QString &path, int fd, char *buffer, size_t size) override
        {
            if (QDir::cleanPath(path) == path_) {
                const off_t at = ::lseek(fd, 0, SEEK_CUR);
                if (at >= readable_) {
                    errno = EIO;
                    return -1;
                }
                size = std::min<size_t>(size, size_t(readable_ - at));
            }
            return FileReading::read(path, fd, buffer, size);
        }

    private:
        QString path_;
        off_t readable_;
    };
    ScopedService<FileReading> scoped_;
};

} // namespace kit::test
