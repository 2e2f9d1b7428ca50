#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// One item of the photo browser (PVPhotoBrowser): where its picture comes from, the picture
// once loaded, and the end of every load announced by notification. The browser, its grid and
// its pages know items only through this interface; PVPhoto is the one implementation.
//
//   photo->loadUnderlyingImageAndNotify();   // later: PVPHOTO_LOADING_DID_END_NOTIFICATION
//   observe(PVPHOTO_LOADING_DID_END_NOTIFICATION, [](const kit::Notification &n) {
//       if (n.sender == photo.get()) show(photo->underlyingImage());   // null: the load failed
//   });
//
// The optional members have defaults that behave as an item without them: no caption, no
// video, no blank failure, nothing to cancel. Main thread, except where a member says otherwise.
class PVPhotoProtocol {
public:
    virtual ~PVPhotoProtocol() = default;

    // The loaded picture; null until a load produced one.
    virtual QImage underlyingImage() const = 0;
    virtual void setUnderlyingImage(const QImage &image) = 0;
    // Starts loading unless a load is running; the end is always announced.
    virtual void loadUnderlyingImageAndNotify() = 0;
    // The load itself, chosen by the item's source.
    virtual void performLoadUnderlyingImageAndNotify() = 0;
    virtual void unloadUnderlyingImage() = 0;

    // Text shown under the picture; null for none.
    virtual QString caption() const { return {}; }
    // Whether getVideoURL() may answer at all.
    virtual bool canGetVideoURL() const { return false; }
    // Hands a video item's playable address (empty for none) to `completion`, later.
    virtual void getVideoURL(std::function<void(const QUrl &url)> completion) { Q_UNUSED(completion); }
    virtual void cancelAnyLoading() {}
    // True: a missing picture shows blank, without the error icon.
    virtual bool emptyImage() const { return false; }
    virtual void setEmptyImage(bool empty) { Q_UNUSED(empty); }
    virtual bool isVideo() const { return false; }
    virtual void setIsVideo(bool video) { Q_UNUSED(video); }
};

using PVPhotoPtr = std::shared_ptr<PVPhotoProtocol>;

// Posted while a load makes progress, from any thread: sender the item, user information
// {"progress": a double, not clamped}.
inline const QString PVPHOTO_PROGRESS_NOTIFICATION = QStringLiteral("PVPHOTO_PROGRESS_NOTIFICATION");
// Posted on the main thread one event-loop turn after a load ended, with or without a picture:
// sender and object the item.
inline const QString PVPHOTO_LOADING_DID_END_NOTIFICATION = QStringLiteral("PVPHOTO_LOADING_DID_END_NOTIFICATION");
