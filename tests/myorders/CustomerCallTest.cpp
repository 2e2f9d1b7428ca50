/*
 * Checks the phone button on order-list row cells. Tapping it opens a confirmation dialog, and
 * only a confirmed call opens a tel: URL, logs one event, counts one statistic and reports the
 * call to the sandbox's callPhone path with source 0. CustomerCall builds a cell from the
 * component registry for a stem and a row dictionary, sizes it to its fitting height at width 375
 * and shows it. callReports waits for a first report, then lists every report as orderId/source.
 * demoOrder finds a demo order in a given state.
 */
#include "myorders/MyOrdersFixture.h"

#include "ui/cells/ZQBaseCell.h"
#include "ui/table/ComponentRegistry.h"

#include "kit/core/Values.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"

using namespace orderstest;

namespace {

class CustomerCall : public SandboxOrdersTest {
protected:
    // A row cell of `stem` showing `row`, as a list shows it.
    std::unique_ptr<ZQBaseCell> cellShowing(const QString &stem, const QVariantMap &row)
    {
        // The cell and its model come from the same stem, so their types match. The unique_ptr
        // owns the cell.
        std::unique_ptr<ZQBaseCell> cell(qobject_cast<ZQBaseCell *>(ComponentRegistry::shared().cellFactory(stem)()));
        auto model = ComponentRegistry::shared().createModel(stem);
        model->setDic(row);
        cell->setCellModel(model);
        cell->updateCell();
        // The height is the content view's fitting height at width 375, so the phone icon is laid
        // out as a list row would lay it out.
        kit::setFrame(cell.get(), QRectF(0, 0, 375, kit::fittingSize(cell->contentView(), 375).height()));
        cell->show();
        kit::layoutIfNeeded(cell.get());
        return cell;
    }
    static void tapPhone(ZQBaseCell *cell)
    {
        kit::test::tapCenter(cell->findChild<kit::Button *>(QStringLiteral("phoneIcon")));
    }

    // The call reports the sandbox got: "orderId/source".
    static QStringList callReports()
    {
        // Reports arrive asynchronously, so this waits up to 5000 ms for a first one. All requests
        // are read afterwards whether or not one arrived.
        kit::test::waitFor(
            [] {
                for (const QJsonValue &r : sandbox().requests())
                    if (r.toObject().value("path").toString() == QLatin1String("/app/order/callPhone")) return true;
                return false;
            },
            5000);
        QStringList out;
        for (const QJsonValue &v : sandbox().requests()) {
            const QJsonObject r = v.toObject();
            if (r.value("path").toString() != QLatin1String("/app/order/callPhone")) continue;
            const QJsonObject q = r.value("query").toObject();
            out << q.value("orderId").toString() + "/" + q.value("source").toString();
        }
        return out;
    }
    // A demo order of the state: its id.
    static QString demoOrder(int state)
    {
        // This takes the first order in the demo user's list whose state matches. An empty id
        // means there is none.
        for (const QJsonValue &o : sandbox().controlGet("/orders?userId=10001").body.value("orders").toArray())
            if (o.toObject().value("orderState").toInt() == state) return o.toObject().value("orderId").toString();
        return {};
    }
};

struct CallCase {
    const char *stem;
    int state;
    const char *serviceState;
};

TEST_F(CustomerCall, ConfirmedItDialsLogsAndReportsTheCallFromTheRow)
{
    signInDemo();
    // Each stem is paired with a demo order state and the serviceState the log must carry. For
    // example, state 1 logs "1", and both 31 and 32 log "3".
    const CallCase cases[] = {{"ZQWaitOrder", 1, "1"},
                              {"ZQServiceIACOrder", 2, "2"},
                              {"ZQFinishBabySitterOrder", 32, "3"},
                              {"ZQWaitCommonOrder", 31, "3"}};
    QStringList reported;
    for (const CallCase &c : cases) {
        SCOPED_TRACE(c.stem);
        const QString orderId = demoOrder(c.state);
        ASSERT_FALSE(orderId.isEmpty());
        auto cell = cellShowing(
            QString::fromLatin1(c.stem),
            {{"orderId", orderId}, {"orderState", c.state}, {"phone", "+86 138-0013-8000"}, {"title", "订单"}});
        // Emptying earlier events and statistics leaves only what the tap produces.
        takeEvents();
        takeStatistics();
        tapPhone(cell.get());
        ASSERT_EQ(dialogs->open().size(), 1);
        const auto *dialog = dialogs->open().first();
        EXPECT_EQ(dialog->title, "拨打电话");
        // The dialog shows the number as given, but the URL drops its spaces: "+86 138-0013-8000"
        // dials "tel:+86138-0013-8000".
        EXPECT_EQ(dialog->message, "+86 138-0013-8000") << "the number as sent, without its label";
        EXPECT_EQ(dialog->buttons, (QStringList{"取消", "拨打电话"}));
        EXPECT_TRUE(opener->opened.isEmpty()) << "nothing before the confirmation";

        // Button 1 is the dial button. Only after it may a URL, an event and a statistic appear.
        ASSERT_TRUE(dialogs->tap(1));
        EXPECT_EQ(opener->opened.value(0), QUrl("tel:+86138-0013-8000"));
        opener->opened.clear();
        const QList<QVariantMap> events = takeEvents();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].value(ZQLogKey::co), "321");
        EXPECT_EQ(events[0].value(ZQLogKey::sa), "10001");
        EXPECT_EQ(events[0].value(ZQLogKey::OrderId), orderId);
        EXPECT_EQ(events[0].value(ZQLogKey::serviceState), c.serviceState);
        EXPECT_EQ(events[0].value(ZQLogKey::callStyle), "0");
        EXPECT_FALSE(events[0].value(ZQLogKey::cq).toString().isEmpty());
        EXPECT_EQ(takeStatistics(), QStringList{"ZQBidMOListPagePhoneBtn"});
        reported << orderId + "/0";
    }
    // Reports may arrive in any order, so both lists are sorted before they are compared.
    kit::test::waitFor([&] { return callReports().size() == reported.size(); }, 5000);
    QStringList got = callReports();
    got.sort();
    reported.sort();
    EXPECT_EQ(got, reported) << "each call reported once, from a list row (source 0)";
}

TEST_F(CustomerCall, CancelledDoesNothingAndTheConfirmedRowIsTheOneTapped)
{
    signInDemo();
    const QString first = demoOrder(1);
    const QString second = demoOrder(2);
    auto cell =
        cellShowing(QStringLiteral("ZQWaitOrder"), {{"orderId", first}, {"orderState", 1}, {"phone", "13800138000"}});
    takeEvents();
    tapPhone(cell.get());
    ASSERT_TRUE(dialogs->tap(0)); // 取消
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_TRUE(takeStatistics().isEmpty());

    // The cell shows another row before the merchant confirms: the call is the first row's.
    tapPhone(cell.get());
    // The model is swapped between the tap and the confirmation. The dial must still use the
    // number and order captured at the tap.
    cell->setCellModel([&] {
        auto m = ComponentRegistry::shared().createModel(QStringLiteral("ZQWaitOrder"));
        m->setDic(QVariantMap{{"orderId", second}, {"orderState", 2}, {"phone", "13900139000"}});
        return m;
    }());
    cell->updateCell();
    ASSERT_TRUE(dialogs->tap(1));
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl("tel:13800138000")});
    EXPECT_EQ(takeEvents().value(0).value(ZQLogKey::OrderId), first);
    EXPECT_EQ(callReports(), QStringList{first + "/0"});
}

// A call never made is never reported: a phone that is no phone number gets no prompt, only a
// notice, and a number the desktop cannot dial is told to the merchant and leaves no trace.
TEST_F(CustomerCall, ACallThatCannotBeMadeIsNeitherCountedNorReported)
{
    show(kit::make<ZQBaseViewController>()); // a key window for the notice
    signInDemo();
    const QString orderId = demoOrder(1);
    // The server's null became the placeholder text; a link is no number either.
    for (const QVariant &phone : {QVariant::fromValue(nullptr), QVariant("13800138000?call=2"), QVariant()}) {
        // The trace names the phone value, so a failure shows which input it came from.
        SCOPED_TRACE(kit::describe(phone).toStdString());
        auto cell =
            cellShowing(QStringLiteral("ZQWaitOrder"), {{"orderId", orderId}, {"orderState", 1}, {"phone", phone}});
        takeEvents();
        tapPhone(cell.get());
        EXPECT_TRUE(dialogs->open().isEmpty());
        // Instead of a dialog, exactly one HUD on the key window carries the notice.
        const QList<kit::Hud *> notices = kit::Hud::huds(kit::Hud::keyWindowView());
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first()->text(), "电话号码有误，无法拨打");
    }
    auto cell = cellShowing(QStringLiteral("ZQWaitOrder"), {{"orderId", orderId}, {"orderState", 1}, {"phone", "13800138000"}});
    opener->takes = false; // no desktop handler for "tel:"
    tapPhone(cell.get());
    ASSERT_TRUE(dialogs->tap(1));
    // Confirming a number with no handler opens a second dialog instead of dialling.
    ASSERT_EQ(dialogs->open().size(), 1) << "the merchant is told, with the number to dial himself";
    EXPECT_EQ(dialogs->open().first()->title, "无法拨打电话");
    EXPECT_EQ(dialogs->open().first()->message, "本机没有可拨打电话的程序，请用手机拨打：13800138000");
    // Dismissing that dialog leaves no opened URL, event or statistic behind.
    ASSERT_TRUE(dialogs->tap(0));
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_TRUE(takeStatistics().isEmpty());

    // A call made after them is the only one the server hears of.
    opener->takes = true;
    tapPhone(cell.get());
    ASSERT_TRUE(dialogs->tap(1));
    // Only this confirmed call reaches the server, so the earlier failures left no report.
    EXPECT_EQ(callReports(), QStringList{orderId + "/0"});
}

} // namespace
