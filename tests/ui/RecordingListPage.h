/*
 * Stands in for a table source's page: each delegate message appends one string to heard, in call
 * order. The three error messages carry the error's code, so a refresh failing with code 500
 * appends "refreshError 500". Tests compare heard against the exact sequence they expect.
 */
#pragma once

#include "ui/table/ZQBaseTableViewSource.h"

#include "kit/core/Error.h"

#include <QStringList>

namespace uitest {

// The page side of a list source: every message the source sends, as text ("startRefresh",
// "refreshError 0", …), in order.
class RecordingListPage : public ZQBaseTableViewSourceDelegate {
public:
    void tableSourceDidStartRefresh(ZQBaseTableViewSource *) override { heard << "startRefresh"; }
    void tableSourceDidStartLoadMore(ZQBaseTableViewSource *) override { heard << "startLoadMore"; }
    void tableSourceDidFinishRefresh(ZQBaseTableViewSource *) override { heard << "finishRefresh"; }
    void tableSourceDidFinishLoadMore(ZQBaseTableViewSource *) override { heard << "finishLoadMore"; }
    // Kept apart from the refresh and load-more errors, so one failure shows which of the error
    // messages the source sent.
    void tableSourceHasError(ZQBaseTableViewSource *, const kit::Error &e) override
    {
        heard << QString("hasError %1").arg(e.code);
    }
    void tableSourceRefreshError(ZQBaseTableViewSource *, const kit::Error &e) override
    {
        heard << QString("refreshError %1").arg(e.code);
    }
    void tableSourceLoadMoreError(ZQBaseTableViewSource *, const kit::Error &e) override
    {
        heard << QString("loadMoreError %1").arg(e.code);
    }
    QStringList heard;
};

} // namespace uitest
