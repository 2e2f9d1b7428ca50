#pragma once

#include <QString>

// Turns the Base64 text of the password cipher into the lowercase hexadecimal the account
// server's form expects. Any thread.
class Base64ToHex {
public:
    Base64ToHex() = delete;
    // Decodes leniently (characters outside the alphabet are skipped, the first "=" ends the
    // input, an unfinished last group without "=" gives nothing) and writes two hex digits a byte.
    static QString HexStringWithBase64EncodedString(const QString &base64);
    static QString stringFromByte(quint8 byte);
};
