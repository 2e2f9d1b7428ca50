#pragma once

#include <QString>
#include <QUrl>

namespace kit {

// Dials a telephone number that came from outside (a server's customer phone): only a text
// that reads as a phone number becomes a "tel:" address, which goes to the desktop's handler
// for that scheme through UrlOpener, never to a shell or a web view.
//
//   if (!kit::PhoneDialer::dial(row.value("phone").toString())) … // refused, or no handler
//
// A phone number: an optional leading "+", then 3 to 20 ASCII digits, with single blanks or
// hyphens allowed between digits ("13800138000", "+86 138-0013-8000", "010-12345678"). The
// address keeps the "+" and the hyphens and drops the blanks ("tel:+86138-0013-8000").
// Tests see the address through the recording opener (tests/support/RecordingUrlOpener.h).
// Main thread.
class PhoneDialer {
public:
    PhoneDialer() = delete;

    static bool isDialable(const QString &number);
    // The "tel:" address of a dialable number; an empty address for anything else.
    static QUrl telUrl(const QString &number);
    // Opens telUrl(number); false when the number is refused or no handler took it.
    static bool dial(const QString &number);
};

} // namespace kit
