#pragma once

#include "grab/rob/RobOrderTypes.h"

#include "ui/cells/AttributeGrid.h"

#include "kit/ui/views/AttributedText.h"
#include "kit/ui/views/View.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class ZQBiddingRoborderModel;
class ZQBiddingRobOrderWindowViewDelegate;
class ZQBiddingRobOrderWrapper;
class ZQRobOrderWindowImediatorDelegate;

namespace kit {
class Button;
class Label;
} // namespace kit

// The base of the seven pop-up cards: the parts every card has (title, new-bid marker,
// countdown text, grab, next and speech buttons, the two price texts), what those parts do,
// the grab started from a card and the layout of server-described attribute rows.
//
//   auto *card = new ZQBidCommonRobOrderView;      // a subclass builds and places its parts
//   card->setDatasource(mediator);                 // both held weakly
//   card->setWindowDelegate(mediator);
//   card->configViewWithData(model);               // once
//   card->scheduledByTimer();                      // every second: "15S后自动关闭!" …
//
// Buttons: grab -> bidding(), next -> showNextOrder(), speech -> speechTrigle(). A grab shows
// "正在抢单..." over the pop-up, sends the grab as source 4 in service mode, and on its outcome
// closes the pop-up (codes 1, 3, 8 and 9, an answer that never came) or shows the next bid
// (sold out, 6); 0, 4 and 7 leave the pop-up as it is. The grab lives on when the pop-up lets go of the card (its overlay
// hides and its outcome shows), but a card no longer attached to the pop-up (no datasource)
// changes nothing on it. A tap while a grab of the card's bid is under way (from here, its
// list row or its detail page) does nothing but count the tap.
//
// Attribute rows follow AttributeGrid with the card's numbers: 15 points between lines, 15
// points per caption character when an item gives no font size. Main thread only.
class ZQBiddingRobOrderView : public kit::View {
    Q_OBJECT
public:
    explicit ZQBiddingRobOrderView(QWidget *parent = nullptr);
    ~ZQBiddingRobOrderView() override;

    std::shared_ptr<ZQRobOrderWindowImediatorDelegate> datasource() const { return datasource_.lock(); }
    void setDatasource(std::weak_ptr<ZQRobOrderWindowImediatorDelegate> datasource) { datasource_ = std::move(datasource); }
    std::shared_ptr<ZQBiddingRobOrderWindowViewDelegate> windowDelegate() const { return windowDelegate_.lock(); }
    void setWindowDelegate(std::weak_ptr<ZQBiddingRobOrderWindowViewDelegate> delegate) { windowDelegate_ = std::move(delegate); }

    // The pictures and the font sizes of the parts every card has, and the texts they always
    // show: what the pop-up makes ready before its first bid.
    static QStringList imageNames();
    static QList<double> fontSizes();
    static QString fixedTexts();

    // 0 speaking, 1 muted.
    qint64 speechState() const { return speechState_; }
    QString bidID() const { return bidID_; }
    // The grab started from this card, if any.
    const std::shared_ptr<ZQBiddingRobOrderWrapper> &robBidWrapper() const { return robBidWrapper_; }

    // Takes the bid's id; subclasses call it first, then fill their parts.
    virtual void configViewWithData(const std::shared_ptr<ZQBiddingRoborderModel> &model);

    // The countdown tick: shows "%ldS后自动关闭!" with the pop-up's countDown(), and the next
    // button (enabled) only while a bid waits in the queue.
    void scheduledByTimer();
    // Shows "%ldS后自动关闭!" with `count`: the pop-up shows the full count from a card's first
    // frame, before its first tick.
    void showCount(qint64 count);
    // The grab button: postBidRequest(), then the statistics event "ZQBidPopWindowRobBtn".
    void bidding();
    // The next button (and a sold-out grab): the pop-up's prepareToShow(), then event "311" and
    // the statistics event "ZQBidPopWindowNextBtn". `askedFor`: the merchant's tap on the button
    // brings the next card (it takes his clicks as soon as a page he opens does).
    void showNextOrder(bool askedFor = false);
    // The speech button: speechSwitch().
    void speechTrigle() { speechSwitch(); }
    // Tells the pop-up to mute or unmute, logs "310" (type 14 muting, 15 unmuting) and shows it.
    void speechSwitch();
    void postBidRequest();
    // The speech button shows "CloseSpeech" …
    virtual void speechDidOn();
    // … or "SpeechButton" again, and reports "ZQBidPopWindowSoundBtn".
    virtual void speechDidOff();

    // "抢此单将花费" (15 pt, grey) followed by the price (18 pt, red).
    static kit::AttributedText textForBidPrice(const QString &price);
    // "<price>元" (15 pt, grey), struck through but for the "元".
    static kit::AttributedText textForBidOrgPrice(const QString &price);

    // --- attribute rows ---
    kit::View *attriView() const { return attriGrid_.attriView(); }
    const QList<kit::Label *> &attriLabelKeyArray() const { return attriGrid_.keyLabels(); }
    const QList<kit::Label *> &attriLabelValueArray() const { return attriGrid_.valueLabels(); }
    const QVariantList &attriItems() const { return attriGrid_.items(); }
    const QVariantList &attriPerLineArray() const { return attriGrid_.perLineCounts(); }
    void createAttriLabelLayout() { attriGrid_.createLayout(); }
    void perLineOneAttriLabelLayout(int index) { attriGrid_.layoutOne(index); }
    void perLineTwoAttriLabelLayout(int index) { attriGrid_.layoutTwo(index); }

    static constexpr double kAttriLineGap = 15;
    static constexpr double kAttriCaptionSizeWhenEmpty = 15;

    // Colours of the cards.
    static const QColor kRed;       // 225, 47, 55
    static const QColor kBorderRed; // 215, 23, 42
    static const QColor kGrey;      // 128, 128, 128
    static const QColor kLightGrey; // 166, 166, 166

protected:
    // Object names of the parts every card has (the names its class gives them).
    struct PartNames {
        QString title, marker, timer, price, orgPrice, rob, next, speech;
    };
    // Makes the parts every card has, styled and connected. `titleWidth` fixes the title's
    // width; 0 lets it follow its text.
    void buildParts(const PartNames &names, double titleWidth);
    // Speech button, title, marker and countdown text along the top.
    void layoutHeader();
    // The grab button `gap` points below `above`, the price line and the next button, which
    // ends the card.
    void layoutFooter(QWidget *above, double gap);
    // Shows the grab price and, unless the two prices are the same text (or
    // `alwaysStrikeOriginal`), the struck original price; nothing for a missing price.
    void fillPrices(const ZQBiddingRoborderModel &model, bool alwaysStrikeOriginal);
    void setAttriView(kit::View *view) { attriGrid_.setAttriView(view); }
    // Shows the items; true when the labels were built now.
    bool updateAttributes(const QVariantList &items, const QVariantList &perLineCounts)
    {
        return attriGrid_.update(items, perLineCounts);
    }

    kit::Label *titlePart() const { return title_; }
    kit::Label *markerPart() const { return marker_; }
    kit::Label *timerPart() const { return timer_; }
    kit::Label *pricePart() const { return price_; }
    kit::Label *orgPricePart() const { return orgPrice_; }
    kit::Button *robPart() const { return rob_; }
    kit::Button *nextPart() const { return next_; }
    kit::Button *speechPart() const { return speech_; }
    kit::View *priceViewPart() const { return priceView_; }

private:
    void robOrderFinished(RobOrderOutcome code);

    std::weak_ptr<ZQRobOrderWindowImediatorDelegate> datasource_;
    std::weak_ptr<ZQBiddingRobOrderWindowViewDelegate> windowDelegate_;
    qint64 speechState_ = 0;
    QString bidID_;
    std::shared_ptr<ZQBiddingRobOrderWrapper> robBidWrapper_;
    AttributeGrid attriGrid_;

    kit::Button *speech_ = nullptr;
    kit::Label *title_ = nullptr;
    kit::Label *marker_ = nullptr;
    kit::Label *timer_ = nullptr;
    kit::Button *rob_ = nullptr;
    kit::View *priceView_ = nullptr;
    kit::Label *price_ = nullptr;
    kit::Label *orgPrice_ = nullptr;
    kit::Button *next_ = nullptr;
    bool fitTitle_ = false;
};
