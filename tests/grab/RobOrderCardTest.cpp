/*
 * Tests for the bid pop-up cards, one per display type from 1 to 7. makeCard builds a card by its
 * class name, makes the fake pop-up both its datasource and its window delegate, fills a model
 * from a push map, and sizes the card to 335 points wide. The tests then read label texts, frames,
 * fonts and colours, and drive clicks and timer ticks. FakePopUp records every request the card
 * makes of it and hands out a falling count. The fixture keeps only the newest card, so making a
 * card deletes the one before it.
 */
#include "grab/GrabFixture.h"

#include "grab/GrabWarmUp.h"
#include "support/CutGlyphs.h"
#include "support/ProcessEvents.h"

#include <QApplication>

#include "grab/cards/CategoryRobOrderView.h"
#include "grab/cards/RobOrderCategory.h"
#include "grab/cards/ZQBidCommonRobOrderModel.h"
#include "grab/cards/ZQBidCommonRobOrderView.h"

#include "kit/ui/Style.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/constraints/Layout.h"

using namespace grabtest;

namespace {

constexpr double kCardWidth = 335; // a 375-point window less 20 on each side
// Most frame checks allow this much difference; the check on a centred price allows a full point.
constexpr double kTolerance = 0.51;

// Stands in for the pop-up: counts down from a value the test sets and records what the card
// asked of it.
class FakePopUp : public ZQRobOrderWindowImediatorDelegate, public ZQBiddingRobOrderWindowViewDelegate {
public:
    void prepareToShow() override { calls << "prepareToShow"; }
    void trigleSpeech() override { calls << "trigleSpeech"; }
    // Post-decrement: the first tick reads 15 and the next reads 14, which is what the timer label
    // checks expect.
    qint64 countDown() override { return count--; }
    void shutDownWindow() override { calls << "shutDownWindow"; }
    QStringList calls;
    qint64 count = 15;
};

// Fixture that owns one FakePopUp for the whole test, plus whichever card was made last.
class RobOrderCard : public GrabTest {
protected:
    // A card of the category, filled with `info`, laid out at the pop-up's width.
    ZQBiddingRobOrderView *makeCard(qint64 displayType, const QVariantMap &info)
    {
        auto *made = RobOrderCards::createCard(RobOrderCards::cardClassName(displayType));
        // Resetting the unique_ptr deletes the card from the previous call, so any pointer kept
        // from an earlier makeCard is left dangling.
        owned.reset(made);
        // The same fake answers both roles, so a countdown and a close request land in one calls
        // list.
        made->setDatasource(popUp);
        made->setWindowDelegate(popUp);
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(displayType));
        model->fillModelWithDic(info);
        made->configViewWithData(model);
        // The height comes from what the card needs at the fixed width, so a card with more rows
        // comes out taller.
        const QSizeF fit = kit::fittingSize(made, kCardWidth);
        made->setFrame(QRectF(0, 0, kCardWidth, fit.height()));
        // Lays the card out before returning, so the tests read final frames and not stale ones.
        kit::layoutIfNeeded(made);
        return made;
    }
    static QString orgPriceOf(ZQBiddingRobOrderView *card) { return part(card, "orgPriceLabel")->text(); }

    std::shared_ptr<FakePopUp> popUp = std::make_shared<FakePopUp>();
    std::unique_ptr<ZQBiddingRobOrderView> owned;
};

// Builds one attribute row as the common card expects it; the optional fields default to empty
// text and the value colour is always empty.
QVariantMap item(const QString &key, const QString &value, const QString &fontSize = QString(), const QString &lines = QString(),
                 const QString &keyColor = QString())
{
    return {{"attriKey", key}, {"attriValue", value}, {"attriFontSize", fontSize}, {"attriType", lines},
            {"attriKeyColor", keyColor}, {"attriValueColor", ""}};
}

TEST_F(RobOrderCard, PriceTextsCompareThePricesAsText)
{
    struct Row {
        const char *fee;
        QVariant originalFee;
        // Card 7 uses this column as well, because only type 6 reads the other one.
        bool struckOnCards1To5;
        bool struckOnCard6;
    } rows[] = {
        {"100", "100", false, true},
        {"100", "100.0", true, true},
        {"100", QVariant(), false, false}, // no former price: nothing to strike
    };
    for (const Row &row : rows) {
        for (qint64 type = 1; type <= 7; ++type) {
            SCOPED_TRACE(QStringLiteral("card %1, %2 / %3").arg(type).arg(row.fee, row.originalFee.toString()).toStdString());
            QVariantMap info{{"fee", row.fee}, {"title", "标题"}};
            if (row.originalFee.isValid()) info.insert("originalFee", row.originalFee);
            ZQBiddingRobOrderView *card = makeCard(type, info);
            EXPECT_EQ(part(card, "priceLabel")->text(), QStringLiteral("抢此单将花费") + row.fee);
            // With fee "100", original "100" is struck only on card 6, while "100.0" is struck
            // everywhere. So cards other than 6 strike when the two texts differ, and card 6
            // strikes whenever an original fee is present.
            const bool struck = type == 6 ? row.struckOnCard6 : row.struckOnCards1To5;
            EXPECT_EQ(orgPriceOf(card), struck ? row.originalFee.toString() + "元" : QString());
            // The struck price begins where the price ends; a price alone stays in the middle.
            const QRectF priceFrame = kit::frameOf(part(card, "priceLabel"));
            const QRectF struckFrame = kit::frameOf(part(card, "orgPriceLabel"));
            if (struck) {
                EXPECT_NEAR(struckFrame.left(), priceFrame.right(), kTolerance);
            } else {
                EXPECT_NEAR(priceFrame.center().x(), kCardWidth / 2, 1);
            }
        }
    }
    // Grey "抢此单将花费", then the price in red at 18 points; the struck price strikes all but "元".
    const kit::AttributedText price = ZQBiddingRobOrderView::textForBidPrice("30");
    // "抢此单将花费" has six characters, so the price run starts at index 6.
    ASSERT_EQ(price.runs().size(), 2);
    EXPECT_EQ(price.runs().at(1).start, 6);
    EXPECT_EQ(price.runs().at(1).attributes.color, ZQBiddingRobOrderView::kRed);
    EXPECT_EQ(price.runs().at(1).attributes.fontSize, 18);
    const kit::AttributedText org = ZQBiddingRobOrderView::textForBidOrgPrice("30");
    EXPECT_EQ(org.text(), "30元");
    const auto struck = std::find_if(org.runs().cbegin(), org.runs().cend(), [](const kit::TextRun &r) { return r.attributes.strikeThrough; });
    ASSERT_NE(struck, org.runs().cend());
    // In "30元" the strike covers the two digits at indices 0 and 1, which leaves "元" unstruck.
    EXPECT_EQ(struck->start, 0);
    EXPECT_EQ(struck->length, 2);
}

TEST_F(RobOrderCard, CategoryCardsShowTheirFieldsByTheTable)
{
    // An absent business, an empty text and the text "<null>" must all show the same placeholder.
    for (const QVariant &none : {QVariant(), QVariant(""), QVariant("<null>")}) {
        for (qint64 type : {2, 3}) {
            QVariantMap info{{"registerType", "个体工商户"}};
            if (none.isValid()) info.insert("business", none);
            ZQBiddingRobOrderView *card = makeCard(type, info);
            EXPECT_EQ(part(card, "businessLabel")->text(), "未填写") << type;
            // The location label may not exist on one of the two cards, so a missing label counts
            // as empty.
            EXPECT_EQ(part(card, "locationLabel") ? part(card, "locationLabel")->text() : QString(), QString())
                << "any other missing field stays empty";
        }
    }
    // The proxy flag is shown exactly as it arrived, "1", and is not turned into words.
    ZQBiddingRobOrderView *company = makeCard(3, {{"isProxyLocation", "1"}, {"business", "软件开发"}});
    EXPECT_EQ(part(company, "proxyAddressLabel")->text(), "1");
    EXPECT_EQ(part(company, "businessLabel")->text(), "软件开发");

    // Every table field has its value and caption label; the table's looks are applied.
    for (const RobOrderCategory *category : RobOrderCategory::all()) {
        QVariantMap info;
        // Each push key carries its own field name as its value. Finding that name in the value
        // label proves the path from push key to field to label.
        for (const RobOrderCategoryField &f : category->fields) info.insert(f.pushKey, f.field);
        // Every table category is expected to build a CategoryRobOrderView, and that is what makes
        // this cast hold.
        auto *card = static_cast<CategoryRobOrderView *>(makeCard(category->displayType, info));
        EXPECT_EQ(card->objectName(), category->cardClass);
        for (const RobOrderCategoryField &f : category->fields) {
            SCOPED_TRACE((category->cardClass + " " + f.valueLabel).toStdString());
            kit::Label *value = card->outlet(f.valueLabel);
            ASSERT_TRUE(value);
            ASSERT_TRUE(card->outlet(f.captionLabel));
            EXPECT_EQ(value->text(), f.field);
            EXPECT_EQ(card->outlet(f.captionLabel)->textColor(), ZQBiddingRobOrderView::kGrey);
            EXPECT_EQ(value->textColor(), f.red ? ZQBiddingRobOrderView::kRed : QColor(Qt::black));
            EXPECT_EQ(value->numberOfLines(), f.multiline ? 0 : 1);
        }
        EXPECT_EQ(card->commingLabel()->textColor(), ZQBiddingRobOrderView::kRed);
    }
    // Spot checks on the table itself: the second field of these categories is red, and
    // decoration's third field uses its own caption name.
    EXPECT_TRUE(RobOrderCategory::decorate().fields.at(1).red);
    EXPECT_EQ(RobOrderCategory::decorate().fields.at(2).captionLabel, "decorateFrontTypeLabel");
    EXPECT_TRUE(RobOrderCategory::washClean().fields.at(1).red);
    EXPECT_TRUE(RobOrderCategory::babySitter().fields.at(1).red);
}

TEST_F(RobOrderCard, AttributeRowsUseTheCardsNumbers)
{
    // lines lists the item indices that share each visual line. counts is passed as perLineNum.
    struct Row {
        const char *name;
        QVariantList items;
        QVariantList counts;
        QList<QList<int>> lines;
    } rows[] = {
        {"one item", {item("装修预算", "20万元")}, {}, {{0}}}, // a caption of 60 points
        {"pair then one", {item("类型", "搬家"), item("时间", "明天"), item("地址", "南京市鼓楼区")}, {2, 1}, {{0, 1}, {2}}},
        {"one pair only", {item("类型", "搬家"), item("时间", "明天")}, {2}, {{0, 1}}},
        {"a count that leaves an item out", {item("类型", "搬家"), item("时间", "明天")}, {1}, {{0}, {1}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *card = static_cast<ZQBidCommonRobOrderView *>(makeCard(7, {{"attriArray", row.items}, {"perLineNum", row.counts}}));
        ASSERT_TRUE(card->hasDrawn());
        const QRectF box = card->attriView()->frame();
        auto key = [&](int i) { return card->attriLabelKeyArray().at(i)->frame(); };
        auto value = [&](int i) { return card->attriLabelValueArray().at(i)->frame(); };
        double bottom = 0;
        for (const QList<int> &line : row.lines) {
            const int i = line.first();
            // The first line sits at the top of the box, and each later line begins 15 points
            // below the previous line's value.
            EXPECT_NEAR(value(i).top(), i == 0 ? 0 : value(i - 1).bottom() + 15, kTolerance) << i;
            // Without a font size each caption takes 15 points per character. For example, "装修预算"
            // has 4 characters, so its caption is 60 points wide.
            const double captionWidth = row.items.at(i).toMap().value("attriKey").toString().size() * 15.0;
            EXPECT_NEAR(key(i).width(), captionWidth, kTolerance) << "15 points a character without a font size";
            EXPECT_NEAR(key(i).center().y(), value(i).center().y(), kTolerance);
            if (line.size() == 2) {
                // A pair splits the box at its middle with 2 points on each side: the first value
                // ends at half minus 2 and the second caption starts at half plus 2.
                EXPECT_NEAR(value(i).right(), box.width() / 2 - 2, kTolerance);
                EXPECT_NEAR(key(i + 1).left(), box.width() / 2 + 2, kTolerance);
                EXPECT_NEAR(value(i + 1).right(), box.width(), kTolerance);
            } else {
                EXPECT_NEAR(value(i).right(), box.width(), kTolerance);
            }
            bottom = value(i).bottom();
        }
        if (row.items.size() == 1) {
            // Only checked for a lone item: its value starts 2 points after its caption.
            EXPECT_NEAR(value(0).left(), key(0).right() + 2, kTolerance);
        }
        // The box is exactly as tall as its rows, so the rob button below always lands 60 points
        // under the last line.
        EXPECT_NEAR(box.height(), bottom, kTolerance) << "the last line ends the rows";
        EXPECT_NEAR(card->robButton()->frame().top(), box.bottom() + 60, kTolerance);
        EXPECT_NEAR(card->nextButton()->frame().bottom(), card->frame().height() - 15, kTolerance);
        EXPECT_EQ(kit::fontSize(card->attriLabelValueArray().at(0)->font()), 14);
    }
    // Items are made safe and shown as plain text.
    auto *card = static_cast<ZQBidCommonRobOrderView *>(
        makeCard(7, {{"attriArray", QVariantList{item("<b>备注</b>", "<i>x</i>", "100", "3", "FF6600"), item("类型", "y", "", "0"),
                                                   item("时间", "z", "abc", "")}}}));
    const QList<kit::Label *> &keys = card->attriLabelKeyArray();
    const QList<kit::Label *> &values = card->attriLabelValueArray();
    // A font size of "100" is clamped down to the 40-point maximum.
    EXPECT_EQ(kit::fontSize(keys.at(0)->font()), 40) << "held to 8–40";
    EXPECT_EQ(keys.at(0)->textColor(), QColor(255, 102, 0));
    // Markup in a caption is shown as literal characters and not rendered.
    EXPECT_EQ(keys.at(0)->displayedText(), "<b>备注</b>");
    // attriType maps to line limits: "3" gives 3 lines, "0" gives 0, and an empty value gives 1.
    EXPECT_EQ(values.at(0)->numberOfLines(), 3);
    EXPECT_EQ(values.at(1)->numberOfLines(), 0);
    EXPECT_EQ(values.at(2)->numberOfLines(), 1);
    EXPECT_EQ(kit::fontSize(values.at(2)->font()), 14) << "an unreadable size is the default";

    // Without items the rows take no room; a long title is cut to its 72 points.
    auto *empty = static_cast<ZQBidCommonRobOrderView *>(makeCard(7, {{"title", "上门维修空调和洗衣机"}}));
    // With no attribute items nothing is drawn, and the attribute box collapses to zero height.
    EXPECT_FALSE(empty->hasDrawn());
    EXPECT_NEAR(empty->attriView()->frame().height(), 0, kTolerance);
    EXPECT_NEAR(empty->titleLabel()->frame().width(), 72, kTolerance);
    // A displayed text that differs from the full text shows the title was shortened to fit its 72
    // points.
    EXPECT_NE(empty->titleLabel()->displayedText(), empty->titleLabel()->text());
}

// Every card ends in the same footer, whose next button keeps its 44 points while hidden, and the
// common card without rows is 342 points high; no text of a card is cut.
TEST_F(RobOrderCard, CardsKeepTheirNextButtonsRoomAndShowTheirTextsWhole)
{
    for (qint64 type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        ZQBiddingRobOrderView *card = makeCard(type, {{"title", "搬家服务"}, {"fee", "6"}, {"originalFee", "15"}});
        // The first tick uses up the fake's 15, which fills the timer label before any height is
        // measured.
        card->scheduledByTimer(); // "15S后自动关闭!"
        const bool common = type == 7;
        auto frame = [&](const char *name) { return kit::frameOf(card->findChild<QWidget *>(name)); };
        // The common card names its next button and timer label differently from the other six
        // types.
        const char *nextName = common ? "nextButton" : "showNextButton";
        const char *timerName = common ? "timeLabel" : "timerLabel";
        // No bid is queued, so the next button is hidden, yet the following lines expect it to
        // keep its 44-point frame.
        ASSERT_TRUE(card->findChild<QWidget *>(nextName)->isHidden());
        const QRectF next = frame(nextName);
        EXPECT_NEAR(next.height(), 44, kTolerance) << "its room while hidden";
        EXPECT_NEAR(next.top() - frame("priceLabel").bottom(), 20, kTolerance);
        EXPECT_NEAR(card->frame().height() - next.bottom(), 15, kTolerance);
        EXPECT_NEAR(frame("priceLabel").height(), 19, kTolerance);
        EXPECT_NEAR(frame(timerName).height(), 12, kTolerance);
        // The common card spells its coming label "comingLabel"; the other six spell it
        // "commingLabel".
        for (const char *name :
             {"titleLabel", common ? "comingLabel" : "commingLabel", timerName, "priceLabel", "orgPriceLabel"})
            EXPECT_EQ(kit::test::cutInkRows(card->findChild<kit::Label *>(name)), 0) << name;
    }
    // An empty common card has no rows, so it shows the base height of 342 points.
    EXPECT_NEAR(makeCard(7, {})->frame().height(), 342, kTolerance) << "without rows";
}

// The second click of a double click on "抢单" is no grab: not on the card clicked, nor on a card
// the first click's outcome brought under the pointer.
TEST_F(RobOrderCard, TheSecondClickOfADoubleClickIsNoGrab)
{
    for (qint64 type : {1, 7}) {
        SCOPED_TRACE(type);
        ZQBiddingRobOrderView *card = makeCard(type, {{"bidId", "880009"}});
        card->show(); // the pointer finds what is shown
        kit::Button *rob = part<kit::Button>(card, type == 7 ? "robButton" : "robOrderButton");
        ASSERT_TRUE(rob);
        // Clearing earlier events and reports first means the checks below see only what the
        // second click produced.
        takeEvents();
        takeReports();
        kit::test::secondClickCenter(rob);
        // No grab wrapper may be created, and no event or report may be sent.
        EXPECT_FALSE(card->robBidWrapper());
        EXPECT_TRUE(takeEventCodes().isEmpty());
        EXPECT_TRUE(takeReports().isEmpty());
    }
}

TEST_F(RobOrderCard, TheSpeechButtonMutesThenUnmutes)
{
    ZQBiddingRobOrderView *card = makeCard(1, {});
    auto *button = part<kit::Button>(card, "speechButton");
    takeEvents();
    click(button);
    // State 1 means muted; the second click returns it to 0 and restores the speech image.
    EXPECT_EQ(card->speechState(), 1);
    EXPECT_EQ(button->backgroundImage().name(), "CloseSpeech");
    // Muting sends no report. Only unmuting reports ZQBidPopWindowSoundBtn.
    EXPECT_TRUE(takeReports().isEmpty());
    click(button);
    EXPECT_EQ(card->speechState(), 0);
    EXPECT_EQ(button->backgroundImage().name(), "SpeechButton");
    EXPECT_EQ(takeReports(), QStringList{"ZQBidPopWindowSoundBtn"});
    // Each click asks the pop-up to toggle speech once, whichever way it goes.
    EXPECT_EQ(popUp->calls, (QStringList{"trigleSpeech", "trigleSpeech"}));
    // Event 310 carries type 14 for muting and type 15 for unmuting.
    EXPECT_EQ(takeEventCodesWithTypes(), (QStringList{"310/14", "310/15"})) << "muting, then unmuting";
}

TEST_F(RobOrderCard, TheTickShowsTheCountAndNextOnlyWhileABidWaits)
{
    ZQBiddingRobOrderView *card = makeCard(4, {});
    auto *next = part<kit::Button>(card, "showNextButton");
    EXPECT_TRUE(next->isHidden());
    // First tick: count 15, and the next button stays hidden and disabled because no bid waits.
    card->scheduledByTimer();
    EXPECT_EQ(part(card, "timerLabel")->text(), "15S后自动关闭!");
    EXPECT_TRUE(next->isHidden());
    EXPECT_FALSE(next->isEnabled());
    // Queuing a bid in the shared message queue is what makes the next tick show and enable the
    // next button.
    ZQMessageQueue::sharedInstance().enQueue(bid("2"));
    card->scheduledByTimer();
    EXPECT_EQ(part(card, "timerLabel")->text(), "14S后自动关闭!");
    EXPECT_FALSE(next->isHidden());
    EXPECT_TRUE(next->isEnabled());

    // Clicking next asks the pop-up to prepare the following card, then sends event 311 and the
    // next-button report.
    click(next);
    EXPECT_EQ(popUp->calls, QStringList{"prepareToShow"});
    EXPECT_EQ(takeEventCodes(), QStringList{"311"});
    EXPECT_EQ(takeReports(), QStringList{"ZQBidPopWindowNextBtn"});

    // A card the pop-up let go of asks nothing of it.
    card->setDatasource({});
    card->scheduledByTimer();
    EXPECT_EQ(part(card, "timerLabel")->text(), "14S后自动关闭!");
}

} // namespace

// The warm-up draws one card ahead of time, off screen: it is never shown and gone when the
// steps are done, and the steps touch no bid of the pop-up.
TEST_F(RobOrderCard, TheWarmUpsCardIsDrawnOffScreenAndLetGo)
{
    int cardsShown = 0;
    bool made = false;
    // After each step, scans every live widget: it notes whether any card exists and counts the
    // cards that are visible.
    const auto countShown = [&] {
        for (QWidget *w : QApplication::allWidgets()) {
            made |= w->inherits("ZQBiddingRobOrderView");
            cardsShown += w->inherits("ZQBiddingRobOrderView") && w->isVisible();
        }
    };
    for (const auto &step : GrabWarmUp::steps()) {
        step();
        countShown();
    }
    // Lets queued events run, so a card whose deletion is pending is gone before the final count.
    kit::test::drainEvents();
    EXPECT_TRUE(made);
    EXPECT_EQ(cardsShown, 0);
    // Zero cards left means the warm-up card was released once the steps finished.
    int left = 0;
    for (QWidget *w : QApplication::allWidgets()) left += w->inherits("ZQBiddingRobOrderView");
    EXPECT_EQ(left, 0);
}
