#pragma once

#include <QString>
#include <QUrl>

// Dialling a telephone number through the desktop: the number becomes a "tel:" address that
// goes to the desktop's handler for that scheme (UrlOpener), never to a shell or a web view.
// Only a number that looks like one is dialled: ASCII digits with "+" (first only), "-" and
// blanks between them, at least three digits and at most 32 characters; anything else (a
// letter, a "/", a ";", a scheme of its own) opens nothing.
//
//   if (!kit::TelephoneDialer::dial(customerPhone)) hud->showText("号码有误");
//
// Main thread (UrlOpener).
namespace kit {

class TelephoneDialer {
public:
    TelephoneDialer() = delete;

    static bool isDialable(const QString &number);
    // The "tel:" address of a dialable number, blanks left out; an empty address otherwise.
    static QUrl telephoneUrl(const QString &number);
    // Opens telephoneUrl(number); false when the number is not dialable or nothing took it.
    static bool dial(const QString &number);
};

} // namespace kit
