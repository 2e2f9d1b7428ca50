/*
 * The default service is the base router, which opens nothing.
 */
#include "ui/banner/MessageBarTapRouter.h"

template <>
std::shared_ptr<MessageBarTapRouter> kit::Service<MessageBarTapRouter>::makeDefault()
{
    return std::make_shared<MessageBarTapRouter>();
}
