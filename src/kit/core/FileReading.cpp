/*
 * Supplies the default FileReading, whose read ignores the path and calls the system's read(2).
 */
#include "kit/core/FileReading.h"

#include <unistd.h>

namespace kit {

template <>
std::shared_ptr<FileReading> Service<FileReading>::makeDefault()
{
    return std::make_shared<FileReading>();
}

ssize_t FileReading::read(const QString &, int fd, char *buffer, size_t size) { return ::read(fd, buffer, size); }

} // namespace kit
