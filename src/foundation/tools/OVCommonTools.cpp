/*
 * Gathers process-wide static helpers: string and file checks, JSON and date conversion,
 * device-model lookup, hashing, speech, notification permission and status-bar control. Most
 * methods forward to kit services. The local helpers deviceTable(), hexDigit() and
 * isEmojiSequence() back the device-name lookup, the hex parsing and the emoji check. Beyond the
 * constant date format, the only state kept here is the device table, built once on first use.
 */
#include "foundation/tools/OVCommonTools.h"

#include "foundation/account/ClientSettings.h"

#include "kit/core/Bundle.h"
#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/Values.h"
#include "kit/security/Crypto.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/system/DeviceInfo.h"
#include "kit/system/NotificationSettings.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/views/Image.h"
#include "kit/ui/windows/Screen.h"
#include "kit/ui/windows/StatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextBoundaryFinder>

#include <limits>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

const QHash<QString, QString> &deviceTable()
{
    // Built once by a static local initializer. Several machine identifiers can map to one display
    // name.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char *> machines, const char *name) {
            for (const char *m : machines) t.insert(QString::fromLatin1(m), QString::fromLatin1(name));
        };
        add({"iPhone1,1"}, "iPhone 2G");
        add({"iPhone1,2"}, "iPhone 3G");
        add({"iPhone2,1"}, "iPhone 3GS");
        add({"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone 4");
        add({"iPhone4,1"}, "iPhone 4S");
        add({"iPhone5,1", "iPhone5,2"}, "iPhone 5");
        add({"iPhone5,3", "iPhone5,4"}, "iPhone 5c");
        add({"iPhone6,1", "iPhone6,2"}, "iPhone 5s");
        add({"iPhone7,1"}, "iPhone 6 Plus");
        add({"iPhone7,2"}, "iPhone 6");
        add({"iPod1,1"}, "iPod Touch 1G");
        add({"iPod2,1"}, "iPod Touch 2G");
        add({"iPod3,1"}, "iPod Touch 3G");
        add({"iPod4,1"}, "iPod Touch 4G");
        add({"iPod5,1"}, "iPod Touch 5G");
        add({"iPad1,1"}, "iPad 1G");
        add({"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2");
        add({"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini 1G");
        add({"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3");
        add({"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4");
        add({"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air");
        add({"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2G");
        add({"i386", "x86_64"}, "iPhone Simulator");
        return t;
    }();
    return table;
}

// Returns -1 for any non-hex character, which ends the digit loop in hexNumberOfString().
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Takes one grapheme cluster. A surrogate pair is decoded to its code point; for example, D83D
// DE00 gives 0x3D*0x400 + 0x200 + 0x10000 = 0x1F600, which falls in the accepted range.
bool isEmojiSequence(QStringView seq)
{
    const char16_t h = seq[0].unicode();
    const bool highSurrogate = h >= 0xD800 && h <= 0xDBFF;
    if (highSurrogate) {
        // A high surrogate with no low one after it is not counted.
        if (seq.size() < 2) return false;
        const char16_t l = seq[1].unicode();
        const int cp = ((h - 0xD800) * 0x400) + (l - 0xDC00) + 0x10000;
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    if (seq.size() == 1) {
        if ((h >= 0x2100 && h <= 0x27FF) || (h >= 0x2B05 && h <= 0x2B07) || (h >= 0x2934 && h <= 0x2935)
            || (h >= 0x3297 && h <= 0x3299))
            return true;
        switch (h) {
        case 0x00A9: case 0x00AE: case 0x303D: case 0x3030: case 0x2B55: case 0x2B1C: case 0x2B1B: case 0x2B50:
            return true;
        default:
            return false;
        }
    }
    // A longer cluster that does not begin with a surrogate counts only when its second code unit
    // is 0x20E3.
    return seq[1].unicode() == 0x20E3;
}

} // namespace

bool OVCommonTools::isEmptyString(const QString &text) { return kit::isEmptyString(text); }

// An invalid value removes the key instead of storing an empty entry.
void OVCommonTools::replaceDictionaryValue(QVariantMap &dic, const QVariant &value, const QString &key)
{
    dic.remove(key);
    if (value.isValid()) dic.insert(key, value);
}

QString OVCommonTools::deviceModelForMachineName(const QString &machine)
{
    // An unknown machine name is returned unchanged.
    return deviceTable().value(machine, machine);
}

QString OVCommonTools::getCurrentDeviceModel()
{
    return deviceModelForMachineName(kit::DeviceInfo::shared()->machineName());
}

bool OVCommonTools::fileIfExist(const QString &path)
{
    if (isEmptyString(path)) return false;
    // exists() follows links and so reports false for a dangling link, which isSymLink() still
    // catches.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

bool OVCommonTools::removePathAt(const QString &path)
{
    // A path with nothing at it counts as removed.
    if (!fileIfExist(path)) return true;
    const QFileInfo info(path);
    // A link to a folder is removed as a link, leaving the target's contents in place.
    if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool OVCommonTools::createDirectoryIfNecessaryAtPath(const QString &path)
{
    // A null or empty path returns false. This is how the per-user paths of a signed-out session
    // are skipped.
    if (path.isEmpty()) return false;
    if (fileIfExist(path)) return true;
    return kit::Paths::makePrivateDir(path);
}

void OVCommonTools::postNotificationName(const QString &name, const void *sender, std::any object,
                                         const QVariantMap &userInfo)
{
    kit::NotificationCenter::defaultCenter().post(name, sender, std::move(object), userInfo);
}

kit::Observation OVCommonTools::addNotificationObsever(kit::NotificationCenter::Handler action, const QString &name,
                                                       const void *object)
{
    return kit::NotificationCenter::defaultCenter().observe(name, std::move(action), object);
}

QString OVCommonTools::md5forText(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The UTF-8 bytes are cut at the first NUL, so "ab\0cd" hashes as "ab".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return kit::crypto::md5Hex(bytes);
}

void OVCommonTools::speech(const QString &text, kit::SpeechListener *delegate)
{
    const auto engine = kit::SpeechEngine::shared();
    // The engine is initialized once with the configured app id. Engine kind, volume, voice and
    // recording path are set again on every call.
    if (!engine->isInitialized()) engine->initialize(QStringLiteral("appid=") + ClientSettings::shared()->speechAppId);
    engine->setSetting(kit::SpeechSetting::EngineKind, QStringLiteral("cloud"));
    engine->setSetting(kit::SpeechSetting::Volume, QStringLiteral("50"));
    engine->setSetting(kit::SpeechSetting::Voice, QStringLiteral("xiaoyan"));
    engine->setSetting(kit::SpeechSetting::RecordingPath, QString());
    engine->speak(text, delegate);
}

void OVCommonTools::stopSpeech()
{
    kit::SpeechEngine::shared()->stop();
}

QString OVCommonTools::appBundleVersion() { return kit::Bundle::shortVersion(); }

QString OVCommonTools::appBundleBuildVersion() { return kit::Bundle::buildNumber(); }

QString OVCommonTools::randomString()
{
    // The current time in milliseconds, as decimal text. Calls within the same millisecond return
    // the same text.
    return QString::number(kit::Clock::shared()->now().toMSecsSinceEpoch());
}

std::optional<qint64> OVCommonTools::hexNumberOfString(const QString &text)
{
    // Null gives nullopt. Empty text, or text with no hex digits after the prefix, gives 0.
    if (text.isNull()) return std::nullopt;
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace()) ++i;
    // Leading whitespace and an optional "0x" or "0X" are skipped. Parsing stops at the first
    // non-hex character, so "0x1F z" gives 31.
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (int d; i < n && (d = hexDigit(text[i])) >= 0; ++i) {
        // Another digit would shift bits out of the top, so the value saturates at all ones, which
        // reads as -1 once cast to qint64.
        if (value > (std::numeric_limits<quint64>::max() >> 4)) overflow = true;
        else value = (value << 4) | quint64(d);
    }
    if (overflow) value = std::numeric_limits<quint64>::max();
    return qint64(value);
}

bool OVCommonTools::containEmoji(const QString &text)
{
    // Splits the text into grapheme clusters and tests each one, so a code point and its modifiers
    // are judged together.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start && isEmojiSequence(QStringView(text).mid(start, end - start))) return true;
        start = end;
    }
    return false;
}

bool OVCommonTools::openNotification()
{
    const int all = kit::NotificationSettings::AllKinds;
    // True only when every kind in AllKinds is allowed.
    return (kit::NotificationSettings::shared()->allowedKinds() & all) == all;
}

void OVCommonTools::openNotificationSettings()
{
    // Falls back to an alert when the system settings page cannot be opened.
    if (kit::NotificationSettings::shared()->openSettings()) return;
    kit::DialogPresenter::shared()->showAlert(QStringLiteral("提示"),
                                              QStringLiteral("您可到系统设置-通知-Belvix中，开启所有消息通知。"),
                                              QStringLiteral("确定"), {});
}

QByteArray OVCommonTools::nsDataFromDic(const QVariant &object)
{
    // An invalid value gives a null array, which jsonStringFromDic() turns into a null string.
    if (!object.isValid()) return QByteArray();
    return kit::json::write(object, /*pretty=*/true);
}

QVariant OVCommonTools::dicFromNSData(const QByteArray &data)
{
    if (data.isNull()) return QVariant();
    kit::Error error;
    QVariant value = kit::json::parse(data, &error);
    // A parse failure is logged, and the invalid value is returned to the caller.
    if (!value.isValid()) kit::debugLine(QStringLiteral("json: %1").arg(error.localizedDescription));
    return value;
}

QString OVCommonTools::jsonStringFromDic(const QVariant &object)
{
    const QByteArray data = nsDataFromDic(object);
    if (data.isNull()) return QString();
    return QString::fromUtf8(data);
}

QVariant OVCommonTools::dicFromJsonString(const QString &text)
{
    if (isEmptyString(text)) return QVariant();
    return dicFromNSData(text.toUtf8());
}

QString OVCommonTools::stringFromNSDate(const QDateTime &date)
{
    if (!date.isValid()) return QString();
    // Written in local time as "yyyy-MM-dd HH:mm:ss". dateFromString() reads the same format back.
    return date.toLocalTime().toString(kDateFormat);
}

QString OVCommonTools::stringTimeStampFromNSDate(const QDateTime &date)
{
    return QString::number(date.toMSecsSinceEpoch());
}

QDateTime OVCommonTools::dateFromString(const QString &text)
{
    if (isEmptyString(text)) return QDateTime();
    // The text is read as local time and returned in UTC, so it round-trips with
    // stringFromNSDate().
    QDateTime date = QDateTime::fromString(text, kDateFormat);
    if (!date.isValid()) return QDateTime();
    return date.toUTC();
}

kit::Image OVCommonTools::imageNamed(const QString &name) { return kit::Image::named(name); }

QString OVCommonTools::deviceImageNameForModel(const QString &name, const QString &model)
{
    // Example: "splash" on an iPhone 4 becomes "splash_960", and on an iPhone 6 "splash_1334".
    // Other models keep the bare name.
    if (model == QLatin1String("iPhone 4") || model == QLatin1String("iPhone 4S"))
        return QStringLiteral("%1_%2").arg(name, QStringLiteral("960"));
    if (model == QLatin1String("iPhone 6")) return QStringLiteral("%1_%2").arg(name, QStringLiteral("1334"));
    return name;
}

kit::Image OVCommonTools::imageNamedDependentDeviceImage(const QString &name)
{
    return imageNamed(dependentDeviceImageName(name));
}

QString OVCommonTools::dependentDeviceImageName(const QString &name)
{
    return deviceImageNameForModel(name, getCurrentDeviceModel());
}

void OVCommonTools::setStatusBarHidden(bool hidden) { kit::Screen::setStatusBarHidden(hidden); }

void OVCommonTools::setStatusBarStyle(int style)
{
    auto &bar = kit::StatusBar::shared();
    switch (style) {
    case 0:
    case 1:
        // Styles 0 and 1 give a transparent backing with light or dark content.
        bar.setBackingColor(Qt::transparent);
        bar.setStyle(style == 0 ? kit::StatusBarStyle::LightContent : kit::StatusBarStyle::DarkContent);
        break;
    case 2:
    case 3:
        // The strip is drawn by every window above its page, so it is always in front.
        bar.setStyle(style == 2 ? kit::StatusBarStyle::LightContent : kit::StatusBarStyle::DarkContent);
        // Styles 2 and 3 give an opaque black or white backing. Any other value leaves the bar
        // unchanged.
        bar.setBackingColor(style == 2 ? QColor(Qt::black) : QColor(Qt::white));
        break;
    default:
        break;
    }
}

kit::Window *OVCommonTools::visibleWindow() { return kit::Screen::visibleWindow(); }

