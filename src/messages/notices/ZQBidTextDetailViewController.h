#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include <memory>

class ZQBidSystemInfoModel;

namespace kit {
class Label;
class ScrollView;
class View;
} // namespace kit

// A notice without a link, as text: its time in a grey pill, then a white box with its title
// and its content (any number of lines). The page scrolls when the content is longer than the
// screen. Titled by the list ("活动消息", "系统通知"); "系统通知" when given none. A banner covers
// the top of the page; the text does not move.
//
//   auto page = kit::make<ZQBidTextDetailViewController>(notice);
//   page->setTextTitle("系统通知");
//   nav->pushPage(page, true);
//
// Main thread only.
class ZQBidTextDetailViewController : public ZQBaseStaticViewController {
    Q_OBJECT
public:
    explicit ZQBidTextDetailViewController(std::shared_ptr<ZQBidSystemInfoModel> sysModel);
    ~ZQBidTextDetailViewController() override;

    std::shared_ptr<ZQBidSystemInfoModel> sysModel() const { return sysModel_; }
    QString textTitle() const { return textTitle_; }
    void setTextTitle(const QString &title) { textTitle_ = title; }

    kit::View *timeLabelView() const { return timeLabelView_; }
    kit::Label *timeLabel() const { return timeLabel_; }
    kit::View *contentView() const { return contentView_; }
    kit::Label *titleLabel() const { return titleLabel_; }
    kit::Label *textLabel() const { return textLabel_; }
    kit::ScrollView *scrollView() const { return scrollView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void subViews();
    // Sizes the scrolled column to the page's width and its content's height.
    void fitContent();

    std::shared_ptr<ZQBidSystemInfoModel> sysModel_;
    QString textTitle_;
    kit::ScrollView *scrollView_ = nullptr;
    kit::View *column_ = nullptr;
    kit::View *timeLabelView_ = nullptr;
    kit::Label *timeLabel_ = nullptr;
    kit::View *contentView_ = nullptr;
    kit::Label *titleLabel_ = nullptr;
    kit::Label *textLabel_ = nullptr;
};
