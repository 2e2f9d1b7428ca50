#pragma once

#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/ScrollView.h"

#include <QHash>
#include <QPointer>

#include <functional>

// The pull-down refresh header and the automatic load-more footer of a scroll view (usually a
// table: TableView::setRefreshHeader / setLoadMoreFooter).
//
//   auto *header = new kit::RefreshHeader;
//   header->setTitle("Pull to refresh", kit::RefreshState::Idle);
//   header->setRefreshingAction([this] { list->reload(); });
//   table->setRefreshHeader(header);
//   …
//   header->endRefreshing();          // after the answer, and after a failure too
//
// States: Idle (1), Pulling (2, pulled far enough: releasing refreshes), Refreshing (3),
// NoMoreData (5, footer only). Each state shows its own title. Entering Refreshing, by a
// release, by a tap on an idle footer or by beginRefreshing() from code, runs the action once;
// endRefreshing() returns to Idle. Main thread only.
namespace kit {

enum class RefreshState { Idle = 1, Pulling = 2, Refreshing = 3, WillRefresh = 4, NoMoreData = 5 };

class RefreshControl : public View {
    Q_OBJECT
public:
    ~RefreshControl() override;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void setTitle(const QString &title, RefreshState state);
    QString title(RefreshState state) const;
    // The title of the current state, as shown.
    QString currentTitle() const;
    Label *stateLabel() const { return label_; }

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    virtual void beginRefreshing() = 0;
    virtual void endRefreshing() = 0;

    // Puts the control on the scroll view (as its child) and follows it.
    virtual void attachTo(ScrollView *scrollView);
    ScrollView *scrollView() const { return scroll_; }
    double controlHeight() const { return height_; }

signals:
    void refreshing();
    void stateChanged(kit::RefreshState state);

protected:
    RefreshControl(double height, QWidget *parent);
    void setState(RefreshState state);
    // Runs the action and sends refreshing(); false when the control went away meanwhile.
    bool fire();
    virtual void place() = 0;
    virtual void scrolled() {}
    virtual void dragEnded() {}
    virtual void contentSizeChanged() {}
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Adds to (or takes from) the scroll view's inset, remembering the share it added.
    void addInset(double top, double bottom);

    QPointer<ScrollView> scroll_;
    double addedTop_ = 0;
    double addedBottom_ = 0;

private:
    double height_;
    RefreshState state_ = RefreshState::Idle;
    QHash<int, QString> titles_;
    std::function<void()> action_;
    Label *label_;
    ActivityIndicator *spinner_;
};

class RefreshHeader : public RefreshControl {
    Q_OBJECT
public:
    explicit RefreshHeader(QWidget *parent = nullptr);
    // Shows the header (moving the content down) and refreshes.
    void beginRefreshing() override;
    void endRefreshing() override;

protected:
    void place() override;
    void scrolled() override;
    void dragEnded() override;
};

class LoadMoreFooter : public RefreshControl {
    Q_OBJECT
public:
    explicit LoadMoreFooter(QWidget *parent = nullptr);
    void attachTo(ScrollView *scrollView) override;
    void beginRefreshing() override;
    // Back to Idle. It loads again by itself only after the user scrolls (or the content
    // grows), so a failed load is not retried in a loop while the footer stays in view.
    void endRefreshing() override;
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // A tap on the footer (the table passes it on, so that a drag that starts on the footer
    // still scrolls): while idle it loads more, as its title offers; otherwise nothing.
    void tapped();

protected:
    void place() override;
    void scrolled() override;
    void dragEnded() override;
    void contentSizeChanged() override;

private:
    bool fillsScreen() const;
    bool fullyInView() const;
    bool armed_ = true;
};

} // namespace kit
