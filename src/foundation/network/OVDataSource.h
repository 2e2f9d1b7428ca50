#pragma once

#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/OVDataSourceDelegate.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/OVRequestDelegate.h"
#include "foundation/tools/ZQBaseModel.h"
#include "kit/core/Error.h"

#include <QVariant>

#include <memory>

// Base of every server call: owns one request, stamps the common header fields (from the
// current session, SessionBoard) on it when it is made, and turns whatever comes back into
// exactly one outcome for its delegate: success, with the payload in data(), failure, with one
// error, or cancellation (any -999). parseServerData() knows the business envelope {"status",
// "msg", "result"}; after a good envelope it still fails for a newer build (2002), a sign-in on
// another device (2000) and an expired sign-in (2001). Calls that get other answers (the
// account server's) override it.
//
// A subclass sets its tag in initSubObjects() (or in its start method) and offers a start
// method that fills the request and calls start():
//
//   class ZQUserinfoDataSource : public OVDataSource {
//   public:
//       using OVDataSource::OVDataSource;
//       void initSubObjects() override { setNetworkTag(EZQNetworkUserInfoTag); }
//       void getUserInfo()
//       {
//           request()->setRequestURL(ZQBiddingURLProxy::userinfo());
//           request()->setRequestMethod(0);
//           start();
//       }
//   };
//   auto ds = kit::make<ZQUserinfoDataSource>(weak_from_this()); // runs the hooks
//   ds->getUserInfo();                                          // → dataSourceDidFinish(ds)
//
// Lifetime: the owner holds the data source, the data source its request; the delegate is
// held weakly. A started call keeps the data source alive until its answer has been handled,
// so a data source whose owner let go of it is still answered and parsed (its delegate, if
// gone, is simply not told). Made with kit::make (two-phase: initSubObjects, then
// createRequest). Main thread only.
class OVDataSource : public ZQBaseModel, public OVRequestDelegate {
public:
    explicit OVDataSource(std::weak_ptr<OVDataSourceDelegate> delegate = {});
    ~OVDataSource() override;

    // initSubObjects(), then createRequest().
    void postConstruct() override;
    // Drops any earlier request and makes a new one: GET, no address, every HTTP status an
    // answer, this data source as delegate, the common header fields as they are now. An
    // earlier call still running is cancelled and reported as such (dataSourceCancelled())
    // before the new request exists. Overrides call the base first.
    virtual void createRequest();

    // Sends the request as it is set up (ignored without an address or while it runs).
    void start();
    // Cancels the running call; the delegate later hears dataSourceCancelled(), unless the data
    // source starts again first (then only the new call reports).
    void cancel();
    // Ends the running call at once: the delegate hears dataSourceCancelled() now, under the
    // call's own tag, and nothing of that call afterwards. Nothing when no call runs.
    void endRunningCall()
    {
        if (isExecuting()) createRequest();
    }
    // Whether a call was started and has not ended yet.
    bool isExecuting() const { return request_ && request_->isExecuting(); }

    // Classifies an answer's parsed body (absent when it had none) with the request's status
    // and header fields as a business envelope: sets data(), loginFlag() and
    // responseUserToken() as the answer says and returns the failure, or an unset error for
    // success.
    virtual kit::Error parseServerData(const QVariant &body);

    std::shared_ptr<OVBaseRequest> request() const { return request_; }
    // The payload of the last accepted answer (absent until then); a failed answer leaves it.
    QVariant data() const { return data_; }
    void setData(const QVariant &data) { data_ = data; }
    qint64 networkTag() const { return networkTag_; }
    void setNetworkTag(qint64 tag) { networkTag_ = tag; }
    // "loginFlag" and "token" of the last business answer that passed the version check, as
    // they came (absent when the answer had none).
    QVariant loginFlag() const { return loginFlag_; }
    QVariant responseUserToken() const { return responseUserToken_; }
    std::shared_ptr<OVDataSourceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<OVDataSourceDelegate> delegate) { delegate_ = std::move(delegate); }

    // Whether this call's accepted answers may go to the on-disk response cache; the sign-in
    // calls, whose answers carry the session, say no.
    virtual bool mayCacheAnswers() const { return true; }

    // The common header fields as they are now: "ppu", "version", "userId", "platform", "UUID".
    static QVariantMap commonHeaderFields();
    // The sign-in value in a "Set-Cookie" header text (PPU="…"); null when there is none.
    static QString ppuOfSetCookie(const QString &setCookie);

    // OVRequestDelegate
    void requestWillStart(OVBaseRequest &request) override;
    void requestDidFinish(OVBaseRequest &request) override;
    void requestFailed(OVBaseRequest &request, const kit::Error &error) override;
    void requestCanceled(OVBaseRequest &request) override;
    void requestProgress(OVBaseRequest &request, double fraction) override;

protected:
    // The text of the last answer's header field `name` (any case); null without one.
    QString responseHeaderText(const QString &name) const;
    // An answer's failure text: its own, or "未知错误" when it is empty.
    static QString failureText(const QVariant &text);
    // No body at all, or a JSON null.
    static bool isNoBody(const QVariant &body);
    // A business envelope whose "status" is "0" (a text, or a number read as its text).
    static bool isAcceptedEnvelope(const QVariant &body);
    // The expired-sign-in error of an accepted envelope (result.data.status 2001); unset otherwise.
    static kit::Error ppuExpired(const QVariant &body);

private:
    kit::Error updateAppVersion() const;
    kit::Error singleDeviceLogin(const QVariant &body);

    std::shared_ptr<OVBaseRequest> request_;
    QVariant data_;
    qint64 networkTag_ = 0;
    QVariant loginFlag_;
    QVariant responseUserToken_;
    std::weak_ptr<OVDataSourceDelegate> delegate_;
};
