#pragma once

#include "kit/ui/views/View.h"

#include <QPointer>

#include <functional>
#include <memory>

class ZQMessageBarModel;

namespace kit {
class Button;
class ImageView;
class Label;
} // namespace kit

// The 45-point strip at the top of a page that shows one message: a kind icon, the text (plain,
// one line, cut at the tail) and a close button (a next arrow for a new bid). The page base
// makes one per page, pins it and hands it every new model; where it stands is the page's
// affair (its constraints), the strip itself has no shown or hidden state.
//
//   auto *bar = ZQBiddingMessageBar::createMessageBarWithData(model);
//   bar->setTarget(page, [page](const auto &m) { page->messageBarTapped(m); });
//   bar->setData(next);          // new text (fading in) and, for the five kinds, new images
//
// A tap anywhere on the strip reports the statistics event "ZQBidMessageBar", posts
// "MessageBarHide" with the model (every page that shows that kind hides its banner) and then
// calls the target's action with the model; the close button only posts "MessageBarHide".
// Main thread only.
class ZQBiddingMessageBar : public kit::View {
    Q_OBJECT
public:
    using Action = std::function<void(const std::shared_ptr<ZQMessageBarModel> &model)>;

    static ZQBiddingMessageBar *createMessageBarWithData(const std::shared_ptr<ZQMessageBarModel> &data,
                                                         QWidget *parent = nullptr);
    explicit ZQBiddingMessageBar(const std::shared_ptr<ZQMessageBarModel> &data, QWidget *parent = nullptr);
    ~ZQBiddingMessageBar() override;

    std::shared_ptr<ZQMessageBarModel> data() const { return data_; }
    // Stores and shows the model: its text fades in over 0.3 s; a model of one of the five
    // kinds also sets the icon, the button image and the button size (any other kind keeps
    // those of the previous model).
    void setData(const std::shared_ptr<ZQMessageBarModel> &data);

    // The receiver of taps: `action` runs only while `target` lives; a null target gets nothing.
    void setTarget(QObject *target, Action action);
    QObject *target() const { return target_; }

    kit::ImageView *icon() const { return icon_; }
    kit::Label *label() const { return label_; }
    kit::Button *cancelButton() const { return cancelButton_; }

    // The strip's tap and the button's touch-up-inside.
    void tapped();
    void cancelButtonClick();

    static constexpr double kHeight = 45;

private:
    void postHide();

    kit::ImageView *icon_;
    kit::Label *label_;
    kit::Button *cancelButton_;
    std::shared_ptr<ZQMessageBarModel> data_;
    QPointer<QObject> target_;
    Action action_;
};
