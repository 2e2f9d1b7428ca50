#pragma once

#include "kit/core/Error.h"

class OVDataSource;

// What a data source tells its owner (a page, a table source, itself). Every message is
// optional and arrives on the main thread: dataSourceWillStart() from inside the start, the
// others when the answer is in. The data source stays alive for the whole call, even when the
// receiver lets go of it inside.
class OVDataSourceDelegate {
public:
    virtual ~OVDataSourceDelegate() = default;

    virtual void dataSourceWillStart(OVDataSource *dataSource) { (void)dataSource; }
    // The answer was accepted; dataSource->data() holds the payload.
    virtual void dataSourceDidFinish(OVDataSource *dataSource) { (void)dataSource; }
    // The transport failed or the answer was turned into an error (never for a cancellation).
    virtual void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
    {
        (void)dataSource;
        (void)error;
    }
    virtual void dataSourceCancelled(OVDataSource *dataSource) { (void)dataSource; }
    // Upload progress of a multipart request, 0.0 to 1.0.
    virtual void dataSourceProgress(OVDataSource *dataSource, double fraction)
    {
        (void)dataSource;
        (void)fraction;
    }
};
