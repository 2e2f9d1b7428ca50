#include "grab/SandboxFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "kit/core/Values.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/constraints/Layout.h"
#include "support/ProcessEvents.h"
#include "support/Screenshots.h"

// The pop-up with each card (bids the sandbox makes), the grab overlay and the outcome page in
// each state, at 375 × 667, written as PNGs when BELVIX_SCREENSHOT_DIR is set.
using namespace grabtest;

namespace {

// A push "info" of the common kind, as the server sends it.
QVariantMap commonInfo()
{
    auto row = [](const char *key, const char *value, const char *lines, const char *size, const char *keyColor, const char *valueColor) {
        return QVariantMap{{"attriKey", key}, {"attriValue", value}, {"attriType", lines}, {"attriFontSize", size},
                           {"attriKeyColor", keyColor}, {"attriValueColor", valueColor}};
    };
    return {{"bidId", "887"}, {"displayType", "7"}, {"fee", "15元"}, {"originalFee", "30"}, {"title", "搬家服务"},
            {"attriArray", QVariantList{row("服务类型：", "搬家服务", "1", "", "808080", "000000"),
                                        row("预约时间：", "明天上午", "", "", "808080", "E12F37"),
                                        row("服务地址：", "南京市鼓楼区湖南路", "0", "15", "808080", "333333"),
                                        row("客户备注：", "有电梯，东西不多，需要两位师傅", "3", "14", "FF6600", "000000")}},
            {"perLineNum", QVariantList{2, 1, 1}}};
}

// The pop-up's model of a push "info".
std::shared_ptr<ZQBiddingRoborderModel> modelOf(const QVariantMap &info)
{
    const qint64 displayType = kit::integerValue(info.value("displayType"));
    auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(displayType));
    model->fillModelWithDic(info);
    model->setSpeechStr(QStringLiteral("新订单"));
    model->setERobOrderType(displayType);
    return model;
}

using GrabScreenshots = GrabTest;

// Each card with a bid the sandbox makes, as its pushes carry them.
class GrabScreenshotsOfSandboxBids : public SandboxGrabTest {};

TEST_F(GrabScreenshotsOfSandboxBids, PopUpWithEachCard)
{
    auto page = showPage();
    page->setTitle(QStringLiteral("抢单"));
    for (int type = 1; type <= 7; ++type) {
        const QVariantMap info = sandbox.controlPost("/bids", {{"displayType", type}}).body.toVariantMap();
        post(modelOf(info));
        post(modelOf(info));
        time.advance(3);
        ASSERT_TRUE(popUpShows());
        ZQBiddingRobOrderView *c = card();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->objectName(), RobOrderCards::cardClassName(type));
        EXPECT_GE(c->frame().top(), 20) << "the card fits the window";
        EXPECT_LE(c->frame().bottom(), 667 - 20);
        kit::test::screenshotIfAsked(&window, RobOrderCards::cardClassName(type));
        mediator()->shutDownWindow();
    }
}

// The pop-up with one bid (its next button hidden) and with a bid waiting (the button shown), in
// a phone's window and in a large one: the card keeps its size and place, in the middle.
TEST_F(GrabScreenshots, PopUpWithOneBidAndWithAQueue)
{
    auto page = showPage();
    page->setTitle(QStringLiteral("抢单"));
    const QVariantMap decorate{{"bidId", "886"}, {"displayType", "1"}, {"fee", "15"}, {"originalFee", "30"},
                               {"title", "新房装修"}, {"space", "90平米"}, {"budget", "10万"}, {"type", "全包"},
                               {"location", "南京市鼓楼区湖南路"}};
    for (const QSize size : {QSize(375, 667), QSize(1280, 1024)}) {
        window.resize(size);
        kit::test::drainEvents();
        for (const QVariantMap &info : {commonInfo(), decorate}) {
            const QString type = info.value("displayType").toString();
            const QString tag = QStringLiteral("%1-%2x%3").arg(type).arg(size.width()).arg(size.height());
            post(modelOf(info));
            time.advance(2);
            ASSERT_TRUE(popUpShows());
            const QRectF one = kit::frameOf(card());
            EXPECT_NEAR(one.center().y(), size.height() / 2.0, 0.51);
            kit::test::drainEvents(); // what the window has still to do before it is drawn
            kit::test::screenshotIfAsked(&window, QStringLiteral("one-") + tag);
            post(modelOf(info));
            time.advance(1);
            ASSERT_TRUE(card()->findChild<kit::Button *>(type == "7" ? "nextButton" : "showNextButton")->isVisible());
            EXPECT_EQ(kit::frameOf(card()), one) << "the card stays as it was";
            kit::test::drainEvents();
            kit::test::screenshotIfAsked(&window, QStringLiteral("queue-") + tag);
            mediator()->shutDownWindow();
        }
    }
}

TEST_F(GrabScreenshots, GrabOverlay)
{
    auto page = showPage();
    page->setTitle(QStringLiteral("抢单"));
    post(modelOf(commonInfo()));
    time.advance(2);
    // What a tap on the grab button shows, on the pop-up's window (the key window).
    page->showIndicatorHUDView(QStringLiteral("正在抢单..."));
    ASSERT_EQ(kit::Hud::huds(mediator()->alertWindow()).size(), 1);
    kit::test::screenshotIfAsked(&window);
}

TEST_F(GrabScreenshots, OutcomePageInEachState)
{
    showPage();
    const std::pair<qint64, const char *> states[] = {{ZQRobOrderWaitingViewController::kSuccess, "success"},
                                                      {ZQRobOrderWaitingViewController::kFailure, "failure"},
                                                      {ZQRobOrderWaitingViewController::kSoldOut, "soldOut"},
                                                      {ZQRobOrderWaitingViewController::kConfirming, "confirming"},
                                                      {ZQRobOrderWaitingViewController::kUnconfirmed, "unconfirmed"}};
    for (const auto &[state, tag] : states) {
        auto outcome = kit::make<ZQRobOrderWaitingViewController>(0, QStringLiteral("881"));
        outcome->setState(state);
        nav->pushPage(outcome, false);
        kit::layoutIfNeeded(outcome->view());
        const QRectF view = kit::frameOf(outcome->view());
        if (state == ZQRobOrderWaitingViewController::kSuccess) {
            const QRectF success = outcome->successView()->frame();
            EXPECT_EQ(success.size(), QSizeF(375, 350));
            EXPECT_NEAR(success.center().y(), 667 / 2.0, 0.51);
            EXPECT_EQ(outcome->successView()->checkButton()->frame().left(), 20);
            EXPECT_EQ(outcome->successView()->backBUtton()->frame().left(), (375 - 60) / 2.0 + 40);
        } else if (state == ZQRobOrderWaitingViewController::kFailure) {
            EXPECT_NEAR(outcome->failureView()->frame().center().y(), 667 / 2.0 - 30, 0.51);
            EXPECT_EQ(outcome->failureView()->button()->frame().width(), 280);
        } else if (state == ZQRobOrderWaitingViewController::kSoldOut) {
            EXPECT_NEAR(outcome->soldOutView()->frame().center().y(), view.height() / 2, 0.51);
        } else if (state == ZQRobOrderWaitingViewController::kUnconfirmed) {
            // Its buttons where the success view has them.
            EXPECT_EQ(outcome->unconfirmedView()->checkButton()->frame().left(), 20);
            EXPECT_EQ(outcome->unconfirmedView()->continueButton()->frame().left(), (375 - 60) / 2.0 + 40);
        }
        kit::test::screenshotIfAsked(&window, QString::fromLatin1(tag));
        nav->popPage(false);
    }
}

} // namespace
