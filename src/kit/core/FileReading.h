#pragma once

#include "kit/core/Service.h"

#include <QString>

#include <sys/types.h>

namespace kit {

// How kit::Paths reads the bytes of a file it has opened: the system's read(2). A test puts one
// in its place that fails as a failing disk does, part-way through a file that opens, which no
// file a test can make does on its own.
//
//   const auto reading = kit::FileReading::shared();
//   const ssize_t n = reading->read(path, fd, buffer, sizeof buffer); // as ::read(fd, …)
//
// Any thread.
class FileReading : public Service<FileReading> {
public:
    FileReading() = default;
    virtual ~FileReading() = default;
    FileReading(const FileReading &) = delete;
    FileReading &operator=(const FileReading &) = delete;

    // As read(2) of at most `size` bytes from the open file `fd`, which is the file at `path`.
    virtual ssize_t read(const QString &path, int fd, char *buffer, size_t size);
};

template <>
std::shared_ptr<FileReading> Service<FileReading>::makeDefault();

} // namespace kit
