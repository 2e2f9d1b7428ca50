#pragma once

#include "kit/system/UrlOpener.h"
#include "support/ScopedService.h"

#include <QList>

namespace kit::test {

// An opener that records the addresses it is asked to open. With `takes` false it answers as a
// desktop with no handler for them (nothing opened).
struct UrlRecorder : UrlOpener {
    bool openUrl(const QUrl &url) override
    {
        if (!takes) return false;
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
    bool takes = true;
};

// Installs a UrlRecorder as the shared opener for its own life.
//
//   kit::test::RecordingUrlOpener opener;
//   tapUpdate();
//   EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(updatePage)});
using RecordingUrlOpener = ScopedFake<UrlRecorder, UrlOpener>;

} // namespace kit::test
