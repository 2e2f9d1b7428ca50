/*
 * Builds the parts of a detail row's look that components share: the grey row with a white
 * bordered card, a heading, a hairline under it, and caption and value labels. A component's
 * constructor creates the card first and then places the others inside it. It also hands the
 * component its model as a detail model.
 */
#include "detail/framework/ZQDetailBaseComponent.h"

#include "detail/framework/ZQDetailModel.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

ZQDetailBaseComponent::ZQDetailBaseComponent(QWidget *parent) : ZQBaseCommonOrderCell(parent) {}

ZQDetailBaseComponent::~ZQDetailBaseComponent() = default;

// Adds nothing to the inherited update; a component calls this first and then fills its own
// labels.
void ZQDetailBaseComponent::updateCell() { ZQBaseCommonOrderCell::updateCell(); }

QColor ZQDetailBaseComponent::rowColor() { return kit::rgb(250, 250, 250); }
QColor ZQDetailBaseComponent::borderColor() { return kit::rgb(223, 223, 223); }
QColor ZQDetailBaseComponent::captionColor() { return kit::rgb(128, 128, 128); }
QColor ZQDetailBaseComponent::valueColor() { return kit::rgb(51, 51, 51); }

std::shared_ptr<ZQDetailModel> ZQDetailBaseComponent::detailModel() const
{
    // Null when there is no model or when the model is not a ZQDetailModel, so callers check
    // before use.
    return std::dynamic_pointer_cast<ZQDetailModel>(cellModel());
}

kit::View *ZQDetailBaseComponent::makeContainer()
{
    // Colours the whole row, so the 10-point gaps around the card show grey.
    contentView()->setBackgroundColor(rowColor());
    auto *card = new kit::View(contentView());
    card->setObjectName(QStringLiteral("containerView"));
    card->setBackgroundColor(Qt::white);
    card->setBorder(kHairline, borderColor());
    kit::makeConstraints(card, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::topOf(contentView())).offset(kCardInset);
        make.left().equalTo(kit::leftOf(contentView())).offset(kCardInset);
        make.right().equalTo(kit::rightOf(contentView())).offset(-kCardInset);
        // No bottom inset: the card ends on the row's bottom, so the row's only grey above the
        // card is the 10-point top gap.
        make.bottom().equalTo(kit::bottomOf(contentView()));
    });
    return card;
}

kit::Label *ZQDetailBaseComponent::makeTitle(kit::View *card)
{
    auto *title = new kit::Label(card);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFontSize(kTitleFontSize);
    title->setTextColor(Qt::black);
    title->setTextAlignment(kit::TextAlignment::Left);
    kit::makeConstraints(title, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card)).offset(kPadding);
        make.top().equalTo(kit::topOf(card)).offset(kTitleTop);
        // Only the left, top and right are pinned, so the title's text sets its height, and a
        // hairline placed below it moves with it.
        make.right().equalTo(kit::rightOf(card)).offset(-kPadding);
    });
    return title;
}

kit::View *ZQDetailBaseComponent::makeSeparator(kit::View *card, QWidget *below)
{
    auto *line = new kit::View(card);
    line->setObjectName(QStringLiteral("separateView"));
    line->setBackgroundColor(borderColor());
    kit::makeConstraints(line, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card));
        make.right().equalTo(kit::rightOf(card));
        // Spans the card from edge to edge without padding; under a title of height h at 14, it
        // sits at 28 + h.
        make.top().equalTo(kit::bottomOf(below)).offset(kTitleTop);
        make.height().equalTo(kHairline);
    });
    return line;
}

kit::Label *ZQDetailBaseComponent::makeCaption(QWidget *parent, const QString &name, const QString &text)
{
    auto *caption = new kit::Label(parent);
    caption->setObjectName(name);
    caption->setFontSize(kTextFontSize);
    caption->setTextColor(captionColor());
    // Sets no alignment and no constraints: the caller positions the caption.
    caption->setText(text);
    return caption;
}

kit::Label *ZQDetailBaseComponent::makeValue(QWidget *parent, const QString &name)
{
    auto *value = new kit::Label(parent);
    value->setObjectName(name);
    value->setFontSize(kTextFontSize);
    value->setTextColor(valueColor());
    value->setTextAlignment(kit::TextAlignment::Left);
    // Starts empty, and the caller also makes its constraints.
    return value;
}
