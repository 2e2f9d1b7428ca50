#pragma once

#include "ui/table/ZQBaseStaticTableViewSource.h"

#include <QVariantMap>

#include <memory>
#include <optional>

class ZQBiddingMessageModel;

// The message center's three rows, in this order: grab results (101), contact reminders
// (102) and system notices (103), each with the kind's icon and name, the text and time of the
// kind's newest stored message ("暂无消息", or "点击查看" for notices, when it holds none) and the
// kind's unread counter. Read from the current user's message history and settings whenever
// getModelArray() runs (at construction and on every count or clear notification the page
// hears). Rows are 80 points high. Main thread only.
class ZQBiddingMessageTableViewSource : public ZQBaseStaticTableViewSource {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;

    static constexpr double kRowHeight = 80;

    Components registerComponents() override;
    void getModelArray() override;

    // The newest stored message of the kind; nullopt when it holds none.
    static std::optional<QVariantMap> getLatestMessage(qint64 kind);
    // A new row for the kind.
    std::shared_ptr<ZQBiddingMessageModel> fillMessageModel(qint64 kind, const QString &messageIcon) const;

    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
};
