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
    for (const double size : ZQBiddingRobOrderView::fontSizes())
        steps << [size] { kit::prepareFont(kit::systemFont(size), ZQBiddingRobOrderView::fixedTexts()); };
    return steps;
}
