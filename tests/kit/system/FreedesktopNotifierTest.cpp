#include "kit/system/FreedesktopNotifier.h"

#include "support/PrivateSessionBus.h"
#include "support/ProcessEvents.h"
#include "support/RecordingNotificationService.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QSet>

#include <gtest/gtest.h>

// The D-Bus client against a recording notification service on a private session bus.

namespace {

class FreedesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.start()) << qPrintable(bus.errorText());
        service = std::make_unique<kit::test::RecordingNotificationService>(bus.connect(QStringLiteral("service")));
        ASSERT_TRUE(service->start());
        notifier = std::make_unique<kit::FreedesktopNotifier>(bus.connect(QStringLiteral("app")));
        QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Notes"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Notes"));
    }
    void TearDown() override
    {
        QGuiApplication::setDesktopFileName(QString());
        QGuiApplication::setApplicationDisplayName(QString());
    }

    // Shows `note` (a click records its body) and waits until the service has it; its call.
    kit::test::RecordingNotificationService::Call show(const kit::DesktopNotification &note)
    {
        const qsizetype before = service->calls.size();
        notifier->notify(note, [this, body = note.body] { clicked << body; }, [this] { ++failures; });
        EXPECT_TRUE(kit::test::waitFor([&] { return service->calls.size() > before; }));
        return service->calls.value(before);
    }
    // Waits until what the service sent so far has reached the notifier: signals from one
    // sender arrive in order, so once a click sent last has arrived, so has everything before.
    void settle()
    {
        const auto sentinel = show({QString(), QStringLiteral("sentinel"), QString()});
        service->invoke(sentinel.id);
        ASSERT_TRUE(kit::test::waitFor([&] { return clicked.contains("sentinel"); }));
        clicked.removeAll("sentinel");
    }

    kit::test::PrivateSessionBus bus;
    std::unique_ptr<kit::test::RecordingNotificationService> service;
    std::unique_ptr<kit::FreedesktopNotifier> notifier;
    QStringList clicked;
    int failures = 0;
};

} // namespace

TEST_F(FreedesktopNotifierTest, NotifyNamesTheAppAndCarriesTheDefaultActionAndTheSoundHint)
{
    struct Case {
        kit::DesktopNotification note;
        QString summary;
        QVariantMap soundHints;
    };
    const Case cases[] = {
        {{QString(), QStringLiteral("新订单：装修 100平米"), QStringLiteral("message-new-instant")},
         QStringLiteral("Notes"),
         {{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}}},
        {{QStringLiteral("Reminder"), QStringLiteral("call back"), QString()},
         QStringLiteral("Reminder"),
         {{QStringLiteral("suppress-sound"), true}}},
    };
    for (const Case &c : cases) {
        const auto call = show(c.note);
        EXPECT_EQ(call.appName, "Notes");
        EXPECT_EQ(call.replacesId, 0u);
        EXPECT_EQ(call.appIcon, "org.example.Notes");
        EXPECT_EQ(call.summary, c.summary);
        EXPECT_EQ(call.body, c.note.body);
        ASSERT_EQ(call.actions.size(), 2);
        EXPECT_EQ(call.actions[0], "default");
        EXPECT_EQ(call.expireTimeout, 0) << "stays until clicked or taken back";
        EXPECT_EQ(call.hints.value("desktop-entry"), "org.example.Notes");
        EXPECT_EQ(call.hints.value("urgency").toInt(), 1);
        for (auto it = c.soundHints.cbegin(); it != c.soundHints.cend(); ++it)
            EXPECT_EQ(call.hints.value(it.key()), it.value()) << qPrintable(it.key());
        EXPECT_EQ(call.hints.contains("sound-name"), !c.note.soundName.isEmpty());
        EXPECT_EQ(call.hints.contains("suppress-sound"), c.note.soundName.isEmpty());
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(FreedesktopNotifierTest, TheBodyStaysPlainTextForAServiceThatReadsMarkup)
{
    const QString text = QStringLiteral("<b>装修</b> & <a href=\"http://x\">预算</a>");
    EXPECT_EQ(show({QString(), text, QString()}).body, text);

    service->capabilities << QStringLiteral("body-markup");
    auto markupNotifier = std::make_unique<kit::FreedesktopNotifier>(bus.connect(QStringLiteral("app2")));
    notifier.swap(markupNotifier);
    EXPECT_EQ(show({QString(), text, QString()}).body,
              "&lt;b&gt;装修&lt;/b&gt; &amp; &lt;a href=&quot;http://x&quot;&gt;预算&lt;/a&gt;");
}

TEST_F(FreedesktopNotifierTest, OnlyAClickOnAShownNotificationFromTheServiceActivatesIt)
{
    const auto first = show({QString(), QStringLiteral("one"), QString()});
    const auto second = show({QString(), QStringLiteral("two"), QString()});

    // Another program on the bus, not the service, claims a click; the bus has it before the
    // service's signals below.
    QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
    QDBusMessage fake = QDBusMessage::createSignal(kit::FreedesktopNotifier::kPath, kit::FreedesktopNotifier::kInterface,
                                                   QStringLiteral("ActionInvoked"));
    fake << first.id << QStringLiteral("default");
    intruder.send(fake);
    intruder.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    service->invoke(first.id, QStringLiteral("other-button"));
    service->invoke(first.id + 100); // never shown
    settle();
    EXPECT_TRUE(clicked.isEmpty()) << qPrintable(clicked.join(", "));

    service->invoke(first.id);
    service->invoke(first.id); // once only
    service->close(second.id); // dismissed: a later click on it does nothing
    service->invoke(second.id);
    settle();
    EXPECT_EQ(clicked, QStringList{"one"});
}

TEST_F(FreedesktopNotifierTest, ANotificationThatCannotBeShownReportsAFailure)
{
    service->refuseWith = QStringLiteral("too many notifications");
    notifier->notify({QString(), QStringLiteral("refused"), QString()}, [this] { clicked << "clicked"; }, [this] { ++failures; });
    ASSERT_TRUE(kit::test::waitFor([&] { return failures == 1; }));

    service.reset(); // no notification service on the bus at all
    notifier->notify({QString(), QStringLiteral("nobody"), QString()}, [this] { clicked << "clicked"; }, [this] { ++failures; });
    ASSERT_TRUE(kit::test::waitFor([&] { return failures == 2; }));

    kit::FreedesktopNotifier noBus(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                 QStringLiteral("no-bus")));
    noBus.notify({QString(), QStringLiteral("no bus"), QString()}, [this] { clicked << "clicked"; }, [this] { ++failures; });
    ASSERT_TRUE(kit::test::waitFor([&] { return failures == 3; }));
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    EXPECT_TRUE(clicked.isEmpty());
}

// What the person has seen is taken off the desktop: a clicked notification, and with
// withdrawAll() every one still shown or on its way; none of those answers a click any more.
TEST_F(FreedesktopNotifierTest, SeenNotificationsAreClosedAtTheService)
{
    const auto first = show({QString(), QStringLiteral("one"), QString()});
    const auto second = show({QString(), QStringLiteral("two"), QString()});
    const auto third = show({QString(), QStringLiteral("three"), QString()});
    service->invoke(first.id);
    ASSERT_TRUE(kit::test::waitFor([&] { return service->closedByCall == QList<uint>{first.id}; }));
    EXPECT_EQ(clicked, QStringList{"one"});

    // One more is on its way when the rest are withdrawn: it goes as soon as it has an id.
    notifier->notify({QString(), QStringLiteral("four"), QString()}, [this] { clicked << "four"; });
    notifier->withdrawAll();
    ASSERT_TRUE(kit::test::waitFor([&] { return service->closedByCall.size() == 4; }));
    const QList<uint> closed(service->closedByCall.cbegin() + 1, service->closedByCall.cend());
    EXPECT_EQ(QSet<uint>(closed.cbegin(), closed.cend()), (QSet<uint>{second.id, third.id, service->calls.last().id}));
    service->invoke(second.id);
    service->invoke(service->calls.last().id);
    settle();
    EXPECT_EQ(clicked, QStringList{"one"});
}

// withdraw() takes back only the notifications of its tag, shown or on their way; one taken
// back before it went out never shows. The others stay and answer a click.
TEST_F(FreedesktopNotifierTest, WithdrawTakesBackOnlyTheNotificationsOfItsTag)
{
    // The first notification waits for the service's capabilities: it has not gone out yet.
    notifier->notify({QString(), QStringLiteral("gone"), QString(), QStringLiteral("B0")},
                     [this] { clicked << "gone"; });
    notifier->withdraw(QStringLiteral("B0"));
    const auto b1 = show({QString(), QStringLiteral("one"), QString(), QStringLiteral("B1")});
    const auto b2 = show({QString(), QStringLiteral("two"), QString(), QStringLiteral("B2")});
    const auto b1again = show({QString(), QStringLiteral("one again"), QString(), QStringLiteral("B1")});
    const auto untagged = show({QString(), QStringLiteral("untagged"), QString(), QString()});
    notifier->notify({QString(), QStringLiteral("on its way"), QString(), QStringLiteral("B1")},
                     [this] { clicked << "on its way"; });
    notifier->withdraw(QStringLiteral("B1"));
    notifier->withdraw(QString());
    ASSERT_TRUE(kit::test::waitFor([&] { return service->closedByCall.size() == 3; }));
    const QList<uint> closed = service->closedByCall;
    EXPECT_EQ(QSet<uint>(closed.cbegin(), closed.cend()), (QSet<uint>{b1.id, b1again.id, service->calls.last().id}));
    QStringList bodies;
    for (const auto &call : std::as_const(service->calls)) bodies << call.body;
    EXPECT_FALSE(bodies.contains("gone")) << "never shown";

    service->invoke(b1.id);
    service->invoke(b2.id);
    service->invoke(untagged.id);
    settle();
    EXPECT_EQ(clicked, (QStringList{"two", "untagged"}));
}

// The notifier keeps the newest kMaxRemembered notifications in mind; one it forgets could never
// be taken back nor answer a click, so it is closed at the service as it is forgotten.
TEST_F(FreedesktopNotifierTest, ANotificationItNoLongerRemembersIsClosedFirst)
{
    const auto first = show({QString(), QStringLiteral("first"), QString(), QStringLiteral("B0")});
    for (int n = 1; n < kit::FreedesktopNotifier::kMaxRemembered; ++n)
        show({QString(), QStringLiteral("n%1").arg(n), QString(), QStringLiteral("B%1").arg(n)});
    EXPECT_TRUE(service->closedByCall.isEmpty()) << "all of them remembered";

    show({QString(), QStringLiteral("one more"), QString(), QStringLiteral("B64")});
    ASSERT_TRUE(kit::test::waitFor([&] { return !service->closedByCall.isEmpty(); }));
    EXPECT_EQ(service->closedByCall, QList<uint>{first.id});
}
