#include "grab/GrabWarmUp.h"

#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"
#include "grab/popup/ZQRobOrderWindow.h"

#include "kit/speech/SpeechEngine.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/Image.h"

QList<std::function<void()>> GrabWarmUp::steps()
{
    QList<std::function<void()>> steps;
    steps << [] { kit::SpeechEngine::shared()->prepare(); };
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
    return steps;
}
