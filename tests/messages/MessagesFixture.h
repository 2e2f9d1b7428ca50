/*
 * Sets up the shared fixture for message-page tests. The constructor registers the message pages
 * and routes every detail page and the page named ZQBidH5ViewController to OpenedPage recorders,
 * which keep the name and the context map they were built with. It then signs in user 10001. Tests
 * store messages through the manager's history, push pages with open or openByName, and inspect
 * what got pushed through top(). The destructor drains pending events before it clears the page
 * factory. NotificationLog subscribes to four count-change notifications for its own lifetime and
 * appends the name of each one posted.
 */
#pragma once

#include "ui/PageFixture.h"
#include "ui/RecordingShellRouting.h"

#include "messages/MessagesRegistration.h"

#include "ui/cells/ZQBaseCell.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageModel.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/table/TableView.h"
#include "support/ProcessEvents.h"

#include <QMouseEvent>

#include <vector>

namespace messagestest {

// A page opened by class name or as a detail page: its name and context.
class OpenedPage : public ZQBaseViewController {
    Q_OBJECT
public:
    // The title is set to the name, so a pushed recorder shows on screen which registration built
    // it.
    OpenedPage(const QString &name, const QVariantMap &context) : name(name), context(context) { setTitle(name); }
    const QString name;
    const QVariantMap context;
};

// The message pages registered on a phone-sized window, a signed-in merchant, detail pages and
// the web notice page as recording pages, and the root's operations recorded.
class MessagesTest : public uitest::PageTest {
protected:
    MessagesTest()
    {
        registerMessages();
        // Copies the context's dictionary, or starts from an empty map when the context is null,
        // and adds detailType. A test can then read which detail type a message row asked for.
        PageFactory::setDetailFactory([](qint64 type, const std::shared_ptr<ZQContext> &context) {
            QVariantMap values = context ? context->contextDic() : QVariantMap();
            values.insert(QStringLiteral("detailType"), type);
            return kit::make<OpenedPage>(QStringLiteral("detail"), values);
        });
        // Opening the web notice page by class name yields a recorder named after that class,
        // carrying the context's dictionary.
        PageFactory::add(QStringLiteral("ZQBidH5ViewController"), [](const std::shared_ptr<ZQContext> &context) {
            return kit::make<OpenedPage>(QStringLiteral("ZQBidH5ViewController"), context ? context->contextDic() : QVariantMap());
        });
        signIn(QStringLiteral("10001"));
    }
    ~MessagesTest() override
    {
        kit::test::drainEvents();
        PageFactory::clear();
    }

    // Stores a message of `kind` as a push would.
    void store(qint64 kind, const QVariantMap &content)
    {
        auto message = kit::make<ZQMessageModel>();
        message->setMessageType(kind);
        message->setContentDic(content);
        manager->messageHistory()->addNewMessageWithModel(message);
    }
    // Pushes `page` over a plain first page.
    template <class Page>
    std::shared_ptr<Page> open(std::shared_ptr<Page> page)
    {
        // The first open shows a plain base page as the root, so the pushed page can be popped
        // back to it.
        if (!nav) show(kit::make<ZQBaseViewController>());
        nav->pushPage(page, false);
        // Draining events and then forcing layout gives the page's view its final geometry before
        // the test reads it.
        kit::test::drainEvents();
        kit::layoutIfNeeded(page->view());
        return page;
    }
    template <class Page>
    std::shared_ptr<Page> openByName(const QString &name)
    {
        // The factory result is cast to Page, so Page must be the class actually registered under
        // the name.
        return open(std::dynamic_pointer_cast<Page>(PageFactory::create(name)));
    }
    kit::Page *top() const { return nav ? nav->topPage() : nullptr; }

    static QList<ZQBaseCell *> cells(kit::TableView *table)
    {
        QList<ZQBaseCell *> out;
        // Layout comes first so the table has created its visible rows. Only rows whose cell is a
        // ZQBaseCell are returned, in visible order, and off-screen rows are absent.
        kit::layoutIfNeeded(table);
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
            if (auto *cell = qobject_cast<ZQBaseCell *>(table->cellForRow(row))) out.append(cell);
        return out;
    }
    static void click(QWidget *control)
    {
        // The events go straight to the control at its centre without hit-testing. For example, a
        // 100x40 button is pressed at (50, 20).
        const QPointF at(control->width() / 2.0, control->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &press);
        QCoreApplication::sendEvent(control, &release);
    }

    // This shell replaces the ShellRouting service for the fixture's lifetime, so root operations
    // are captured in it.
    std::shared_ptr<uitest::RecordingShellRouting> shell = std::make_shared<uitest::RecordingShellRouting>();
    kit::test::ScopedService<ShellRouting> scopedShellRouting{shell};
};

// Records the names of the notifications posted while it lives.
struct NotificationLog {
    NotificationLog()
    {
        // Keeping each observation in the vector keeps its subscription alive exactly as long as
        // the log. Each observer appends into this object's names list.
        for (const char *name : {"userNewDetainMessageCountChanged", "userNewCountDownMessageCountChanged",
                                 "userNewSystemMessageCountChanged", "userMessageClearNotification"})
            observations.push_back(kit::NotificationCenter::defaultCenter().observe(
                QLatin1String(name), [this](const kit::Notification &n) { names << n.name; }));
    }
    QStringList names;
    std::vector<kit::Observation> observations;
};

} // namespace messagestest
