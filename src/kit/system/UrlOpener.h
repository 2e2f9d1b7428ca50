#pragma once

#include "kit/core/Service.h"

#include <QUrl>

#include <memory>

namespace kit {

// Opens an address with the desktop's handler for its scheme (the browser for web pages).
//
//   kit::UrlOpener::shared()->openUrl(QUrl(updatePage));
//
// The desktop's opener unless replaced; tests install a recording one
// (tests/support/RecordingUrlOpener.h). Main thread.
class UrlOpener : public Service<UrlOpener> {
public:
    virtual ~UrlOpener() = default;
    // False when the address is empty or invalid, or no handler took it.
    virtual bool openUrl(const QUrl &url) = 0;
};

// Hands the address to the desktop (QDesktopServices).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};

template <>
std::shared_ptr<UrlOpener> Service<UrlOpener>::makeDefault();

} // namespace kit
