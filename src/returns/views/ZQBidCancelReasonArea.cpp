/*
 * Lays out a return's reasons as a grid of toggle buttons and keeps at most one selected. Each
 * model change runs createLayout: the old buttons are detached and deleted later, new ones are
 * built from the model's source list, and placeButtons pins them two to a row. The last button is
 * also pinned to the area's bottom, so the area grows with its rows. layoutSubviews recomputes the
 * button width from the area's laid-out width and re-places the buttons only when that width
 * changes.
 */
#include "returns/views/ZQBidCancelReasonArea.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Focus.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace reasonarea {
const QColor idle = kit::rgb(224, 225, 226);
const QColor idleTitle = kit::rgb(102, 102, 102);
const QColor chosen = kit::rgb(255, 0, 0);
constexpr double screenInset = 30; // the area lies 15 points inside each screen edge
constexpr double cornerRadius = 5;
constexpr double titleSize = 14;
const QString otherReason = QStringLiteral("其他");
} // namespace reasonarea
} // namespace

ZQBidCancelReasonArea::ZQBidCancelReasonArea(QWidget *parent) : kit::View(parent)
{
    setObjectName(QStringLiteral("cancelReasonsView"));
    setBackgroundColor(Qt::white);
    // Until the area is laid out, buttons are sized from the screen: on a 375-point screen, (345 −
    // 24) / 2 = 160.5, kept as 160.
    width_ = buttonWidthFor(kit::Screen::size().width() - reasonarea::screenInset);
    // Without buttons the area takes no height from them.
    kit::makeConstraints(this, [](kit::ConstraintMaker &make) { make.height().equalTo(0.0).priorityLow(); });
    createLayout();
}

ZQBidCancelReasonArea::ZQBidCancelReasonArea(std::shared_ptr<ZQBidCancelReasonModel> reasonModel, QWidget *parent)
    : ZQBidCancelReasonArea(parent)
{
    reasonModel_ = std::move(reasonModel);
    // The delegated constructor already ran createLayout with no model; this second run builds the
    // buttons.
    createLayout();
}

ZQBidCancelReasonArea::~ZQBidCancelReasonArea() = default;

void ZQBidCancelReasonArea::setReasonModel(std::shared_ptr<ZQBidCancelReasonModel> reasonModel)
{
    reasonModel_ = std::move(reasonModel);
    // New buttons start unselected, so a new model drops any earlier choice.
    createLayout();
}

kit::Button *ZQBidCancelReasonArea::reasonButtonAtIndex(qint64 index) const
{
    // This also gives null when that slot's button was already destroyed, since the list holds
    // QPointers.
    if (index < 0 || index >= viewArrays_.size()) return nullptr;
    return viewArrays_.at(index);
}

void ZQBidCancelReasonArea::removeAllSubviews()
{
    for (const QPointer<kit::Button> &button : std::as_const(viewArrays_)) {
        if (!button) continue;
        kit::removeConstraints(button);
        button->removeFromSuperview();
        button->deleteLater(); // it may be the button whose tap led here
    }
    viewArrays_.clear();
}

void ZQBidCancelReasonArea::createLayout()
{
    removeAllSubviews();
    createConfigImageView();
    // Taken after the rebuild, so placeButtons walks only the new buttons.
    countOfViews_ = viewArrays_.size();
    placeButtons();
}

quint64 ZQBidCancelReasonArea::buttonWidthFor(double areaWidth) const
{
    // n buttons share n − 1 gaps: an area 200 wide gives (200 − 24) / 2 = 88. A width narrower
    // than one gap gives 0 instead of a negative size.
    const double w = (areaWidth - double(maxLineCount_ - 1) * widthPadding_) / double(maxLineCount_);
    return w > 0 ? quint64(w) : 0;
}

void ZQBidCancelReasonArea::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double areaWidth = bounds().width();
    // placeButtons asks for layout again, so the unchanged-width check is what ends the cycle. A
    // zero width before the first layout is ignored.
    if (areaWidth <= 0 || buttonWidthFor(areaWidth) == width_) return;
    width_ = buttonWidthFor(areaWidth);
    placeButtons();
}

void ZQBidCancelReasonArea::placeButtons()
{
    // Nothing to pin: the low-priority zero height from the constructor sets the area's height.
    if (countOfViews_ == 0) {
        kit::setNeedsLayout(this);
        return;
    }
    for (qint64 i = 0; i < countOfViews_; ++i) {
        kit::Button *button = viewArrays_.at(i);
        // With width 160, the fourth button (i = 3) sits in column 1, row 1: left 184, top 42.
        const qint64 column = i % qint64(maxLineCount_);
        const qint64 row = i / qint64(maxLineCount_);
        const bool last = i == countOfViews_ - 1;
        kit::remakeConstraints(button, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(this).offset((double(width_) + widthPadding_) * double(column));
            make.top().equalTo(this).offset((double(hight_) + hightPadding_) * double(row));
            make.width().equalTo(double(width_));
            make.height().equalTo(double(hight_));
            // Only the last button ties the area's bottom, giving the area the height of all its
            // rows.
            if (last) make.bottom().equalTo(this);
        });
    }
    kit::setNeedsLayout(this);
}

void ZQBidCancelReasonArea::createConfigImageView()
{
    if (!reasonModel_) return;
    for (const auto &item : reasonModel_->source()) {
        auto *button = new kit::Button;
        button->setObjectName(QStringLiteral("reasonButton"));
        button->setUserInteractionEnabled(true);
        button->setClipsToBounds(true);
        button->setCornerRadius(reasonarea::cornerRadius);
        button->setBackgroundColor(reasonarea::idle);
        button->setTitleColor(reasonarea::idleTitle);
        button->setTitleColor(Qt::white, kit::ControlState::Selected);
        button->setTitleFontSize(reasonarea::titleSize);
        button->setContentHorizontalAlignment(kit::HorizontalAlignment::Center);
        viewArrays_.append(button);
        addSubview(button);
        connect(button, &kit::Control::touchUpInside, this, [this, button] { clickSelect(button); });
        button->setSelected(false);
        // A null item counts as having no name, so it gets the fallback title.
        const QString name = item ? item->contentText() : QString();
        button->setTitle(OVCommonTools::isEmptyString(name) ? reasonarea::otherReason : name);
    }
    // Tab reaches the reasons where the area lies on the page, though they come after the
    // controls under it (with the server's answer).
    QList<QWidget *> order{this};
    for (const QPointer<kit::Button> &button : std::as_const(viewArrays_)) order.append(button.data());
    kit::setTabOrder(order);
}

void ZQBidCancelReasonArea::clickSelect(kit::Button *sender)
{
    if (!sender) return;
    // A tap on the selected button deselects it and leaves every other button as it was.
    sender->setSelected(!sender->isSelected());
    if (!sender->isSelected()) {
        sender->setBackgroundColor(reasonarea::idle);
        return;
    }
    sender->setBackgroundColor(reasonarea::chosen);
    // Bounded by the model's count; positions without a button yield null and are skipped.
    const qint64 count = reasonModel_ ? reasonModel_->source().size() : 0;
    for (qint64 i = 0; i < count; ++i) {
        kit::Button *other = reasonButtonAtIndex(i);
        if (!other || other == sender) continue;
        other->setBackgroundColor(reasonarea::idle);
        other->setSelected(false);
    }
}
