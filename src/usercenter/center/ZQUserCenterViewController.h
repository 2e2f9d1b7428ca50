#pragma once

#include "usercenter/center/ZQBidUserCenterTableViewSourceDelegate.h"

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/core/NotificationCenter.h"

#include <vector>

#include <memory>

class ZQBidUserCenterTableViewSource;
class ZQLoginManager;

namespace kit {
class Button;
class Label;
} // namespace kit

// The side menu of the signed-in app: the merchant's company, the balance with its refresh,
// the wallet, settings, messages (unread total), help and about rows, and the logout.
//
// The balance is refreshed silently when the page loads and whenever the side menu opens;
// only a refresh the merchant asked for (the balance row, the refresh button) shows its
// overlay and its outcome ("余额刷新成功！", or the failure). Rows open their pages through the
// root, close the menu and stop the slide gestures. The logout asks first, sends the server's
// logout without waiting for it, and signs out. The page takes no banners.
//
//   slide->setLeftPage(kit::make<ZQUserCenterViewController>());
//
// Main thread only.
class ZQUserCenterViewController : public ZQBaseStaticViewController, public ZQBidUserCenterTableViewSourceDelegate {
    Q_OBJECT
public:
    ZQUserCenterViewController();
    ~ZQUserCenterViewController() override;

    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;

    ZQBidUserCenterTableViewSource *userCenterSource() const;
    bool isRefreshBalanceHUDShow() const { return isRefreshBalanceHUDShow_; }
    kit::Button *logoutButton() const { return logoutButton_; }
    kit::Label *companyLabel() const { return companyLabel_; }

    void startRefreshBalance();
    void userNewMessageCountChanged();
    void quitOut();
    void logoutSuccess();

    void refreshBalanceDidFinish(ZQBidUserCenterTableViewSource *source) override;
    void refreshBalanceFailed(ZQBidUserCenterTableViewSource *source, const kit::Error &error) override;
    void refreshBalanceCancelled(ZQBidUserCenterTableViewSource *source) override;
    // A cell's action (the balance's refresh button): a refresh with its overlay.
    void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter) override;

    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeader(kit::TableView *table, int section) override;

protected:
    void viewDidLoad() override;

private:
    void refreshWithOverlay();
    kit::View *makeTableHeader();

    std::shared_ptr<ZQLoginManager> loginManager_;
    bool isRefreshBalanceHUDShow_ = false;
    kit::Button *logoutButton_ = nullptr;
    kit::Label *companyLabel_ = nullptr;
    std::vector<kit::Observation> observations_;
};
