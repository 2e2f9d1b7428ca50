#include "kit/core/SystemLibrary.h"

#include <dlfcn.h>

namespace kit {

SystemLibrary::SystemLibrary(const QByteArray &file) : file_(file)
{
    handle_ = dlopen(file_.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        why_ = QStringLiteral("cannot load %1: %2").arg(QString::fromLatin1(file_), QString::fromLocal8Bit(dlerror()));
}

void *SystemLibrary::symbol(const char *name)
{
    if (!ok()) return nullptr;
    void *found = dlsym(handle_, name);
    if (!found) why_ = QStringLiteral("%1 has no %2").arg(QString::fromLatin1(file_), QString::fromLatin1(name));
    return found;
}

} // namespace kit
