#pragma once

#include "kit/core/Service.h"
#include "kit/system/SchemeHandlers.h"

#include <QUrl>

#include <functional>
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

// Hands the address to the desktop (QDesktopServices). A web address (http, https) or a file
// goes as it is. An address of any other scheme ("tel:", "settings:") goes only where the
// desktop names an application for that scheme (kit::SchemeHandlers): without one the desktop's
// opener gives it to a web browser or to nothing, and still answers that it was opened, so a
// call would fail where nobody sees it.
class DesktopUrlOpener final : public UrlOpener {
public:
    using HandOver = std::function<bool(const QUrl &)>;

    // `places`: where the desktop's applications and choices are read (read afresh at every
    // call); `handOver`: what gives an address to the desktop (QDesktopServices::openUrl when
    // empty).
    explicit DesktopUrlOpener(SchemeHandlers::Places places = SchemeHandlers::desktopPlaces(), HandOver handOver = {});

    bool openUrl(const QUrl &url) override;

private:
    const SchemeHandlers::Places places_;
    const HandOver handOver_;
};

template <>
std::shared_ptr<UrlOpener> Service<UrlOpener>::makeDefault();

} // namespace kit
