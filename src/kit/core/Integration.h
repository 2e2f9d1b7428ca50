#pragma once

#include "kit/core/Service.h"

#include <QString>

namespace kit {

// Texts kit itself may show to people: transport error descriptions, the titles of the
// pull-down and load-more controls, the button of a dialog given none, the action of a desktop
// notification, the question before a window closes on unsent input.
enum class Phrase {
    // Descriptions of the network errors (kit/net/NetError.h), one per code.
    NetworkCancelled,
    NetworkBadUrl,
    NetworkTimedOut,
    NetworkUnsupportedUrl,
    NetworkCannotFindHost,
    NetworkCannotConnect,
    NetworkConnectionLost,
    NetworkNotConnected,
    NetworkBadServerResponse,
    NetworkUnacceptableContentType,
    NetworkCannotParseResponse,
    NetworkInsecureConnection,
    NetworkResponseTooLarge,
    NetworkFileNotReadable,
    NetworkSecureConnectionFailed,
    NetworkOtherFailure,
    // Extra certificate authorities that the transport could not use.
    CertificateFileUnreadable,
    CertificateFileInvalid,
    // Titles of the pull-down (refresh) and load-more controls.
    RefreshIdle,
    RefreshPulling,
    RefreshRefreshing,
    LoadMoreIdle,
    LoadMoreLoading,
    LoadMoreNoMoreData,
    // The button of an alert or popup dialog that was given none.
    DialogDefaultButton,
    // The action that opens the app from one of its desktop notifications.
    NotificationOpen,
    // The photo library (kit/media): the one question for access to the pictures folder, and the
    // title of the album of all photos.
    PhotoAccessTitle,
    PhotoAccessMessage,
    PhotoAccessDeny,
    PhotoAccessAllow,
    PhotoAllPhotosAlbum,
    // The share sheet of a picture and the movie player (kit/media).
    ShareCopy,
    ShareSaveCopy,
    ShareOpen,
    ShareCancel,
    MoviePlayerDone,
    // The question before a window closes on input that was not sent (kit::Window): its title,
    // its message, and the buttons that close it all the same and that go back to the input.
    UnsentInputTitle,
    UnsentInputMessage,
    UnsentInputDiscard,
    UnsentInputKeepEditing,
};

// What kit needs to know of the program that uses it: its name, the folder its files live in
// and the texts kit shows to people. Every program installs one at the start of main, before
// anything reads a file or shows a text; there is no default to fall back on: shared() before
// that stops the program with a message that says so (qFatal). The neutral answers of this
// base class serve programs without texts of their own (kit's tests) that install it
// explicitly.
//
//   class NotesIntegration final : public kit::Integration {
//       QString applicationName() const override { return "Notes"; }
//       QString dataFolderName() const override { return "notes"; }
//       QString phrase(kit::Phrase p) const override
//       {
//           return p == kit::Phrase::DialogDefaultButton ? "Got it" : Integration::phrase(p);
//       }
//   };
//   kit::Integration::replace(std::make_shared<NotesIntegration>());
//
//   label->setText(kit::phrase(kit::Phrase::LoadMoreNoMoreData));
//
// Implementations answer from any thread and always with the same values.
class Integration : public Service<Integration> {
public:
    virtual ~Integration() = default;

    // The program's name as people read it. It also prefixes the environment variables that
    // kit reads (NAME_HOME, NAME_RESOURCES, in upper case).
    virtual QString applicationName() const;
    // The folder under the per-user data location that holds the program's files; it also
    // names what kit keeps for this program alone (the secret store's probe entry, the key of
    // the device identifier).
    virtual QString dataFolderName() const;
    // The text shown for `phrase`; the default is a neutral English one.
    virtual QString phrase(Phrase phrase) const;

    // The environment variable NAME_<suffix> for this program's name ("APP_HOME" by default).
    QString environmentVariable(const QString &suffix) const;
};

template <>
std::shared_ptr<Integration> Service<Integration>::makeDefault();

// The installed integration's text for `p`.
inline QString phrase(Phrase p) { return Integration::shared()->phrase(p); }

} // namespace kit
