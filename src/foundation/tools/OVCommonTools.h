#pragma once

#include "kit/core/NotificationCenter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace kit {
class Image;
class SpeechListener;
class Window;
} // namespace kit

// Stateless helpers that every layer uses: texts, time stamps, dates, JSON, files,
// notifications, the device model, bundle versions, MD5 and the emoji test.
//
//   QString stamp = OVCommonTools::stringTimeStampFromNSDate(kit::Clock::shared()->now());
//   QVariant row = OVCommonTools::dicFromJsonString(text); // absent when it does not parse
//
// Every function here may be called from any thread. Null results are null QStrings,
// null QByteArrays or absent QVariants.
class OVCommonTools {
public:
    OVCommonTools() = delete;

    // True for a null text, "" and "<null>"; a blank is not empty.
    static bool isEmptyString(const QString &text);
    // Removes the key, then sets the value (an absent value leaves the key removed).
    static void replaceDictionaryValue(QVariantMap &dic, const QVariant &value, const QString &key);

    // The marketing name of this machine by the device table; unlisted names pass unchanged.
    static QString getCurrentDeviceModel();
    static QString deviceModelForMachineName(const QString &machine);

    // File helpers: failures are reported only as false.
    static bool removePathAt(const QString &path);        // true when nothing is left there
    static bool fileIfExist(const QString &path);         // false for an empty path
    // True when something exists at the path (no test that it is a folder); else creates the
    // folder and any missing parents, private to this user (mode 0700).
    static bool createDirectoryIfNecessaryAtPath(const QString &path);

    // Notifications on the default centre (kit::NotificationCenter).
    static void postNotificationName(const QString &name, const void *sender = nullptr, std::any object = {},
                                     const QVariantMap &userInfo = {});
    [[nodiscard]] static kit::Observation addNotificationObsever(kit::NotificationCenter::Handler action,
                                                                 const QString &name, const void *object = nullptr);

    // MD5 of the text's UTF-8 bytes up to the first zero byte, 32 lowercase hex digits.
    static QString md5forText(const QString &text);

    // The spoken announcement, main thread only. Speaks `text` as it is with the shared speech
    // engine (kit::SpeechEngine), set up once with "appid=" and ClientSettings' speech
    // application id, then told engine kind "cloud", volume "50", voice "xiaoyan" and no
    // recording, in this order; `delegate` (held weakly) hears when speaking begins and ends.
    static void speech(const QString &text, kit::SpeechListener *delegate);
    // Stops what the shared engine is speaking; its listener hears that it completed.
    static void stopSpeech();

    static QString appBundleVersion();      // the short version ("1.0.0")
    static QString appBundleBuildVersion(); // the build number
    // Milliseconds since 1970 of the shared clock's now, truncated, as decimal text.
    static QString randomString();

    // Hexadecimal scan with an optional "0x"; 0 when nothing scans; nullopt for a null text.
    static std::optional<qint64> hexNumberOfString(const QString &text);
    // Whether the text holds an emoji by the fixed code ranges the app refuses.
    static bool containEmoji(const QString &text);

    // JSON: pretty-printed text; parse errors go to the console and give null.
    static QByteArray nsDataFromDic(const QVariant &object);
    static QVariant dicFromNSData(const QByteArray &data);
    static QString jsonStringFromDic(const QVariant &object);
    static QVariant dicFromJsonString(const QString &text);

    // "yyyy-MM-dd HH:mm:ss" in the device's time zone; null for an invalid date.
    static QString stringFromNSDate(const QDateTime &date);
    // Milliseconds since 1970 as decimal text (the client time of requests and events).
    static QString stringTimeStampFromNSDate(const QDateTime &date);
    // Parses "yyyy-MM-dd HH:mm:ss" in the device's time zone; invalid for empty or bad text.
    static QDateTime dateFromString(const QString &text);

    // --- Screen and notification helpers: main thread only. ---

    // The bundle image of that name (cached by kit).
    static kit::Image imageNamed(const QString &name);
    // Full-screen backgrounds drawn per device height: "NAME_960" on the 3.5-inch models,
    // "NAME_1334" on the 4.7-inch one, NAME elsewhere.
    static kit::Image imageNamedDependentDeviceImage(const QString &name);
    // The name imageNamedDependentDeviceImage() loads on this device.
    static QString dependentDeviceImageName(const QString &name);
    static QString deviceImageNameForModel(const QString &name, const QString &model);
    static void setStatusBarHidden(bool hidden);
    // 0 light marks, 1 dark marks, both without a backing strip; 2 light marks on a black strip,
    // 3 dark marks on a white strip; other values do nothing.
    static void setStatusBarStyle(int style);
    // The shown window of the highest level that is more than 400 points high, or null.
    static kit::Window *visibleWindow();

    // True when the app may give alerts, badges and sounds, all three
    // (kit::NotificationSettings).
    static bool openNotification();
    // Opens the desktop's notification settings where the desktop offers a way; otherwise
    // tells the merchant in a short alert where to find them.
    static void openNotificationSettings();
};
