#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace sandbox {

// A return an order went through: its own id, the reason and description as received, and the
// pictures of the application and of the one supplementary upload, decoded. The business
// calls of ReturnCalls.cpp write it; the control endpoint shows it.
struct ReturnRecord {
    QString returnId;
    QString orderId;
    QString reasonId;
    QString detailDesc; // as sent: percent-escaped UTF-8
    QJsonArray photos;   // {"part", "fileName", "width", "height", "bytes"} per decoded picture
    QJsonArray evidence; // the same for the supplementary upload
    bool evidenceAdded = false;

    QJsonObject toJson() const;
};

// The returns by order id.
class ReturnBook {
public:
    ReturnRecord *of(const QString &orderId) { return records_.contains(orderId) ? &records_[orderId] : nullptr; }
    ReturnRecord *byReturnId(const QString &returnId);
    ReturnRecord &add(const QString &orderId);
    void clear() { records_.clear(); }

private:
    QHash<QString, ReturnRecord> records_;
    int nextId_ = 770001;
};

} // namespace sandbox
