#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace kit::test {

// Records what would have gone to the desktop's URL handlers (QDesktopServices::setUrlHandler
// with the slot "open").
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace kit::test
