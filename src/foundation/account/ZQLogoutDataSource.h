#pragma once

#include "foundation/network/OVDataSource.h"

// The business server's sign-out (tag 6) of the single-device session, by the current
// record's access token, with a request id of its own (OVBaseRequest::changesServerState).
//
//   auto ds = kit::make<ZQLogoutDataSource>(manager);
//   ds->setUserId(user->userId());
//   ds->startLogout(); // nothing is sent while the id is null
class ZQLogoutDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkLogoutTag); }

    QString userId() const { return userId_; }
    void setUserId(const QString &userId) { userId_ = userId; }
    // True when the request was sent.
    bool startLogout();

private:
    QString userId_;
};
