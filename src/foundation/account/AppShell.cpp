/*
 * Gives AppShell's service its default: a base instance whose hooks do nothing.
 */
#include "foundation/account/AppShell.h"

template <>
std::shared_ptr<AppShell> kit::Service<AppShell>::makeDefault()
{
    return std::make_shared<AppShell>();
}
