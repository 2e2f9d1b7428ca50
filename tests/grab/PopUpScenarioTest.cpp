#include "grab/GrabFixture.h"

#include "grab/popup/ZQRobOrderWindow.h"

#include "foundation/BidsInSight.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/constraints/Layout.h"
#include "support/OfflineTransport.h"
#include "support/WindowInput.h"

// The pop-up's countdown, queue and voice on the manual scheduler with the fake speech engine.
// Each scenario posts bids at 0 s, acts at half seconds and looks at the pop-up after every
// whole second: "-" while hidden, else the card's bid and the count it shows ("A15"; a card
// shows 15 from its first frame, before its first tick).
using namespace grabtest;

namespace {

using Reports = kit::test::FakeSpeechEngine::Reports;

struct Step {
    double at;
    enum Kind { Mute, Next, Close, Escape, Finish, Post } kind;
    QString bid = {}; // Post
};

struct Scenario {
    const char *name;
    QStringList bids;          // posted at 0 s; each speaks its own id
    double speechSeconds;      // how long each voice lasts; -1 until Finish
    Reports reports;
    QList<Step> steps;
    QString timeline;          // one observation per second from 1 s
    QStringList spoken;
    QStringList events;        // usage event codes, in order
    int waitingAtEnd = 0;      // bids left in the queue
};

void PrintTo(const Scenario &s, std::ostream *os) { *os << s.name; }

// "A15 A14 … A1" for a card counting from `from` down to `to`.
QString counting(const QString &bid, int from, int to = 1)
{
    QStringList out;
    for (int n = from; n >= to; --n) out << bid + QString::number(n);
    return out.join(u' ');
}
QString repeat(const QString &observation, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i) out << observation;
    return out.join(u' ');
}
QString join(std::initializer_list<QString> parts)
{
    QStringList out;
    for (const QString &p : parts)
        if (!p.isEmpty()) out << p;
    return out.join(u' ');
}

const Scenario kScenarios[] = {
    {"SpeechShorterThanTheCountdown", {"A"}, 3, Reports::Scheduled, {},
     join({counting("A", 15), "- -"}), {"A"}, {"312"}},
    {"SpeechLongerThanTheCountdownHoldsZeroUntilItEnds", {"A"}, 17.5, Reports::Scheduled, {},
     join({counting("A", 15), "A0 A0 - - -"}), {"A"}, {"312"}},
    {"AnotherBidFollowsWhenTheSpeechEnds", {"A", "B"}, 17.5, Reports::Scheduled, {},
     join({counting("A", 15), "A0 A0", counting("B", 15, 14)}), {"A", "B"}, {}},
    {"AVoiceThatOutlastsTheGraceIsStoppedAndTheNextBidFollows", {"A", "B"}, -1, Reports::Scheduled, {},
     join({counting("A", 15), "A0 A0 A0", counting("B", 15, 14)}), {"A", "B"}, {}},
    {"MutedCardLeavesAtZeroAndTheNextShowsFourteenAtItsFirstTick", {"A", "B"}, -1, Reports::Scheduled, {{0.5, Step::Mute}},
     join({counting("A", 15), "B15", counting("B", 14, 12)}), {"A", "B"}, {"310"}},
    {"UnmuteSpeaksTheTextAgainFromTheStart", {"A"}, -1, Reports::Scheduled,
     {{2.5, Step::Mute}, {3.5, Step::Mute}, {17.5, Step::Finish}},
     join({counting("A", 15), "A0 A0 -"}), {"A", "A"}, {"310", "310", "312"}},
    {"ThreeAtOnceWithNext", {"A", "B", "C"}, -1, Reports::Scheduled, {{1.5, Step::Next}, {2.5, Step::Next}},
     join({"A15 B15 C15 C14"}), {"A", "B", "C"}, {"311", "311"}},
    {"CloseWithBidsWaitingDropsThemAndTheNextBidStartsAfresh", {"A", "B", "C"}, -1, Reports::Scheduled,
     {{2.5, Step::Close}, {4.5, Step::Post, "D"}},
     join({"A15 A14 - - D15", counting("D", 15, 14)}), {"A", "D"}, {"312"}}, // its first tick 1 s after it shows
    {"EscapeClosesAsTheCloseButtonDoes", {"A", "B", "C"}, -1, Reports::Scheduled, {{2.5, Step::Escape}},
     join({"A15 A14 - - -"}), {"A"}, {"312"}},
    {"SynchronousCompletionAfterCloseIsIgnored", {"A", "B"}, -1, Reports::Inline, {{17.5, Step::Close}},
     join({counting("A", 15), "A0 A0 - -"}), {"A"}, {"312"}},
    {"AsynchronousCompletionAfterCloseIsIgnored", {"A", "B"}, -1, Reports::Scheduled, {{17.5, Step::Close}},
     join({counting("A", 15), "A0 A0 - -"}), {"A"}, {"312"}},
    {"TheLastCardRunningOutClosesAsTheCloseButtonWould", {"A"}, 0.5, Reports::Inline, {},
     join({counting("A", 15), repeat("-", 3)}), {"A"}, {"312"}},
};

class PopUpScenario : public GrabTest, public ::testing::WithParamInterface<Scenario> {
protected:
    QString observe()
    {
        if (!popUpShows()) return QStringLiteral("-");
        ZQBiddingRobOrderView *c = card();
        const QString text = part(c, "timeLabel")->text();
        return c->bidID() + text.left(text.indexOf(u'S'));
    }
    void act(const Step &step)
    {
        switch (step.kind) {
        case Step::Mute: click(part<kit::Button>(card(), "speechButton")); break;
        case Step::Next: click(part<kit::Button>(card(), "nextButton")); break;
        case Step::Close: click(mediator()->alertWindow()->closeButton()); break;
        case Step::Escape: // the key reaches the pop-up because it holds the focus
            QApplication::setActiveWindow(kit::Window::mainWindow());
            kit::test::pressKey(Qt::Key_Escape);
            break;
        case Step::Finish: speech->finish(); break;
        case Step::Post: post(bid(step.bid, step.bid)); break;
        }
    }
};

TEST_P(PopUpScenario, Runs)
{
    const Scenario &s = GetParam();
    speech->reports = s.reports;
    speech->autoFinishSeconds = s.speechSeconds;
    showPage();
    for (const QString &id : s.bids) post(bid(id, id));
    takeEvents();

    QStringList seen;
    const int seconds = int(s.timeline.split(u' ').size());
    double now = 0;
    for (int t = 1; t <= seconds; ++t) {
        for (const Step &step : s.steps) {
            if (step.at > t - 1 && step.at < t) {
                time.advance(step.at - now);
                now = step.at;
                act(step);
            }
        }
        time.advance(t - now);
        now = t;
        seen << observe();
    }
    EXPECT_EQ(seen.join(u' '), s.timeline);
    EXPECT_EQ(speech->spoken, s.spoken);
    EXPECT_EQ(takeEventCodes(), s.events);
    EXPECT_EQ(ZQMessageQueue::sharedInstance().size(), s.waitingAtEnd);
    if (!popUpShows()) {
        EXPECT_FALSE(mediator()->isCounting()) << "no timer runs while hidden";
        EXPECT_FALSE(speech->isSpeaking());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PopUpScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto &info) { return std::string(info.param.name); });

class PopUp : public GrabTest {
protected:
    // Bids `ids` on the pop-up, each read in 3 s, and the time run to the last tenth of a second
    // of the first one's card.
    void queueToTheEndOfTheFirst(const QStringList &ids)
    {
        speech->autoFinishSeconds = 3;
        showPage();
        for (const QString &id : ids) post(bid(id, id));
        time.advance(15.9);
    }
};

// A long voice text is spoken whole. Whichever way its card leaves, the voice stops with it, and
// nothing the engine reports of it afterwards counts for the next card: that one still waits for
// its own voice at 0.
TEST_F(PopUp, ALongVoiceIsSpokenWholeAndEndsWithItsCard)
{
    QString voice;
    for (int i = 0; i < 100; ++i) voice += QStringLiteral("新订单，搬家服务，");
    enum Leave { Next, SoldOut, TimeUp, Close };
    showPage();
    for (Leave leave : {Next, SoldOut, TimeUp, Close}) {
        SCOPED_TRACE(leave);
        speech->log.clear();
        post(bid("A", voice));
        post(bid("B", QStringLiteral("新订单B")));
        ASSERT_TRUE(popUpShows());
        EXPECT_EQ(speech->log.filter("speak"), QStringList{"speak " + voice});
        time.advance(1);
        switch (leave) {
        case Next: click(part<kit::Button>(card(), "nextButton")); break;
        case SoldOut: card()->showNextOrder(); break;    // what a sold-out grab does
        case TimeUp: time.advance(17.6); break;          // 0 at 16 s, then 2.5 s for the voice
        case Close: mediator()->shutDownWindow(); break; // as a grab outcome that ends the pop-up
        }
        const QStringList told = speech->log.mid(speech->log.indexOf("speak " + voice) + 1);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.first(), "stop") << "the voice stops as its card leaves";
        if (leave == Close) {
            EXPECT_FALSE(popUpShows());
            EXPECT_FALSE(speech->isSpeaking());
            continue;
        }
        ASSERT_EQ(card()->bidID(), "B");
        EXPECT_EQ(told.filter("speak"), QStringList{"speak 新订单B"});
        QString shown;
        for (int second = 0; second < 20 && popUpShows() && !shown.startsWith(u'0'); ++second) {
            time.advance(1);
            shown = part(card(), "timeLabel")->text();
        }
        EXPECT_TRUE(popUpShows());
        EXPECT_EQ(shown, "0S后自动关闭!") << "B waits for its own voice";
        click(mediator()->alertWindow()->closeButton());
        ASSERT_FALSE(popUpShows());
    }
}

TEST_F(PopUp, SpeaksWithTheCloudSettingsAndDimsTheAppAsItsKeyWindow)
{
    showPage();
    post(bid("A", QStringLiteral("新订单，搬家服务，南京市鼓楼区")));
    ASSERT_TRUE(popUpShows());
    EXPECT_EQ(speech->spoken, QStringList{"新订单，搬家服务，南京市鼓楼区"});
    EXPECT_TRUE(speech->log.contains("set engine cloud"));
    EXPECT_TRUE(speech->log.contains("set voice xiaoyan"));
    EXPECT_TRUE(speech->log.contains("set volume 50"));
    ZQRobOrderWindow *w = mediator()->alertWindow();
    EXPECT_TRUE(w->isKeyWindow());
    EXPECT_EQ(w->backgroundColor(), QColor(0, 0, 0, 128));
    EXPECT_EQ(w->geometry(), window.rect());
    // The card has 20 points on each side, in the middle; the close button overhangs its corner.
    const QRectF c = card()->frame();
    EXPECT_EQ(c.left(), 20);
    EXPECT_EQ(c.right(), 355);
    EXPECT_NEAR(c.top(), (667 - c.height()) / 2.0, 0.51);
    const QRectF close = kit::frameOf(w->closeButton());
    EXPECT_EQ(close, QRectF(c.right() - 10, c.top() - 10, 20, 20));

    // A model of no kind the pop-up knows ends it like an empty queue.
    kit::NotificationCenter::defaultCenter().post(ZQBiddingAlertWindowWrapper::kShowBidWindowNotification);
    look();
    click(part<kit::Button>(card(), "nextButton"));
    EXPECT_FALSE(popUpShows());
    EXPECT_FALSE(w->isKeyWindow());
}

// A card stands in the middle of the window and stays as it is when a next bid comes to wait:
// its next button shows in the room it kept while hidden.
TEST_F(PopUp, TheCardStaysAsItIsWhenANextBidComes)
{
    showPage();
    auto typed = [](const QString &bidId, qint64 type) {
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(type));
        model->fillModelWithDic(
            QVariantMap{{"bidId", bidId}, {"title", "搬家服务"}, {"fee", "12"}, {"originalFee", "20"}});
        model->setSpeechStr(QStringLiteral("新订单"));
        model->setERobOrderType(type);
        return model;
    };
    for (qint64 type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        post(typed("A", type));
        ASSERT_TRUE(popUpShows());
        ZQBiddingRobOrderView *shown = card();
        QWidget *w = mediator()->alertWindow();
        kit::layoutIfNeeded(w);
        auto *next = shown->findChild<kit::Button *>(type == 7 ? "nextButton" : "showNextButton");
        ASSERT_TRUE(next->isHidden());
        const QRectF before = kit::frameOf(shown);
        const QRectF nextBefore = kit::frameOf(next);
        EXPECT_NEAR(before.center().x(), w->width() / 2.0, 0.51);
        EXPECT_NEAR(before.center().y(), w->height() / 2.0, 0.51);

        post(typed("B", type));
        shown->scheduledByTimer();
        kit::layoutIfNeeded(w);
        ASSERT_FALSE(next->isHidden());
        EXPECT_EQ(kit::frameOf(shown), before);
        EXPECT_EQ(kit::frameOf(next), nextBefore);
        look();
        click(w->findChild<kit::Button *>("closeButton"));
        ASSERT_FALSE(popUpShows());
    }
}

// The close button is made once: each next card, and the pop-up shown again, take the same one
// over the new card's corner, and its tap closes.
TEST_F(PopUp, OneCloseButtonServesEveryCard)
{
    showPage();
    post(bid("A"));
    post(bid("B"));
    ZQRobOrderWindow *w = mediator()->alertWindow();
    const QPointer<kit::Button> button = w->closeButton();
    ASSERT_TRUE(button);
    const auto overCorner = [&] {
        const QRectF c = card()->frame();
        return kit::frameOf(w->closeButton()) == QRectF(c.right() - 10, c.top() - 10, 20, 20);
    };
    look();
    click(part<kit::Button>(card(), "nextButton"));
    ASSERT_EQ(card()->bidID(), "B");
    EXPECT_EQ(w->closeButton(), button.data()) << "moved to the next card, not made again";
    EXPECT_TRUE(overCorner());
    look();
    click(w->closeButton());
    EXPECT_FALSE(popUpShows());
    EXPECT_FALSE(button->isVisible());

    post(bid("C"));
    ASSERT_TRUE(popUpShows());
    EXPECT_EQ(w->closeButton(), button.data());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(overCorner());
    look();
    click(w->closeButton());
    EXPECT_FALSE(popUpShows());
}

// Closing the pop-up takes its card out of the pop-up's layout at once, so that the next bid's
// card is not held up taking the old one apart; the card stays the pop-up's until the next one
// replaces it (a grab under way still reports to it).
TEST_F(PopUp, AClosedCardLeavesTheLayoutAtOnceAndStaysUntilTheNextOne)
{
    showPage();
    post(bid("A"));
    const QPointer<ZQBiddingRobOrderView> a = card();
    ASSERT_TRUE(a);
    ZQRobOrderWindow *w = mediator()->alertWindow();
    QWidget *title = part(a, "titleLabel");
    ASSERT_TRUE(title);
    ASSERT_EQ(kit::layoutRootOf(title), w);
    look();
    click(w->closeButton());
    ASSERT_FALSE(popUpShows());
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->datasource()) << "let go of before the next card";
    EXPECT_FALSE(kit::isConstraintDriven(a));
    EXPECT_NE(kit::layoutRootOf(title), w) << "its parts are still in the pop-up's layout";

    post(bid("B"));
    ASSERT_TRUE(popUpShows());
    ASSERT_EQ(card()->bidID(), "B");
    EXPECT_FALSE(a && a->datasource());
    const QRectF frame = card()->frame();
    EXPECT_NEAR(frame.center().x(), w->width() / 2.0, 0.5);
    EXPECT_NEAR(frame.center().y(), w->height() / 2.0, 0.5);
}

// Each card that shows puts its bid in sight; a bid still waiting behind it is not yet.
TEST_F(PopUp, EachCardTellsItsBidInSight)
{
    testhooks::BidsInSight inSight;
    showPage();
    post(bid("A"));
    post(bid("B"));
    EXPECT_EQ(inSight.ids, QStringList{"A"});
    look();
    click(part<kit::Button>(card(), "nextButton"));
    EXPECT_EQ(inSight.ids, (QStringList{"A", "B"}));
}

TEST_F(PopUp, AGrabOutcomeFromACardTheQueueMovedPastChangesNothing)
{
    showPage();
    post(bid("A"));
    post(bid("B"));
    const QPointer<ZQBiddingRobOrderView> first = card();
    look();
    click(part<kit::Button>(first, "nextButton"));
    ASSERT_EQ(card()->bidID(), "B");
    EXPECT_FALSE(first->datasource()) << "the card was let go of";
    takeEvents();
    // Its sold-out or closing outcome would otherwise move the pop-up on or close it.
    mediator()->shutDownWindow(); // the current card's close still works …
    EXPECT_FALSE(popUpShows());
    mediator()->shutDownWindow(); // … once
    mediator()->prepareToShow();
    EXPECT_EQ(takeEventCodes(), QStringList{"312"});
}

// When a card's time runs out and the next bid's card takes its place under the pointer, a click
// aimed at the card that went grabs neither bid: not its release after the new card came, nor a
// second click soon after. Once the merchant has had time to see the new card, his click grabs it.
TEST_F(PopUp, ACardThatTakesThePlaceOfTheLastTakesNoClickMeantForIt)
{
    kit::test::OfflineTransport offline; // the grab's request goes nowhere
    queueToTheEndOfTheFirst({"A", "B"});
    const auto rob = [this] { return part<kit::Button>(card(), "robButton"); };
    ASSERT_EQ(card()->bidID(), "A");
    takeReports();

    kit::test::Pointer pressed(rob(), QRectF(rob()->rect()).center()); // on A's 抢单 …
    time.advance(0.15);
    ASSERT_EQ(card()->bidID(), "B") << "A's time ran out";
    pressed.release(); // … let go of over B's
    time.advance(0.15);
    kit::test::tapCenter(rob());
    EXPECT_TRUE(takeReports().isEmpty()) << "no grab";
    EXPECT_FALSE(card()->robBidWrapper());

    time.advance(0.8);
    kit::test::tapCenter(rob());
    EXPECT_EQ(takeReports(), QStringList{"ZQBidPopWindowRobBtn"});
    EXPECT_TRUE(card()->robBidWrapper());
    // The grab goes unanswered to its time-out, which lets go of all it held.
    time.advance(60);
    kit::test::drainEvents();
}

// A new bid's card is drawn; 0.05 s later the app stops for 0.6 s (time.clock->advance), and
// meanwhile the merchant clicks where the card's 立即抢单 lies, aiming at the page he saw a moment
// before: handled after the stop, the press grabs nothing. A click 1.2 s after the card showed
// grabs.
TEST_F(PopUp, AClickMadeBeforeTheCardCouldBeSeenGrabsNothingHoweverLateItIsHandled)
{
    kit::test::OfflineTransport offline; // the grab's request goes nowhere
    showPage();
    kit::test::drainEvents();
    look();
    kit::test::windowClick(kit::Window::mainWindow(), {20, 600}); // the app keeps up: its stamps tell how late it is
    look();
    post(bid("A"));
    takeReports();
    const auto rob = [this] { return part<kit::Button>(card(), "robButton"); };
    time.advance(0.05);
    time.clock->advance(0.6);
    kit::test::windowClick(rob(), QRectF(rob()->rect()).center(), -300);
    EXPECT_TRUE(takeReports().isEmpty()) << "no grab";
    EXPECT_FALSE(card()->robBidWrapper());

    time.advance(1.2 - 0.65);
    kit::test::windowClick(rob());
    EXPECT_EQ(takeReports(), QStringList{"ZQBidPopWindowRobBtn"});
    // The grab goes unanswered to its time-out, which lets go of all it held.
    time.advance(60);
    kit::test::drainEvents();
}

// A grab is never made by a key: Tab keeps to the pop-up, so Return or Space press none of the
// card's buttons, neither typed 0.05 s after the card came nor once it has stood. Escape closes
// it, though no sooner than a click on its close button would.
TEST_F(PopUp, AKeyNeverGrabsAndEscapeClosesNoSoonerThanAClickWould)
{
    kit::test::OfflineTransport offline; // a grab's request would go nowhere
    showPage();
    QApplication::setActiveWindow(kit::Window::mainWindow());
    kit::test::drainEvents();
    look();
    post(bid("A"));
    takeReports();
    const auto typeTabsAndPress = [](int key) {
        for (int tab = 0; tab < 3; ++tab) kit::test::windowKey(kit::Window::mainWindow(), Qt::Key_Tab, QStringLiteral("\t"));
        kit::test::windowKey(kit::Window::mainWindow(), key, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
    };
    time.advance(0.05);
    typeTabsAndPress(Qt::Key_Return);
    kit::test::windowKey(kit::Window::mainWindow(), Qt::Key_Escape);
    EXPECT_TRUE(popUpShows()) << "Escape typed 0.05 s after the card came";
    time.advance(1);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_Enter)}) typeTabsAndPress(key);
    EXPECT_TRUE(takeReports().isEmpty()) << "no grab, nothing pressed";
    EXPECT_FALSE(card()->robBidWrapper());
    ASSERT_TRUE(popUpShows());
    kit::test::windowKey(kit::Window::mainWindow(), Qt::Key_Escape);
    EXPECT_FALSE(popUpShows());
}

// The card the merchant asked for with 下一单 takes his 立即抢单 as soon as any page he opened
// would; one that came by itself (the last one's time ran out) holds his clicks half a second.
TEST_F(PopUp, ACardAskedForTakesAGrabSoonerThanOneThatCameByItself)
{
    kit::test::OfflineTransport offline; // the grab's request goes nowhere
    queueToTheEndOfTheFirst({"A", "B", "C"});
    const auto button = [this](const char *name) { return part<kit::Button>(card(), name); };
    ASSERT_EQ(card()->bidID(), "A");
    time.advance(0.15);
    ASSERT_EQ(card()->bidID(), "B") << "A's time ran out";
    takeReports();
    time.advance(0.25); // B has stood 0.25 to 0.4 s
    kit::test::windowClick(button("robButton"));
    EXPECT_TRUE(takeReports().isEmpty()) << "B came by itself";
    time.advance(1); // its next button shows at its first tick
    kit::test::windowClick(button("nextButton"));
    ASSERT_EQ(card()->bidID(), "C");
    takeReports();
    time.advance(0.3);
    kit::test::windowClick(button("robButton"));
    EXPECT_EQ(takeReports(), QStringList{"ZQBidPopWindowRobBtn"}) << "C, asked for";
    // The grab goes unanswered to its time-out, which lets go of all it held.
    time.advance(60);
    kit::test::drainEvents();
}

} // namespace
