#pragma once

#include "kit/system/UrlOpener.h"

#include "support/ScopedService.h"

#include <QList>

#include <memory>

namespace kit::test {

// Installs an opener that records the addresses it is asked to open, for its own life.
//
//   kit::test::RecordingUrlOpener opener;
//   tapUpdate();
//   EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(updatePage)});
class RecordingUrlOpener {
public:
    struct Opener : UrlOpener {
        bool openUrl(const QUrl &url) override
        {
            opened.append(url);
            return true;
        }
        QList<QUrl> opened;
    };

    RecordingUrlOpener() : opener(std::make_shared<Opener>()), scoped_(opener) {}
    RecordingUrlOpener(const RecordingUrlOpener &) = delete;
    RecordingUrlOpener &operator=(const RecordingUrlOpener &) = delete;

    Opener *operator->() const { return opener.get(); }

    std::shared_ptr<Opener> opener;

private:
    ScopedService<UrlOpener> scoped_;
};

} // namespace kit::test
