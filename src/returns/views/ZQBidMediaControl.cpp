/*
 * Builds the evidence grid from a media list. Each rebuild deletes the old tiles, makes one
 * tappable image tile per item (with a tagged delete badge in edit mode), appends the single
 * reused add button while there is room, and pins them four to a row. Tile width comes from the
 * screen at first, then from setMediaWidth, or, when no width is given, from the grid's laid-out
 * width capped at kMaxTileSide. Taps only reach the weakly held delegate, with indices fixed at
 * build time.
 */
#include "returns/views/ZQBidMediaControl.h"

#include "returns/views/ZQBidTapImageView.h"

#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/core/Scheduler.h"
#include "kit/ui/Display.h"
#include "kit/ui/Style.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/windows/Screen.h"

#include <QtMath>

namespace {
namespace mediagrid {
constexpr double tileGap = 7;   // between tiles and before the first column
constexpr double screenInset = 30; // the grid spans the screen less 15 points on each side
constexpr double cornerRadius = 5;
constexpr double badgeSide = 20;
// Code sent with the add tap's log event, whose type is kAddLogType.
const QString addLogCode = QStringLiteral("328");
const QString loadingText = QStringLiteral("正在加载图片...");
constexpr int loadingTextSize = 14;
} // namespace mediagrid
} // namespace

ZQBidMediaControl::ZQBidMediaControl(QWidget *parent) : kit::View(parent)
{
    setObjectName(QStringLiteral("mediaControl"));
    setBackgroundColor(Qt::white);
    // A 375-point screen gives (345 − 5 × 7) / 4 = 77.5, kept as 77.
    width_ = tileWidthFor(kit::Screen::size().width() - mediagrid::screenInset, maxLineCount_, widthPadding_);
    // Made once and reused by every rebuild; it has no parent until the first rebuild adds it.
    addButton_ = new kit::Button;
    addButton_->setObjectName(QStringLiteral("addButton"));
    addButton_->setBackgroundColor(Qt::white);
    addButton_->setBackgroundImage(OVCommonTools::imageNamed(QStringLiteral("mediaControl_addNormal")));
    addButton_->setBackgroundImage(OVCommonTools::imageNamed(QStringLiteral("mediaControl_addPress")), kit::ControlState::Highlighted);
    addButton_->setAdjustsImageWhenHighlighted(false);
    connect(addButton_, &kit::Control::touchUpInside, this, &ZQBidMediaControl::buttonClick);
    // Without tiles the grid takes no height from them.
    kit::makeConstraints(this, [](kit::ConstraintMaker &make) { make.height().equalTo(0.0).priorityLow(); });
    // Even with no list, edit mode is on and the add tile is the only view, so maxRow_ is 1.
    createLayout();
}

ZQBidMediaControl::ZQBidMediaControl(std::shared_ptr<ZQBidMediaModel> mediaModel, QWidget *parent)
    : ZQBidMediaControl(parent)
{
    mediaModel_ = std::move(mediaModel);
    createLayout();
}

ZQBidMediaControl::~ZQBidMediaControl()
{
    // The add tile may be out of the grid between rebuilds; it is the grid's all the same.
    if (addButton_ && !addButton_->parentWidget()) delete addButton_.data();
}

quint64 ZQBidMediaControl::tileWidthFor(double totalWidth, quint64 lineCount, double padding)
{
    // Four tiles take five gaps: 330 gives (330 − 35) / 4 = 73.75, kept as 73. A width too narrow
    // for the gaps gives 0.
    const double w = (totalWidth - double(lineCount + 1) * padding) / double(lineCount);
    return w > 0 ? quint64(w) : 0;
}

void ZQBidMediaControl::setMediaModel(std::shared_ptr<ZQBidMediaModel> mediaModel)
{
    mediaModel_ = std::move(mediaModel);
    edit_ = mediaModel_ ? mediaModel_->canEdit() : true;
    createLayout();
}

void ZQBidMediaControl::setEdit(bool edit)
{
    edit_ = edit;
    createLayout();
}

void ZQBidMediaControl::setMediaWidth(quint64 totalWidth)
{
    // A nonzero width stops layoutSubviews from resizing tiles, and kMaxTileSide does not apply to
    // it. Passing 0 hands sizing back to the laid-out width.
    mediaWidth_ = totalWidth;
    width_ = tileWidthFor(double(totalWidth), maxLineCount_, widthPadding_);
    createLayout();
}

QWidget *ZQBidMediaControl::imageViewAtIndex(qint64 index) const
{
    if (index < 0 || index >= viewArrays_.size()) return nullptr;
    // Past the tiles, this can return the add button, which ends the list when it is shown.
    return viewArrays_.at(index);
}

void ZQBidMediaControl::resetControl()
{
    // The tiles stay in place; only their images go, until the next rebuild sets them again.
    for (ZQBidTapImageView *tile : findChildren<ZQBidTapImageView *>(Qt::FindDirectChildrenOnly)) {
        tile->cancelImageLoad();
        tile->setImage(kit::Image());
    }
}

void ZQBidMediaControl::removeAllSubviews()
{
    // The tiles and the add tile (an overlay shown on the grid stays).
    for (const QPointer<QWidget> &view : std::as_const(viewArrays_)) {
        if (!view) continue;
        kit::removeConstraints(view);
        if (view == addButton_) {
            // Detached but kept, because the next rebuild may add it again.
            addButton_->removeFromSuperview();
            continue;
        }
        static_cast<kit::View *>(view.data())->removeFromSuperview();
        // Later: a tile's own tap may have started this rebuild.
        view->deleteLater();
    }
    viewArrays_.clear();
}

void ZQBidMediaControl::createLayout()
{
    removeAllSubviews();
    createConfigImageView();
    countOfViews_ = viewArrays_.size();
    // Rows are rounded up: five views make (5 + 3) / 4 = 2 rows; no views make 0.
    maxRow_ = (countOfViews_ + qint64(maxLineCount_) - 1) / qint64(maxLineCount_);
    placeTiles();
}

void ZQBidMediaControl::placeTiles()
{
    // With a side of 77 the step is 84, so tile i = 5 (column 1, row 1) goes 91 from the left and
    // 84 down.
    const double step = double(width_) + mediagrid::tileGap;
    for (qint64 i = 0; i < countOfViews_; ++i) {
        QWidget *view = viewArrays_.at(i);
        if (!view) continue;
        const qint64 column = i % qint64(maxLineCount_);
        const qint64 row = i / qint64(maxLineCount_);
        const bool last = i == countOfViews_ - 1;
        // New constants for the tiles' constraints (made afresh after a rebuild).
        kit::updateConstraints(view, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(this).offset(step * double(column) + mediagrid::tileGap);
            make.top().equalTo(this).offset(step * double(row));
            make.width().height().equalTo(double(width_));
            if (last) make.bottom().equalTo(this);
        });
    }
    kit::setNeedsLayout(this);
}

void ZQBidMediaControl::layoutSubviews()
{
    const double width = bounds().width();
    if (mediaWidth_ != 0 || width <= 0) return;
    // An 800-point grid would give (800 − 35) / 4 = 191, so tiles stop at 120.
    const quint64 side = std::min(kMaxTileSide, tileWidthFor(width, maxLineCount_, widthPadding_));
    // placeTiles requests layout again, so this equality check ends the cycle.
    if (side == width_) return;
    width_ = side;
    placeTiles();
}

void ZQBidMediaControl::createConfigImageView()
{
    const qint64 count = mediaModel_ ? mediaModel_->source().size() : 0;
    for (qint64 i = 0; i < count; ++i) {
        const auto item = mediaModel_->source().at(i);
        auto *tile = new ZQBidTapImageView;
        tile->setObjectName(QStringLiteral("mediaTile%1").arg(i));
        tile->setUserInteractionEnabled(true);
        tile->setClipsToBounds(true);
        tile->setCornerRadius(mediagrid::cornerRadius);
        tile->setContentMode(kit::ContentMode::AspectFill);
        tile->setBackgroundColor(Qt::white);
        viewArrays_.append(tile);
        addSubview(tile);
        // The index is fixed at build time; it matches the list position only until the list
        // changes without a rebuild.
        tile->setTapBlock(kit::guard(this, [this, i] {
            if (ZQBidMediaControlDelegate *d = delegate_.get()) d->mediaControlDidSelectAtIndex(this, i);
        }));
        // The badge is added after setTapBlock made the cover button, so the badge lies above the
        // cover and its tap does not reach the tile.
        if (edit_) {
            auto *badge = new kit::Button;
            badge->setObjectName(QStringLiteral("deleteBadge"));
            // deleteButtonClick takes the index back from this tag.
            badge->setTag(kDeleteTagBase + int(i));
            badge->setBackgroundImage(OVCommonTools::imageNamed(QStringLiteral("deleteMedia")));
            badge->setBackgroundImage(OVCommonTools::imageNamed(QStringLiteral("deleteMediaPress")), kit::ControlState::Highlighted);
            badge->setAdjustsImageWhenHighlighted(false);
            tile->addSubview(badge);
            connect(badge, &kit::Control::touchUpInside, this, [this, badge] { deleteButtonClick(badge); });
            kit::makeConstraints(badge, [&](kit::ConstraintMaker &make) {
                make.top().right().equalTo(tile);
                make.width().height().equalTo(mediagrid::badgeSide);
            });
        }
        if (item) setTileImage(tile, *item);
    }
    // A full list gets no add tile; with one fewer, the add tile takes the next free slot.
    if (edit_ && quint64(count) < maxSourceCount_) {
        viewArrays_.append(addButton_.data());
        addSubview(addButton_);
        addButton_->show(); // taken out of the grid by the last rebuild, which hid it
    }
}

void ZQBidMediaControl::setTileImage(ZQBidTapImageView *tile, const ZQBidMediaModelItem &item)
{
    // An image held in the item shows at once, without a download.
    if (!item.thumbImage().isNull()) {
        tile->setImage(kit::Image(item.thumbImage()));
        return;
    }
    // The thumbnail address is preferred; with neither address, the tile stays blank.
    const QString address = !item.thumbImageURL().isEmpty() ? item.thumbImageURL() : item.sourceURL();
    if (address.isEmpty()) return;
    // The tile's size in pixels, not the full picture.
    const auto pixels = qint64(double(width_) * kit::Display::scale());
    tile->setImageUrl(QUrl(ZQBiddingURLProxy::resizeImageURL(address, pixels, pixels)),
                      OVCommonTools::imageNamed(QStringLiteral("defaultPhoto")));
}

void ZQBidMediaControl::buttonClick()
{
    ZQLogEventManager::trackLogEventWithEventType(kAddLogType, UsageEventRecord::withUser(mediagrid::addLogCode));
    // The overlay would last 1.5 s, but the delayed report hides it after 0.5 s.
    kit::Hud::showText(this, mediagrid::loadingText, kAddReportDelay + 1.0)
        ->setTextFont(kit::systemFont(mediagrid::loadingTextSize));
    // A short bounce of the add tile.
    if (QPointer<kit::Button> add = addButton_; add) {
        // The QPointer is captured, so a button destroyed mid-bounce is not touched by the second
        // half.
        kit::Animation::animate(0.1, [add] { kit::ui::setTransform(add, QTransform::fromScale(0.8, 0.8)); },
                                [add](bool) {
                                    if (add) kit::Animation::animate(0.1, [add] { kit::ui::setTransform(add, QTransform()); });
                                });
    }
    // The delegate is asked only after the delay; a delegate that is gone by then gets nothing.
    kit::Scheduler::main()->after(kAddReportDelay, kit::guard(this, [this] {
                                      kit::Hud::hideAll(this, true);
                                      if (ZQBidMediaControlDelegate *d = delegate_.get()) d->mediaControlAddPic(this);
                                  }));
}

void ZQBidMediaControl::deleteButtonClick(kit::Button *badge)
{
    // Tag 1003 reports index 3.
    if (ZQBidMediaControlDelegate *d = delegate_.get()) d->mediaControlDeletePicAtIndex(this, badge->tag() - kDeleteTagBase);
}
