#pragma once

#include "Http.h"
#include "State.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace sandbox {

// The business server's custom order-receiving page, "/api/business/setting?userId=ID": a
// small HTML form of the merchant's conditions (kinds of orders, hours, daily limit) that
// saves with a POST to the same address. Only the merchant's own session opens it: the "ppu"
// cookie must be a live sign-in of exactly the user id of the address; anything else is
// refused with 403 and nothing is read or saved. The page closes itself with a link to
// "pm://back".
class SettingPage {
public:
    static constexpr const char *kPath = "/api/business/setting";

    explicit SettingPage(State &state) : state_(state) {}

    HttpOutcome handle(const HttpRequest &request);

    struct Conditions {
        QStringList kinds{QStringLiteral("decoration")};
        QString hours = QStringLiteral("all");
        int dailyLimit = 20;
    };
    Conditions conditionsOf(const QString &userId) const { return saved_.value(userId); }

private:
    HttpResponse form(const QString &userId, const Conditions &c, bool justSaved) const;

    State &state_;
    QHash<QString, Conditions> saved_;
};

} // namespace sandbox
