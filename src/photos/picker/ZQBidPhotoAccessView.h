#pragma once

#include "kit/media/PhotoLibrary.h"
#include "kit/ui/views/View.h"

#include <QPointer>

#include <functional>

namespace kit {
class Button;
class Label;
} // namespace kit

// What the evidence picker shows in place of photos while it may not read them: why it is empty
// and, when the merchant refused, a button that allows access there and then.
//
//   auto *notice = new ZQBidPhotoAccessView(kit::PhotoAuthorization::Denied);
//   notice->setAllowAction([picker] { picker->allowAccess(); });
//
// A restricted library (managed by the desktop) gets the text alone. The text and the button sit
// in the middle of the view at any size, the text at most 300 points wide. Main thread.
class ZQBidPhotoAccessView : public kit::View {
    Q_OBJECT
public:
    static constexpr double kMaxTextWidth = 300;

    explicit ZQBidPhotoAccessView(kit::PhotoAuthorization status, QWidget *parent = nullptr);
    ~ZQBidPhotoAccessView() override;

    void setAllowAction(std::function<void()> action) { allow_ = std::move(action); }
    kit::Label *titleLabel() const { return title_; }
    kit::Label *messageLabel() const { return message_; }
    // Null for a restricted library.
    kit::Button *allowButton() const { return allowButton_; }

protected:
    void layoutSubviews() override;

private:
    kit::Label *title_ = nullptr;
    kit::Label *message_ = nullptr;
    QPointer<kit::Button> allowButton_;
    std::function<void()> allow_;
};
