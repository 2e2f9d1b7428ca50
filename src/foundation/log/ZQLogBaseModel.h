#pragma once

#include <QVariantMap>

// One queued usage-event record: a flat dictionary of texts (keys in ZQLogKey). Immutable once
// queued, so the main thread that made it and the log thread that reads it never share
// anything mutable.
class ZQLogBaseModel {
public:
    explicit ZQLogBaseModel(QVariantMap logDic = {}) : logDic_(std::move(logDic)) {}

    const QVariantMap &logDic() const { return logDic_; }
    // The record, as written to the log file.
    QVariantMap transef2Dic() const { return logDic_; }

private:
    const QVariantMap logDic_;
};
