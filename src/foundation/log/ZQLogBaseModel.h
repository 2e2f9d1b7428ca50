#pragma once

#include <QVariantMap>

// One queued usage-event record: a flat dictionary of texts (keys in ZQLogKey), with the event
// type its caller gave (ZQLogEventManager), which goes along with the record but is never
// written. Immutable once queued, so the main thread that made it and the log thread that
// reads it never share anything mutable.
class ZQLogBaseModel {
public:
    explicit ZQLogBaseModel(QVariantMap logDic = {}, qint64 eventType = 0)
        : logDic_(std::move(logDic)), eventType_(eventType)
    {}

    const QVariantMap &logDic() const { return logDic_; }
    // The record, as written to the log file.
    QVariantMap transef2Dic() const { return logDic_; }
    qint64 eventType() const { return eventType_; }

private:
    const QVariantMap logDic_;
    const qint64 eventType_;
};
