#pragma once

#include "kit/core/Error.h"
#include "kit/core/WeakRef.h"

class ZQBaseTableViewSource;

// What a list source tells its page (ZQListBaseViewController implements all of it). Every
// message is optional and comes on the main thread; which message follows which answer is
// tabled in ZQBaseTableViewSource.
class ZQBaseTableViewSourceDelegate : public kit::Referable {
public:
    ~ZQBaseTableViewSourceDelegate() override = default;

    virtual void tableSourceDidStartRefresh(ZQBaseTableViewSource *source) { (void)source; }
    virtual void tableSourceDidStartLoadMore(ZQBaseTableViewSource *source) { (void)source; }
    virtual void tableSourceDidFinishRefresh(ZQBaseTableViewSource *source) { (void)source; }
    virtual void tableSourceDidFinishLoadMore(ZQBaseTableViewSource *source) { (void)source; }
    // A failure the source does not answer itself; comes before the refresh or load-more error.
    virtual void tableSourceHasError(ZQBaseTableViewSource *source, const kit::Error &error)
    {
        (void)source;
        (void)error;
    }
    // A refresh, or a load more, ended in a failure (of any kind).
    virtual void tableSourceRefreshError(ZQBaseTableViewSource *source, const kit::Error &error)
    {
        (void)source;
        (void)error;
    }
    virtual void tableSourceLoadMoreError(ZQBaseTableViewSource *source, const kit::Error &error)
    {
        (void)source;
        (void)error;
    }
};
