/*
 * Makes the default service: a plain ShellRouting whose operations all do nothing.
 */
#include "ui/pages/ShellRouting.h"

template <>
std::shared_ptr<ShellRouting> kit::Service<ShellRouting>::makeDefault()
{
    return std::make_shared<ShellRouting>();
}
