#include "FuzzApp.h"

#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/OVDataSource.h"
#include "foundation/network/OVNetworkTag.h"
#include "kit/core/Registry.h"

// Business answers through the request layer: the JSON body, the status and the "version"
// header classified as an envelope by a plain business call, and taken further by the app's
// configuration and version-check calls, which store what they read. Every answer ends as
// success or failure of its call, never both, never neither.
//
// Input: HTTP status, "version" header, body, separated by lines "--".
namespace {

class CountingDelegate : public OVDataSourceDelegate {
public:
    void dataSourceDidFinish(OVDataSource *) override { ++outcomes; }
    void dataSourceFailed(OVDataSource *, const kit::Error &) override { ++outcomes; }
    void dataSourceCancelled(OVDataSource *) override { ++outcomes; }
    int outcomes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::shared();
    const QList<QByteArray> f = fuzz::fields(fuzz::bytes(data, size), 3);
    bool numeric = false;
    const int status = f[0].trimmed().toInt(&numeric);
    QVariantMap headers;
    if (!f[1].isEmpty()) headers.insert(QStringLiteral("version"), QString::fromUtf8(f[1]));
    const kit::HttpResponse response = fuzz::answer(numeric ? status : 200, headers, f[2]);

    auto delegate = std::make_shared<CountingDelegate>();
    auto business = kit::make<OVDataSource>(delegate);
    business->setNetworkTag(EZQNetworkUserInfoTag);
    business->request()->takeResponse(response);
    FUZZ_CHECK(delegate->outcomes == 1);

    auto config = kit::make<ZQBidInitAppDataSource>();
    config->setDelegate(std::dynamic_pointer_cast<OVDataSourceDelegate>(config));
    config->request()->takeResponse(response);

    auto update = kit::make<ZQBiddingUpdateAppDataSource>();
    update->setDelegate(std::dynamic_pointer_cast<OVDataSourceDelegate>(update));
    update->request()->takeResponse(response);

    app.settle();
    return 0;
}
