/*
 * Makes the default service: a plain PushRouting whose didReceivePush() ignores the payload.
 */
#include "ui/pages/PushRouting.h"

template <>
std::shared_ptr<PushRouting> kit::Service<PushRouting>::makeDefault()
{
    return std::make_shared<PushRouting>();
}
