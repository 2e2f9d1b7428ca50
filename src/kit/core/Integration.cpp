/*
 * Holds the base Integration answers: the fixed name "App", the folder "app", neutral English
 * phrases, and the environment-variable naming built on applicationName.
 * Service<Integration>::makeDefault never yields an object because it stops the program, so
 * shared() works only after a program has installed its own integration with replace().
 * environmentVariable calls the virtual applicationName, so a subclass that renames the program
 * renames its variables too.
 */
#include "kit/core/Integration.h"

#include <QtGlobal>

namespace kit {

// qFatal does not return, so no return statement follows.
template <>
std::shared_ptr<Integration> Service<Integration>::makeDefault()
{
    // A program that never installed its integration would show kit's neutral texts and keep
    // its files in the neutral folder, quietly. Stop it here instead, where the cause is known.
    qFatal("kit::Integration::shared() was asked before the program installed its integration "
           "(kit::Integration::replace() at the start of main)");
}

// The neutral name, which also makes APP the default environment prefix.
QString Integration::applicationName() const { return QStringLiteral("App"); }

QString Integration::dataFolderName() const { return QStringLiteral("app"); }

// Each Phrase value has its own case, and a subclass that overrides phrase can fall back here for
// the ones it leaves alone.
QString Integration::phrase(Phrase p) const
{
    switch (p) {
    case Phrase::NetworkCancelled: return QStringLiteral("Cancelled");
    case Phrase::NetworkBadUrl: return QStringLiteral("Invalid address");
    case Phrase::NetworkTimedOut: return QStringLiteral("The request timed out.");
    case Phrase::NetworkUnsupportedUrl: return QStringLiteral("Unsupported address");
    case Phrase::NetworkCannotFindHost: return QStringLiteral("The server could not be found.");
    case Phrase::NetworkCannotConnect: return QStringLiteral("Could not connect to the server.");
    case Phrase::NetworkConnectionLost: return QStringLiteral("The network connection was lost.");
    case Phrase::NetworkNotConnected: return QStringLiteral("Not connected to a network.");
    case Phrase::NetworkBadServerResponse: return QStringLiteral("The server answered with an error.");
    case Phrase::NetworkUnacceptableContentType: return QStringLiteral("The server sent content that cannot be used.");
    case Phrase::NetworkCannotParseResponse: return QStringLiteral("The server's answer could not be read.");
    case Phrase::NetworkInsecureConnection:
        return QStringLiteral("Sign-in details are not sent over an unencrypted connection; the request was cancelled.");
    case Phrase::NetworkResponseTooLarge: return QStringLiteral("The server's answer is too large.");
    case Phrase::NetworkFileNotReadable: return QStringLiteral("The file to upload could not be read.");
    case Phrase::NetworkSecureConnectionFailed:
        return QStringLiteral("No secure connection: the server's certificate is not valid.");
    case Phrase::NetworkOtherFailure: return QStringLiteral("The network request failed.");
    case Phrase::CertificateFileUnreadable: return QStringLiteral("The certificate file could not be read.");
    case Phrase::CertificateFileInvalid: return QStringLiteral("The certificate file is not valid.");
    case Phrase::RefreshIdle: return QStringLiteral("Pull to refresh");
    case Phrase::RefreshPulling: return QStringLiteral("Release to refresh");
    case Phrase::RefreshRefreshing: return QStringLiteral("Refreshing…");
    case Phrase::LoadMoreIdle: return QStringLiteral("Pull up to load more");
    case Phrase::LoadMoreLoading: return QStringLiteral("Loading…");
    case Phrase::LoadMoreNoMoreData: return QStringLiteral("No more");
    case Phrase::DialogDefaultButton: return QStringLiteral("OK");
    case Phrase::NotificationOpen: return QStringLiteral("Open");
    case Phrase::PhotoAccessTitle: return QStringLiteral("Allow access to your photos?");
    case Phrase::PhotoAccessMessage: return QStringLiteral("The app will read the pictures and videos in your pictures folder.");
    case Phrase::PhotoAccessDeny: return QStringLiteral("Don't Allow");
    case Phrase::PhotoAccessAllow: return QStringLiteral("OK");
    case Phrase::PhotoAllPhotosAlbum: return QStringLiteral("All Photos");
    case Phrase::ShareCopy: return QStringLiteral("Copy");
    case Phrase::ShareSaveCopy: return QStringLiteral("Save a Copy…");
    case Phrase::ShareOpen: return QStringLiteral("Open");
    case Phrase::ShareCancel: return QStringLiteral("Cancel");
    case Phrase::MoviePlayerDone: return QStringLiteral("Done");
    case Phrase::UnsentInputTitle: return QStringLiteral("Discard your changes?");
    case Phrase::UnsentInputMessage: return QStringLiteral("What you entered has not been sent and will be lost when the window closes.");
    case Phrase::UnsentInputDiscard: return QStringLiteral("Discard");
    case Phrase::UnsentInputKeepEditing: return QStringLiteral("Keep Editing");
    }
    // Reached only for a value outside the enum, such as one cast from an integer, which gets an
    // empty text.
    return {};
}

// Builds NAME_suffix from the program's name. The name is upper-cased first, then every character
// that is not an ASCII letter or digit becomes an underscore. With applicationName "My App" and
// suffix "HOME", "MY APP" turns into "MY_APP", giving "MY_APP_HOME"; the default name gives
// "APP_HOME".
QString Integration::environmentVariable(const QString &suffix) const
{
    QString name = applicationName().toUpper();
    // The ASCII test comes after toUpper, so "Café" becomes "CAFÉ" and then "CAF_". The suffix
    // itself is appended unchanged.
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) c = u'_';
    return name + u'_' + suffix;
}

} // namespace kit
