#include "grab/GrabFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "kit/ui/Screenshot.h"
#include "kit/ui/constraints/Layout.h"
#include "support/Screenshots.h"

// The pop-up with each card, the grab overlay and the outcome page, at 375 × 667, written as
// PNGs when BELVIX_SCREENSHOT_DIR is set.
using namespace grabtest;

namespace {

// A push "info" of each kind, as the server sends them.
QVariantMap infoOf(int displayType)
{
    QVariantMap info{{"bidId", QStringLiteral("88%1").arg(displayType)}, {"displayType", QString::number(displayType)},
                     {"fee", "15"}, {"originalFee", "30"}};
    switch (displayType) {
    case 1:
        info.insert({{"title", "新房装修"}, {"space", "120平米"}, {"budget", "8-12万"}, {"type", "半包"}, {"endTime", "2026-05-15"},
                     {"location", "北京市朝阳区望京街道望京西园三区"}});
        break;
    case 2:
        info.insert({{"title", "个体注册"}, {"registerType", "个体工商户"}, {"business", ""}, {"location", "上海市浦东新区张江"}});
        break;
    case 3:
        info.insert({{"title", "公司注册"}, {"registerType", "有限责任公司"}, {"registerLocation", "深圳市南山区科技园"},
                     {"business", "软件开发、技术咨询、信息系统集成服务"}, {"proxyTally", "需要代理记账"}, {"isProxyLocation", "1"}});
        break;
    case 4:
        info.insert({{"title", "加盟投资"}, {"consultCategory", "餐饮加盟"}, {"budget", "20-50万"}, {"investKeywords", "奶茶"},
                     {"investIndusty", "餐饮"}});
        break;
    case 5:
        info.insert({{"title", "保姆"}, {"serviceType", "住家保姆"}, {"employTime", "长期"}, {"age", "30-45岁"},
                     {"experience", "三年以上"}, {"startTime", "2026-04-01"}, {"location", "杭州市西湖区文三路"}});
        break;
    case 6:
        info.insert({{"title", "保洁"}, {"serviceType", "开荒保洁"}, {"cleanSpace", "140平米"}, {"age", "不限"}, {"needTools", "自带工具"},
                     {"serveTime", "周六上午"}, {"location", "成都市武侯区桐梓林"}, {"originalFee", "15"}});
        break;
    default: {
        auto row = [](const char *key, const char *value, const char *lines, const char *size, const char *keyColor, const char *valueColor) {
            return QVariantMap{{"attriKey", key}, {"attriValue", value}, {"attriType", lines}, {"attriFontSize", size},
                               {"attriKeyColor", keyColor}, {"attriValueColor", valueColor}};
        };
        info.insert({{"title", "搬家服务"},
                     {"attriArray", QVariantList{row("服务类型", "搬家服务", "1", "", "808080", "000000"),
                                                 row("预约时间", "明天上午", "", "", "808080", "E12F37"),
                                                 row("服务地址", "南京市鼓楼区湖南路", "0", "15", "808080", "333333"),
                                                 row("客户备注", "有电梯，东西不多，需要两位师傅", "3", "14", "FF6600", "000000")}},
                     {"perLineNum", QVariantList{2, 1, 1}}});
        break;
    }
    }
    return info;
}

class GrabScreenshots : public GrabTest {
protected:
    std::shared_ptr<ZQBiddingRoborderModel> modelOf(int displayType)
    {
        auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(displayType));
        model->fillModelWithDic(infoOf(displayType));
        model->setSpeechStr(QStringLiteral("新订单"));
        model->setERobOrderType(displayType);
        return model;
    }
};

TEST_F(GrabScreenshots, PopUpWithEachCard)
{
    auto page = showPage();
    page->setTitle(QStringLiteral("抢单"));
    for (int type = 1; type <= 7; ++type) {
        post(modelOf(type));
        post(modelOf(type));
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

TEST_F(GrabScreenshots, GrabOverlay)
{
    auto page = showPage();
    page->setTitle(QStringLiteral("抢单"));
    post(modelOf(7));
    time.advance(2);
    // What a tap on the grab button shows, on the pop-up's window (the key window).
    page->showIndicatorHUDView(QStringLiteral("正在抢单..."));
    ASSERT_EQ(kit::Hud::huds(mediator()->alertWindow()).size(), 1);
    kit::test::screenshotIfAsked(&window);
}

TEST_F(GrabScreenshots, OutcomePageInItsThreeStates)
{
    showPage();
    const std::pair<qint64, const char *> states[] = {{ZQRobOrderWaitingViewController::kSuccess, "success"},
                                                      {ZQRobOrderWaitingViewController::kFailure, "failure"},
                                                      {ZQRobOrderWaitingViewController::kSoldOut, "soldOut"}};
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
        } else {
            EXPECT_NEAR(outcome->soldOutView()->frame().center().y(), view.height() / 2, 0.51);
        }
        kit::test::screenshotIfAsked(&window, QString::fromLatin1(tag));
        nav->popPage(false);
    }
}

} // namespace
