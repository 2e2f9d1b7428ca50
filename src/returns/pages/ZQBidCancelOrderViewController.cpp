/*
 * Builds the return application form inside the page's growing scroll view, fills its reasons from
 * the return information, and checks and sends the application. viewDidLoad builds every view
 * before it sends the information request, so the answer finds the reason area. Both answers
 * arrive in dataSourceDidFinish and dataSourceFailed, told apart by their network tag. The
 * information answer replaces reasonModel_ and relays the page out. "提交" runs applyToSubmit's
 * checks, and without photos a confirmation popup, before submitToCancel starts the overlay and
 * sends. The submission answer ends the overlay and reports the outcome. chosenReasonId pairs
 * reason button i with model item i, so the area and reasonModel_ must always hold the same list.
 */
#include "returns/pages/ZQBidCancelOrderViewController.h"

#include "returns/pages/ReturnDescription.h"
#include "returns/requests/ReturnCalls.h"
#include "returns/requests/ZQBidCancelSubmitDataSource.h"
#include "returns/views/ZQBidCancelReasonArea.h"
#include "returns/views/ZQBidMediaControl.h"

#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

namespace {
namespace applypage {
const QColor pageGrey = kit::rgb(244, 249, 250);
const QColor line = kit::rgb(223, 223, 223);
constexpr double margin = 15;
const QString chooseReason = QStringLiteral("请选择退单原因！");
const QString writeDescription = QStringLiteral("请填写详细描述！");
const QString tooLong = QStringLiteral("详细描述不能超过300个字");
const QString askNoEvidence = QStringLiteral("您未上传证据，上传图片证据有助于通过审核，确定直接提交？");
const QString addEvidence = QStringLiteral("上传证据");
const QString submitDirectly = QStringLiteral("直接提交");
const QString illegalCharacters = QStringLiteral("详细描述中含有表情等非法字符，请检查去除后在提交！");
const QString submitLogCode = QStringLiteral("329");
constexpr qint64 submitLogType = 34;
const QString addPicEvent = QStringLiteral("ZQBidCOAddPicBtn");
const QString submitEvent = QStringLiteral("ZQBidCOSubmitBtn");

// A white section with no height of its own: the callers pin a 1-point line to its bottom, and
// that line's chain of views sets the section's height.
kit::View *whiteSection(const char *name)
{
    auto *v = new kit::View;
    v->setObjectName(QLatin1String(name));
    v->setBackgroundColor(Qt::white);
    return v;
}

// A grey rule inside `section`; the callers give it a height of 1 and its position.
kit::View *lineIn(kit::View *section)
{
    auto *l = new kit::View;
    l->setBackgroundColor(line);
    section->addSubview(l);
    return l;
}

kit::Label *label(const QString &text, double size, const QColor &color)
{
    auto *l = new kit::Label(text);
    l->setFontSize(size);
    l->setTextColor(color);
    return l;
}
} // namespace applypage
} // namespace

const QString ZQBidCancelOrderViewController::kPlaceholder = QStringLiteral("请详细描述服务过程及退单原因，有助于提高审核通过率哦~");

ZQBidCancelOrderViewController::ZQBidCancelOrderViewController(QString orderId) : ReturnFormPage(std::move(orderId)) {}

ZQBidCancelOrderViewController::~ZQBidCancelOrderViewController() = default;

void ZQBidCancelOrderViewController::viewDidLoad()
{
    ReturnPage::viewDidLoad();
    buildViews();
    startInformationRequest();
}

void ZQBidCancelOrderViewController::buildViews()
{
    using namespace applypage;
    kit::View *root = pageView();
    root->setBackgroundColor(pageGrey);
    // The content view is at least 200 points taller than the page, so the submit button under the
    // form can be scrolled into view.
    buildScrollView(200);
    kit::View *content = scrollContentView();

    // The order and its reasons.
    kit::View *base = whiteSection("baseInfoView");
    content->addSubview(base);
    kit::makeConstraints(base, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(content).offset(10);
        make.left().right().equalTo(content);
    });
    kit::View *topLine = lineIn(base);
    kit::makeConstraints(topLine, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(base);
        make.height().equalTo(1);
    });
    auto *idFront = label(QStringLiteral("订单ID"), 15, Qt::black);
    base->addSubview(idFront);
    kit::makeConstraints(idFront, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(topLine)).offset(margin);
        make.left().equalTo(base).offset(margin);
        make.width().equalTo(64);
    });
    orderIdLabel_ = label(orderId(), 15, Qt::black);
    orderIdLabel_->setObjectName(QStringLiteral("orderIdLabel"));
    base->addSubview(orderIdLabel_);
    kit::makeConstraints(orderIdLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(idFront)).offset(5);
        make.centerY().equalTo(idFront);
        make.right().equalTo(base).offset(-margin);
    });
    kit::View *secondLine = lineIn(base);
    kit::makeConstraints(secondLine, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(idFront)).offset(margin);
        make.left().right().equalTo(base);
        make.height().equalTo(1);
    });
    auto *reasonTag = label(QStringLiteral("退单原因"), 14, Qt::black);
    base->addSubview(reasonTag);
    kit::makeConstraints(reasonTag, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(secondLine)).offset(margin);
        make.left().equalTo(base).offset(margin);
    });
    // An empty model until the information answer replaces it in dataSourceDidFinish.
    reasonModel_ = kit::make<ZQBidCancelReasonModel>();
    cancelReasonsView_ = new ZQBidCancelReasonArea(reasonModel_);
    cancelReasonsView_->setObjectName(QStringLiteral("cancelReasonsView"));
    base->addSubview(cancelReasonsView_);
    kit::makeConstraints(cancelReasonsView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(reasonTag)).offset(margin);
        make.left().equalTo(base).offset(margin);
        make.right().equalTo(base).offset(-margin);
    });
    // Pinned to the section's bottom, this line gives `base` its height: 1 + 15 + id row + 15 + 1
    // + 15 + tag + 15 + reason area + 15 + 1.
    kit::View *baseBottom = lineIn(base);
    kit::makeConstraints(baseBottom, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(cancelReasonsView_)).offset(margin);
        make.left().right().bottom().equalTo(base);
        make.height().equalTo(1);
    });

    // The description and the evidence.
    auto *detailTag = label(QStringLiteral("详细描述"), 14, kit::rgb(128, 128, 128));
    content->addSubview(detailTag);
    kit::makeConstraints(detailTag, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(base)).offset(10);
        make.left().equalTo(content).offset(margin);
    });
    kit::View *bottom = whiteSection("bottomInfoView");
    content->addSubview(bottom);
    kit::makeConstraints(bottom, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(detailTag)).offset(10);
        make.left().right().equalTo(content);
    });
    kit::View *detailTop = lineIn(bottom);
    kit::makeConstraints(detailTop, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(bottom);
        make.height().equalTo(1);
    });
    reasonDetailTextView_ = new kit::TextView;
    reasonDetailTextView_->setObjectName(QStringLiteral("reasonDetailTextView"));
    reasonDetailTextView_->setPlaceholder(kPlaceholder);
    reasonDetailTextView_->setTextColor(kit::rgb(81, 81, 81));
    reasonDetailTextView_->setFontSize(15);
    reasonDetailTextView_->setBackgroundColor(Qt::white);
    reasonDetailTextView_->setDelegate(this);
    bottom->addSubview(reasonDetailTextView_);
    kit::makeConstraints(reasonDetailTextView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(detailTop)).offset(9);
        make.left().equalTo(bottom).offset(10);
        make.right().equalTo(bottom).offset(-8);
        make.height().equalTo(120);
    });
    limitNumsLabel_ = label(ReturnDescription::counterText(0), 14, kit::rgb(166, 166, 166));
    limitNumsLabel_->setObjectName(QStringLiteral("limitNumsLabel"));
    bottom->addSubview(limitNumsLabel_);
    kit::makeConstraints(limitNumsLabel_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(bottom).offset(-margin);
        make.top().equalTo(kit::bottomOf(reasonDetailTextView_)).offset(5);
    });
    mediaModel_ = kit::make<ZQBidMediaModel>();
    mediaControl_ = new ZQBidMediaControl(mediaModel_);
    mediaControl_->setDelegate(this);
    bottom->addSubview(mediaControl_);
    kit::makeConstraints(mediaControl_, [&](kit::ConstraintMaker &make) {
        // 30 points below the text view leaves room for the counter, which sits 5 points below it.
        make.top().equalTo(kit::bottomOf(reasonDetailTextView_)).offset(30);
        make.left().equalTo(bottom).offset(margin);
        make.right().equalTo(bottom).offset(-margin);
    });
    // Pinned to the section's bottom, this line sizes `bottom` to end 11 points under the grid.
    kit::View *detailBottom = lineIn(bottom);
    kit::makeConstraints(detailBottom, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(mediaControl_)).offset(11);
        make.left().right().bottom().equalTo(bottom);
        make.height().equalTo(1);
    });

    // The bubble and the button go under the `bottom` section, with their left and right insets
    // measured from the content view.
    submitButton_ = buildBubbleAndSubmit(content, bottom, content, content);
    connect(submitButton_, &kit::Control::touchUpInside, this, &ZQBidCancelOrderViewController::applyToSubmit);
    installSubmitKeys(submitButton_, reasonDetailTextView_);
}

// The description gives up focus before the page goes. A presented page is dismissed; a pushed one
// is popped.
void ZQBidCancelOrderViewController::backAction()
{
    if (reasonDetailTextView_) reasonDetailTextView_->resignFirstResponder();
    if (presentingPage()) dismissPage(true);
    else ReturnPage::backAction();
}

// The first selected button wins; it returns an empty id when no button is selected or the
// matching item is null. Example: reasons [A, B] with button 1 selected gives B's id.
QString ZQBidCancelOrderViewController::chosenReasonId() const
{
    if (!reasonModel_ || !cancelReasonsView_) return {};
    for (qint64 i = 0; i < reasonModel_->source().size(); ++i) {
        kit::Button *button = cancelReasonsView_->reasonButtonAtIndex(i);
        if (!button || !button->isSelected()) continue;
        const auto &item = reasonModel_->source().at(i);
        return item ? item->cancelReasonId() : QString();
    }
    return {};
}

// Once the application is accepted, nothing counts as unsent. Before that, any text other than the
// placeholder, any photo, or any selected reason button does.
bool ZQBidCancelOrderViewController::holdsUnsentInput() const
{
    if (isAccepted()) return false;
    const QString text = reasonDetailTextView_ ? reasonDetailTextView_->text() : QString();
    if (!text.isEmpty() && text != kPlaceholder) return true;
    if (mediaModel_ && !mediaModel_->source().isEmpty()) return true;
    if (!cancelReasonsView_) return false;
    for (const QPointer<kit::Button> &button : cancelReasonsView_->viewArrays())
        if (button && button->isSelected()) return true;
    return false;
}

// The checks run in this order and each stops at its own notice. Example: with a reason chosen and
// 301 units of text, only the "too long" notice shows. With photos, the log and report events go
// out and the application is sent at once.
void ZQBidCancelOrderViewController::applyToSubmit()
{
    using namespace applypage;
    const QString reasonId = chosenReasonId();
    if (OVCommonTools::isEmptyString(reasonId)) {
        showWarningViewWithTitle(kNoticeTitle, chooseReason);
        return;
    }
    const QString text = reasonDetailTextView_ ? reasonDetailTextView_->text() : QString();
    if (OVCommonTools::isEmptyString(text) || text == kPlaceholder) {
        showWarningViewWithTitle(kNoticeTitle, writeDescription);
        return;
    }
    if (text.size() > ReturnDescription::kMaxLength) {
        showWarningViewWithTitle(kNoticeTitle, tooLong);
        return;
    }
    if (!mediaModel_->source().isEmpty()) {
        ZQLogEventManager::trackLogEventWithEventType(submitLogType, UsageEventRecord::withUser(submitLogCode));
        kit::Reporters::shared()->event(submitEvent, submitEvent);
        submitToCancel(orderId(), reasonId, text, mediaModel_);
        return;
    }
    // Choice index 1 is "直接提交"; "上传证据" only closes the popup. The description is read again when
    // the choice is made.
    kit::DialogPresenter::shared()->showPopup(kNoticeTitle, askNoEvidence, {addEvidence, submitDirectly}, 1,
                                              kit::guard(this, [this, reasonId](int choice) {
                                                  if (choice != 1) return;
                                                  kit::Reporters::shared()->event(submitEvent, submitEvent);
                                                  submitToCancel(orderId(), reasonId,
                                                                 reasonDetailTextView_ ? reasonDetailTextView_->text() : QString(),
                                                                 mediaModel_);
                                              }));
}

// The emoji and UTF-8 check comes before beginSubmission, so a refused text never shows the
// overlay or turns the button off.
void ZQBidCancelOrderViewController::submitToCancel(const QString &orderId, const QString &cancelReasonId, const QString &reasonDetail,
                                                    const std::shared_ptr<ZQBidMediaModel> &mediaModel)
{
    using namespace applypage;
    // A text with half a surrogate pair has no UTF-8 form to send either.
    if (OVCommonTools::containEmoji(reasonDetail) || !ReturnDescription::hasUtf8Form(reasonDetail)) {
        showWarningViewWithTitle(kNoticeTitle, illegalCharacters);
        return;
    }
    // Editing ends before the overlay takes the page's mouse and keys.
    if (reasonDetailTextView_) reasonDetailTextView_->resignFirstResponder();
    beginSubmission();
    // The data source reports back to this page through its weak delegate. The escaped text is
    // what goes out, and any outcome other than Sent goes to reportUnsent, which allows sending
    // again.
    auto submit = kit::make<ZQBidCancelSubmitDataSource>(asDelegate());
    const auto outcome = submit->submitCancelWithOrderId(orderId, cancelReasonId, ReturnDescription::escaped(reasonDetail), mediaModel);
    if (outcome != ReturnCalls::Sent) reportUnsent(outcome);
}

void ZQBidCancelOrderViewController::dataSourceDidFinish(OVDataSource *dataSource)
{
    if (!dataSource) return;
    // The information answer: each element of cancelReasons becomes one item, with reasonId as its
    // id and reasonName as its text. Both the model and the area are replaced together, so indexes
    // keep matching.
    if (dataSource->networkTag() == EZQNetworkCancelOrderTag) {
        const QVariant data = ReturnCalls::resultData(dataSource->data());
        if (!data.isValid()) return;
        auto reasons = kit::make<ZQBidCancelReasonModel>();
        for (const QVariant &element : kit::toList(kit::lookup(data, QStringLiteral("cancelReasons")))) {
            auto item = kit::make<ZQBidCancelReasonModelItem>();
            item->setCancelReasonId(ReturnCalls::text(kit::lookup(element, QStringLiteral("reasonId"))));
            item->setContentText(ReturnCalls::text(kit::lookup(element, QStringLiteral("reasonName"))));
            reasons->source().append(item);
        }
        reasonModel_ = reasons;
        cancelReasonsView_->setReasonModel(reasons);
        // The reason area's height follows the new list, so the page is laid out again at once.
        relayout();
        return;
    }
    if (dataSource->networkTag() != EZQNetworkSubmitCancelTag) return;
    // No verdict ends the submission with the button back on and shows nothing. A verdict of 0
    // leaves the button off and reports the acceptance. Any other value, such as 3, turns the
    // button back on and shows kSubmitFailed.
    const auto verdict = ReturnCalls::verdict(dataSource->data());
    endSubmission(!verdict || *verdict != 0);
    if (!verdict) return;
    if (*verdict == 0) reportAccepted(mediaModel_);
    else showWarningViewWithTitle(kNoticeTitle, kSubmitFailed);
}

void ZQBidCancelOrderViewController::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    // A failed submission gets its button back. Any other failure, including one with a null
    // source, only hides the overlays; the shared failure rows run after that.
    if (dataSource && dataSource->networkTag() == EZQNetworkSubmitCancelTag) endSubmission(true);
    else hideAllHUDView();
    if (reactToCommonFailure(error) || !dataSource) return;
    // A submission error that the shared rows did not take always shows kSubmitFailed. An
    // information error shows its own description, and only if it has one.
    if (dataSource->networkTag() == EZQNetworkSubmitCancelTag) showWarningViewWithTitle(kNoticeTitle, kSubmitFailed);
    else if (dataSource->networkTag() == EZQNetworkCancelOrderTag && !error.localizedDescription.isEmpty())
        showWarningViewWithTitle(kNoticeTitle, error.localizedDescription);
}

// ReturnDescription decides, taking any marked (composing) input into account. Allow lets the edit
// through. Replace writes its text directly and sets the counter to counterText(kMaxLength), and
// the original edit is refused. Any other kind refuses the edit.
bool ZQBidCancelOrderViewController::textViewShouldChangeText(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    const auto edit = ReturnDescription::shouldChange(textView->text(), range, replacement, textView->markedTextRange());
    if (edit.kind == ReturnDescription::Edit::Allow) return true;
    if (edit.kind == ReturnDescription::Edit::Replace) {
        textView->setText(edit.text);
        limitNumsLabel_->setText(ReturnDescription::counterText(ReturnDescription::kMaxLength));
    }
    return false;
}

void ZQBidCancelOrderViewController::textViewDidChange(kit::TextView *textView)
{
    // While input is still being composed, both the text and the counter are left alone until it
    // is committed.
    if (textView->markedTextRange()) return;
    const QString text = textView->text();
    // The text is trimmed by afterChange only when that changes it, so an unchanged text is not
    // set again.
    const QString cut = ReturnDescription::afterChange(text);
    if (cut != text) textView->setText(cut);
    limitNumsLabel_->setText(ReturnDescription::counterText(text.size()));
}

void ZQBidCancelOrderViewController::mediaControlAddPic(ZQBidMediaControl *control)
{
    // The add tile first reports its statistics event, then opens the picker as every form page
    // does.
    kit::Reporters::shared()->event(applypage::addPicEvent, applypage::addPicEvent);
    ReturnFormPage::mediaControlAddPic(control);
}
