#include "grab/GrabWarmUp.h"

#include "grab/cards/RobOrderCards.h"
#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/cards/ZQBiddingRoborderModel.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindow.h"

#include "kit/core/Registry.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/Image.h"

#include <QImage>
#include <QPointer>

#include <memory>

namespace {

// A card of the most common kind, filled as a bid fills it: drawn once off screen, it leaves the
// code, layouts and glyphs that every card uses ready for the first bid's card.
constexpr qint64 kRehearsedKind = 1;
constexpr double kRehearsedWidth = 335; // the card's width on the phone-sized window

QVariantMap rehearsedBid()
{
    return {{QStringLiteral("bidId"), QStringLiteral("0")}, {QStringLiteral("title"), QStringLiteral("旧房翻新")},
            {QStringLiteral("space"), QStringLiteral("68平米")}, {QStringLiteral("budget"), QStringLiteral("12-20万")},
            {QStringLiteral("type"), QStringLiteral("半包")}, {QStringLiteral("location"), QStringLiteral("成都市武侯区")},
            {QStringLiteral("fee"), QStringLiteral("18元")}, {QStringLiteral("originalFee"), QStringLiteral("37")},
            {QStringLiteral("displayType"), QStringLiteral("1")}};
}

} // namespace

QList<std::function<void()>> GrabWarmUp::steps()
{
    QList<std::function<void()>> steps;
    steps << [] { (void)ZQBiddingAlertWindowWrapper::sharedInstance(); };
    const QStringList images = ZQBiddingRobOrderView::imageNames() << ZQRobOrderWindow::closeImageName();
    for (const QString &name : images) steps << [name] { (void)kit::Image::named(name); };
    // A few characters a step: a glyph drawn for the first time costs up to a millisecond or
    // two, and a bid that comes meanwhile waits for the step under way.
    constexpr qsizetype kCharactersAStep = 3;
    const QString texts = ZQBiddingRobOrderView::fixedTexts();
    for (const double size : ZQBiddingRobOrderView::fontSizes())
        for (qsizetype at = 0; at < texts.size(); at += kCharactersAStep)
            steps << [size, part = texts.mid(at, kCharactersAStep)] { kit::prepareFont(kit::systemFont(size), part); };
    // The rehearsal, in three short steps: made and filled, laid out, drawn (and let go).
    auto card = std::make_shared<QPointer<ZQBiddingRobOrderView>>();
    steps << [card] {
        const auto model = kit::ClassRegistry<ZQBiddingRoborderModel>::shared().create(RobOrderCards::modelClassName(kRehearsedKind));
        ZQBiddingRobOrderView *made = model ? RobOrderCards::createCard(RobOrderCards::cardClassName(kRehearsedKind)) : nullptr;
        if (!made) return;
        model->fillModelWithDic(rehearsedBid());
        model->setERobOrderType(kRehearsedKind);
        made->configViewWithData(model);
        made->showCount(15);
        *card = made;
    };
    steps << [card] {
        if (!*card) return;
        const QSizeF size = kit::fittingSize(*card, kRehearsedWidth);
        (*card)->setFrame(QRectF(QPointF(0, 0), size));
        kit::layoutIfNeeded(*card);
    };
    steps << [card] {
        if (!*card) return;
        if (!(*card)->size().isEmpty()) {
            QImage scratch((*card)->size(), QImage::Format_ARGB32_Premultiplied);
            scratch.fill(Qt::transparent);
            (*card)->render(&scratch);
        }
        delete card->data();
    };
    return steps;
}
