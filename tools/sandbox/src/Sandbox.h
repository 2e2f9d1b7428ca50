#pragma once

#include "AccountServer.h"
#include "BusinessApi.h"
#include "Faults.h"
#include "Http.h"
#include "Options.h"
#include "SettingPage.h"
#include "State.h"

#include "kit/core/Dispatch.h"

#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class QTimer;

namespace sandbox {

class PushGateway;

// The whole sandbox: its servers, its state and its control endpoint. The lasting part of the
// state (State::toJson) is kept in <data folder>/state.json, written atomically (mode 0600)
// soon after every call that may change it and when the sandbox ends, and read back at start,
// so that a merchant stays signed in and keeps the balance and orders across runs, as with the
// real servers. A file saved with another --seed or --merchants, or unreadable, is set aside
// as state.json.old and the state starts seeded.
//
//   sandbox::Sandbox box(options);
//   if (!box.start(&error)) …;
//   puts(box.info());   // the JSON line
class Sandbox : public QObject {
    Q_OBJECT
public:
    explicit Sandbox(Options options, QObject *parent = nullptr);
    ~Sandbox() override;

    // Prepares keys and certificates, then listens on every port. False with *error on failure.
    bool start(QString *error);
    // The addresses, ports and files a client needs (the JSON line).
    QJsonObject info() const;

private:
    bool prepareKeys(QString *error);
    HttpOutcome serve(const HttpRequest &request, const std::function<HttpOutcome(const HttpRequest &)> &normal);
    HttpOutcome staticPage(const HttpRequest &request);
    HttpOutcome control(const HttpRequest &request);
    // The control calls of bids, grabs and notifications (GrabControl.cpp); nothing for others.
    std::optional<HttpOutcome> controlGrab(const HttpRequest &request, const QJsonObject &body);
    // The control calls of orders (OrderControl.cpp); nothing for others.
    std::optional<HttpOutcome> controlOrders(const HttpRequest &request, const QJsonObject &body);
    // The control calls of orders and returns (ReturnCalls.cpp); nothing for others.
    std::optional<HttpOutcome> controlReturns(const HttpRequest &request, const QJsonObject &body);
    // The control calls that change a merchant's account or orders (MerchantControl.cpp); nothing for others.
    std::optional<HttpOutcome> controlMerchants(const HttpRequest &request, const QJsonObject &body);
    void sendDemoNotification();
    void loadState();
    // Saves the state on the next turn of the event loop (once for a burst of calls).
    void scheduleSave();
    void saveState(bool offThread = true);

    Options options_;
    State state_;
    FaultTable faults_;
    BusinessApi api_;
    SettingPage settingPage_{state_};
    std::unique_ptr<AccountServer> account_;
    QSslConfiguration tls_;
    QString caPath_;
    QString passwordCertificatePath_;
    HttpEndpoint *apiServer_ = nullptr;
    HttpEndpoint *accountServer_ = nullptr;
    HttpEndpoint *staticServer_ = nullptr;
    HttpEndpoint *controlServer_ = nullptr;
    PushGateway *push_ = nullptr;
    QTimer *demoTimer_ = nullptr;
    int demoCount_ = 0;
    int noticeCount_ = 0;
    quint16 pushPort_ = 0;
    QString statePath_;
    // Writes the state file off the request thread: a save after every change costs the
    // thread that answers only the snapshot of the state, not its text and the disk.
    std::unique_ptr<kit::Worker> saver_;
    bool savePending_ = false;
};

// Where the static pages live on their server.
inline constexpr const char *kStaticPagePath = "/ds/pelmora/app_pelmora/html/";

} // namespace sandbox
