#pragma once

#include "ui/PageFixture.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"

#include "foundation/network/ServerSettings.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/TextField.h"
#include "kit/ui/UiTestSupport.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"
#include "support/ScopedService.h"

#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>

namespace screentest {

// Records what the screens ask of the shell.
class RecordingShell : public ShellRouting {
public:
    void launchRoot() override { calls << "launchRoot"; }
    void makeRootVisible() override { calls << "makeRootVisible"; }
    void launchPhoneValidate() override { calls << "launchPhoneValidate"; }
    void makePhoneValidateVisible() override { calls << "makePhoneValidateVisible"; }
    void reLogin() override { calls << "reLogin"; }
    QStringList calls;
};

// A page test whose shell calls are recorded.
class ScreenTest : public uitest::PageTest {
protected:
    ~ScreenTest() override { PageFactory::clear(); }

    // Types into a field as a person would (the field's editor gets the keys).
    static void type(kit::TextField *field, const QString &text)
    {
        QLineEdit *editor = field->lineEdit();
        editor->setFocus();
        editor->selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
    }
    static void tap(QWidget *widget) { kit::test::tapCenter(widget); }
    // A key pressed while `field` edits (Return, Enter, Tab …).
    static void press(kit::TextField *field, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(field->lineEdit(), &event);
    }
    // Tab from `field`: where the focus goes next.
    static void tabFrom(kit::TextField *field)
    {
        field->becomeFirstResponder();
        press(field, Qt::Key_Tab);
    }
    // The names of the `steps` widgets that Tab walks from `field` (a field by its own name, a
    // widget without a name by its class).
    static QStringList tabWalk(kit::TextField *field, int steps)
    {
        QStringList names;
        field->becomeFirstResponder();
        for (int i = 0; i < steps; ++i) {
            QWidget *at = QApplication::focusWidget();
            if (at && qobject_cast<kit::TextField *>(at->parentWidget())) at = at->parentWidget();
            names << (!at                          ? QStringLiteral("nothing")
                      : at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                   : at->objectName());
            kit::test::pressKey(Qt::Key_Tab);
        }
        return names;
    }
    // The texts of the overlays on `view`.
    static QStringList huds(QWidget *view)
    {
        QStringList texts;
        for (kit::Hud *hud : kit::Hud::huds(view)) texts << hud->text();
        return texts;
    }
    // The message of every dialog shown so far.
    QStringList dialogTexts() const
    {
        QStringList texts;
        for (const auto &d : dialogs->shown) texts << d.message;
        return texts;
    }

    // Installs `settings` as the servers for the rest of the test.
    void useServers(const std::shared_ptr<ServerSettings> &settings)
    {
        ServerSettings::replace(settings);
        EXPECT_EQ(ServerSettings::shared(), settings) << "refused: not https, nor http on loopback";
    }

    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    kit::test::ScopedService<ShellRouting> scopedRouting{shell};
    kit::test::ScopedService<ServerSettings> scopedServers{std::make_shared<ServerSettings>(ServerSettings::defaults())};
};

// A screen test against the sandbox servers: the server settings are the sandbox's, trusted by
// a transport of the test's own (it ends with the test, before the application does).
class SandboxScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        const auto settings =
            ServerSettings::fromSandboxInfo(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings);
        useServers(std::make_shared<ServerSettings>(*settings));
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet());
    }

    // Signs `userId` in as the two sign-ins would (a session of the sandbox), without a page.
    void openSession(const QString &userId, const QString &phone = QString())
    {
        const QJsonObject session = sandbox.openSession(userId);
        auto user = kit::make<ZQBiddingUser>();
        user->updateUserInfo(userId, QStringLiteral("userId"));
        user->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        user->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        user->updateUserInfo(phone, QStringLiteral("userPhoneNumber"));
        user->updateUserInfo(phone.isEmpty(), QStringLiteral("hasValidated"));
        manager->userHistory()->changeLoginWithUser(user);
    }

    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    kit::test::SandboxProcess sandbox;
};

} // namespace screentest
