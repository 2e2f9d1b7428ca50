/*
 * Shows how a return stands and, when opened with addEvidence_, takes the one supplementary
 * evidence upload. viewDidLoad builds the form and then starts the information request.
 * dataSourceDidFinish fills the labels from that answer and keeps the return's own id in
 * cancelOrderId_, and a non-empty id enables the submit button. submitOrder checks the photo grid,
 * logs and asks for confirmation; only a confirmed choice reaches submitEvidence. The upload's
 * answer comes back through dataSourceDidFinish or dataSourceFailed under the add-evidence tag.
 * The media model, grid and submit button exist only with the evidence area, so holdsUnsentInput,
 * submitOrder and the information answer check for them before use.
 */
#include "returns/pages/ZQBidCancelStatusViewController.h"

#include "returns/pages/ReturnDescription.h"
#include "returns/requests/ReturnCalls.h"
#include "returns/requests/ZQBidAddEvidenceDataSource.h"
#include "returns/views/ZQBidMediaControl.h"

#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

namespace {
namespace statuspage {
const QColor pageGrey = kit::rgb(244, 249, 250);
const QColor line = kit::rgb(223, 223, 223);
const QColor labelGrey = kit::rgb(128, 128, 128);
// Side inset of the rows, and the gap above and below each separator.
constexpr double margin = 15;
const QString twoSpaces = QStringLiteral("  ");
const QString resultPrefix = QStringLiteral("处理结果:");
const QString choosePhotos = QStringLiteral("请选择图片，补交证据后再提交！");
const QString onlyOnce = QStringLiteral("您只有一次补交证据的机会，确定提交？");
// Event code and type that submitOrder logs once the grid holds photos, before the confirmation is
// asked.
const QString submitLogCode = QStringLiteral("329");
constexpr qint64 submitLogType = 34;

// Adds a separator to `part` and returns it unconstrained; each caller sets its top, sides and
// 1-point height.
kit::View *lineIn(kit::View *part)
{
    auto *l = new kit::View;
    l->setBackgroundColor(line);
    part->addSubview(l);
    return l;
}

// Builds a label that has no parent yet; the caller adds it to a view. The object name is set only
// when `name` is given.
kit::Label *label(const QString &text, double size, const QColor &color, const char *name = nullptr)
{
    auto *l = new kit::Label(text);
    l->setFontSize(size);
    l->setTextColor(color);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

// The value of a line: the text, or two spaces for an empty one.
QString lineValue(const QString &text) { return text.isEmpty() ? twoSpaces : text; }
} // namespace statuspage
} // namespace

ZQBidCancelStatusViewController::ZQBidCancelStatusViewController(QString orderId, bool addEvidence)
    : ReturnFormPage(std::move(orderId)), addEvidence_(addEvidence)
{
}

ZQBidCancelStatusViewController::~ZQBidCancelStatusViewController() = default;

// The views are built before the request starts, so every label that dataSourceDidFinish writes to
// exists when the answer arrives.
void ZQBidCancelStatusViewController::viewDidLoad()
{
    ReturnPage::viewDidLoad();
    buildViews();
    startInformationRequest();
}

// Stacks the information part under the scroll content: separator, result, separator, section
// title, inset separator, then the caption and value rows. The last separator is pinned to the
// part's bottom, and that gives the part its height.
void ZQBidCancelStatusViewController::buildViews()
{
    using namespace statuspage;
    kit::View *root = pageView();
    root->setBackgroundColor(pageGrey);
    buildScrollView(200);
    kit::View *content = scrollContentView();

    auto *part = new kit::View;
    part->setObjectName(QStringLiteral("baseInfoPartView"));
    part->setBackgroundColor(Qt::white);
    content->addSubview(part);
    kit::makeConstraints(part, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(content).offset(10);
        make.left().right().equalTo(content);
    });
    kit::View *topLine = lineIn(part);
    kit::makeConstraints(topLine, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(part);
        make.height().equalTo(1);
    });
    // Starts as the bare prefix; dataSourceDidFinish appends the result after it.
    cancelStatusLabel_ = label(resultPrefix, 15, Qt::black, "cancelStatusLabel");
    cancelStatusLabel_->setNumberOfLines(1);
    part->addSubview(cancelStatusLabel_);
    kit::makeConstraints(cancelStatusLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(topLine)).offset(margin);
        make.left().equalTo(part).offset(margin);
        make.right().equalTo(part).offset(-margin);
    });
    kit::View *secondLine = lineIn(part);
    kit::makeConstraints(secondLine, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(cancelStatusLabel_)).offset(margin);
        make.left().right().equalTo(part);
        make.height().equalTo(1);
    });
    auto *infoTag = label(QStringLiteral("退单信息"), 14, Qt::black);
    part->addSubview(infoTag);
    kit::makeConstraints(infoTag, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(secondLine)).offset(margin);
        make.left().equalTo(part).offset(margin);
    });
    kit::View *thirdLine = lineIn(part);
    kit::makeConstraints(thirdLine, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(infoTag)).offset(margin);
        // This separator starts at the margin, unlike the full-width ones above it.
        make.left().equalTo(part).offset(margin);
        make.right().equalTo(part);
        make.height().equalTo(1);
    });

    // Caption and value rows: a 64 × 15 caption, the value 5 points to its right.
    auto caption = [&](const QString &text, QWidget *above, double gap) {
        auto *c = label(text, 14, labelGrey);
        part->addSubview(c);
        kit::makeConstraints(c, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(kit::bottomOf(above)).offset(gap);
            make.left().equalTo(infoTag);
            make.width().equalTo(64);
        });
        return c;
    };
    // Places a value on its caption's vertical centre, 5 to the caption's right, stretched to the
    // right margin and as tall as the caption.
    auto value = [&](kit::Label *v, kit::Label *front) {
        part->addSubview(v);
        kit::makeConstraints(v, [&](kit::ConstraintMaker &make) {
            make.centerY().equalTo(front);
            make.left().equalTo(kit::rightOf(front)).offset(5);
            make.right().equalTo(part).offset(-margin);
            make.height().equalTo(front);
        });
    };
    // The first row sits a margin below the inset separator; each later row hangs 10 below the one
    // before.
    auto *idFront = caption(QStringLiteral("订单ID :"), thirdLine, margin);
    // The order id is known from the constructor, so this row is filled now and not by the answer.
    orderIdLabel_ = label(orderId(), 14, Qt::black, "orderIdLabel");
    value(orderIdLabel_, idFront);
    auto *reasonFront = caption(QStringLiteral("退单原因:"), idFront, 10);
    cancelReasonLabel_ = label(QString(), 14, Qt::black, "cancelReasonLabel");
    value(cancelReasonLabel_, reasonFront);
    auto *detailFront = caption(QStringLiteral("详细描述:"), reasonFront, 10);
    reasonDetailLabel_ = label(twoSpaces, 14, Qt::black, "reasonDetailLabel");
    // Unlimited lines, so a long description pushes the evidence row and the bottom separator
    // down. Its top follows the reason value, not the reason caption.
    reasonDetailLabel_->setNumberOfLines(0);
    part->addSubview(reasonDetailLabel_);
    kit::makeConstraints(reasonDetailLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(cancelReasonLabel_)).offset(10);
        make.left().equalTo(kit::rightOf(detailFront)).offset(5);
        make.right().equalTo(part).offset(-margin);
    });
    evidenceLabel_ = label(twoSpaces, 14, Qt::black, "evidenceLabel");
    evidenceLabel_->setNumberOfLines(1);
    part->addSubview(evidenceLabel_);
    auto *evidenceFront = label(QStringLiteral("上传证据:"), 14, labelGrey);
    part->addSubview(evidenceFront);
    // Unlike the other rows, the evidence value is placed first, under the description, and its
    // caption follows the value's centre. This keeps the row below a description of several lines.
    kit::makeConstraints(evidenceLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(reasonDetailLabel_)).offset(10);
        make.left().equalTo(kit::rightOf(evidenceFront)).offset(5);
        make.right().equalTo(part).offset(-margin);
        make.height().equalTo(evidenceFront);
    });
    kit::makeConstraints(evidenceFront, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(evidenceLabel_);
        make.left().equalTo(detailFront);
        make.width().equalTo(64);
    });
    kit::View *bottomLine = lineIn(part);
    kit::makeConstraints(bottomLine, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(evidenceFront)).offset(margin);
        make.left().right().bottom().equalTo(part);
        make.height().equalTo(1);
    });

    // Without addEvidence_ there is no evidence area, and mediaModel_, mediaControl_ and
    // submitButton_ stay null.
    if (addEvidence_) buildEvidenceArea(content, part);
}

// Hangs under the information part: a title, a separator, a white area holding the photo grid
// inset 11 at top and bottom, another separator, then the submit block.
void ZQBidCancelStatusViewController::buildEvidenceArea(kit::View *content, kit::View *above)
{
    using namespace statuspage;
    auto *part = new kit::View;
    part->setObjectName(QStringLiteral("bottomPhotoPartView"));
    content->addSubview(part);
    kit::makeConstraints(part, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(above));
        make.left().right().equalTo(content);
    });
    auto *tag = label(QStringLiteral("补交证据"), 14, labelGrey);
    part->addSubview(tag);
    kit::makeConstraints(tag, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(part).offset(10);
        make.left().equalTo(part).offset(margin);
    });
    kit::View *topLine = lineIn(part);
    kit::makeConstraints(topLine, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(tag)).offset(10);
        make.left().right().equalTo(part);
        make.height().equalTo(1);
    });
    auto *area = new kit::View;
    area->setObjectName(QStringLiteral("mediaControlView"));
    area->setBackgroundColor(Qt::white);
    part->addSubview(area);
    kit::makeConstraints(area, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(topLine));
        make.left().right().equalTo(part);
    });
    // The grid is built on this model; submitOrder and the upload read the photos from it.
    mediaModel_ = kit::make<ZQBidMediaModel>();
    mediaControl_ = new ZQBidMediaControl(mediaModel_);
    mediaControl_->setDelegate(this);
    area->addSubview(mediaControl_);
    kit::makeConstraints(mediaControl_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(area).offset(11);
        make.bottom().equalTo(area).offset(-11);
        make.left().equalTo(area).offset(margin);
        make.right().equalTo(area).offset(-margin);
    });
    kit::View *bottomLine = lineIn(part);
    kit::makeConstraints(bottomLine, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(area));
        make.left().right().equalTo(part);
        make.height().equalTo(1);
    });
    submitButton_ = buildBubbleAndSubmit(part, bottomLine, content, part);
    // Pinning the button to the part's bottom gives the evidence part its height.
    kit::makeConstraints(submitButton_, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(part); });
    // The upload names the return by its own id: not before the information brought it.
    submitButton_->setEnabled(false);
    submitButton_->setBackgroundColor(kit::rgb(255, 0, 0));
    // A tap reaches only submitOrder; the confirmation and the upload follow from there.
    connect(submitButton_, &kit::Control::touchUpInside, this, &ZQBidCancelStatusViewController::submitOrder);
    installSubmitKeys(submitButton_, nullptr);
}

bool ZQBidCancelStatusViewController::holdsUnsentInput() const
{
    // True only while the grid holds photos and the upload has not been accepted; a page without
    // the evidence area has no model and answers false.
    return !isAccepted() && mediaModel_ && !mediaModel_->source().isEmpty();
}

void ZQBidCancelStatusViewController::submitOrder()
{
    using namespace statuspage;
    // An absent model or an empty grid is refused here with a warning, before anything is logged
    // or asked.
    if (!mediaModel_ || mediaModel_->source().isEmpty()) {
        showWarningViewWithTitle(kNoticeTitle, choosePhotos);
        return;
    }
    ZQLogEventManager::trackLogEventWithEventType(submitLogType, UsageEventRecord::withUser(submitLogCode));
    // Choice 1 is the second button, the confirming one; cancelling sends nothing. The return id
    // and the model are read when the choice is made, not when the popup opens.
    kit::DialogPresenter::shared()->showPopup(kNoticeTitle, onlyOnce, {QStringLiteral("取消"), QStringLiteral("确定")}, 1,
                                              kit::guard(this, [this](int choice) {
                                                  if (choice == 1) submitEvidence(orderId(), cancelOrderId_, mediaModel_);
                                              }));
}

void ZQBidCancelStatusViewController::submitEvidence(const QString &orderId, const QString &cancelOrderId,
                                                     const std::shared_ptr<ZQBidMediaModel> &mediaModel)
{
    // A refused call never starts, so no answer will come for it; its outcome goes to reportUnsent
    // instead.
    beginSubmission();
    // The page keeps no reference to the data source; its answer reaches this page through
    // asDelegate().
    auto upload = kit::make<ZQBidAddEvidenceDataSource>(asDelegate());
    const auto outcome = upload->submitEvidenceWithOrderId(orderId, cancelOrderId, mediaModel);
    if (outcome != ReturnCalls::Sent) reportUnsent(outcome);
}

void ZQBidCancelStatusViewController::dataSourceDidFinish(OVDataSource *dataSource)
{
    using namespace statuspage;
    if (!dataSource) return;
    // The information answer fills the labels and keeps the return's own id.
    if (dataSource->networkTag() == EZQNetworkCancelOrderTag) {
        const QVariant data = ReturnCalls::resultData(dataSource->data());
        // An answer without a dictionary under "data" changes nothing, so the placeholders stay
        // and the button stays disabled.
        if (!data.isValid()) return;
        const auto field = [&](const char *key) { return ReturnCalls::text(kit::lookup(data, QLatin1String(key))); };
        // An absent or null cancelResult reads as empty text, so the label shows only the prefix.
        cancelStatusLabel_->setText(resultPrefix + field("cancelResult"));
        cancelReasonLabel_->setText(lineValue(field("cancelReason")));
        const QString detail = field("detailDesc");
        // An empty description keeps the two-space placeholder; a non-empty one is shown
        // unescaped.
        reasonDetailLabel_->setText(detail.isEmpty() ? twoSpaces : ReturnDescription::unescaped(detail).value_or(QString()));
        evidenceLabel_->setText(lineValue(field("evidence")));
        // The answer's "orderId" is the return's own id, not the order id shown in the form; an
        // empty one leaves submit disabled.
        cancelOrderId_ = field("orderId");
        if (submitButton_) submitButton_->setEnabled(!cancelOrderId_.isEmpty());
        relayout();
        return;
    }
    if (dataSource->networkTag() != EZQNetworkAddEvidenceTag) return;
    const auto verdict = ReturnCalls::verdict(dataSource->data());
    // endSubmission gets false only for a verdict of 0, and true for a missing or non-zero one,
    // before any dialog. Without result.data the submission ends with no message.
    endSubmission(!verdict || *verdict != 0);
    if (!verdict) return;
    // 0 means accepted; any other status is a refusal and shows the failure warning.
    if (*verdict == 0) reportAccepted(mediaModel_);
    else showWarningViewWithTitle(kNoticeTitle, kSubmitFailed);
}

void ZQBidCancelStatusViewController::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    // A failed upload ends the submission with true, as a refused one does; any other failure only
    // hides the HUD views.
    if (dataSource && dataSource->networkTag() == EZQNetworkAddEvidenceTag) endSubmission(true);
    else hideAllHUDView();
    // When reactToCommonFailure handles the error, no page warning follows.
    if (reactToCommonFailure(error) || !dataSource) return;
    // A failed upload always warns; a failed information request warns only when the error has a
    // description.
    if (dataSource->networkTag() == EZQNetworkAddEvidenceTag) showWarningViewWithTitle(kNoticeTitle, kSubmitFailed);
    else if (dataSource->networkTag() == EZQNetworkCancelOrderTag && !error.localizedDescription.isEmpty())
        showWarningViewWithTitle(kNoticeTitle, error.localizedDescription);
}
