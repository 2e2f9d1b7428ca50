#pragma once

#include "kit/system/UrlOpener.h"
#include "support/ScopedService.h"

#include <QList>

namespace kit::test {

// An opener that records the addresses it is asked to open.
struct UrlRecorder : UrlOpener {
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Installs a UrlRecorder as the shared opener for its own life.
//
//   kit::test::RecordingUrlOpener opener;
//   tapUpdate();
//   EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(updatePage)});
using RecordingUrlOpener = ScopedFake<UrlRecorder, UrlOpener>;

} // namespace kit::test
