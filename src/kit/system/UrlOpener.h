#pragma once

#include <QUrl>

#include <memory>

namespace kit {

// Opens an address with the desktop's handler for its scheme (the browser for web pages).
//
//   kit::UrlOpener::shared()->openUrl(QUrl(updatePage));
//
// Tests install a recording opener (tests/support/RecordingUrlOpener.h). Main thread.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address is empty or invalid, or no handler took it.
    virtual bool openUrl(const QUrl &url) = 0;

    static std::shared_ptr<UrlOpener> shared();
    static void setShared(std::shared_ptr<UrlOpener> opener); // nullptr restores the desktop one
};

// Hands the address to the desktop (QDesktopServices).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace kit
