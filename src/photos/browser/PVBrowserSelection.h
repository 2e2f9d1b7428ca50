#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>

class PVBrowserHost;
class QWidget;
namespace kit {
class Button;
} // namespace kit

// The photo browser as a multi-photo picker with a counted limit. Which items are selected is the
// delegate's business (it is asked for each index and told of every change); the browser counts
// the selections made while it is open, refuses one past the limit (the delegate shows its own
// message) and shows the running total in its done button: "完成(held/overall)", with held the
// photos the owner had before plus those selected here.
//
//   selection.setPhotoMaxNum(9);
//   selection.setPhotoMaxSelectedNum(6);        // the owner already holds 3
//   selection.setDoneButton(done);              // "完成(3/9)", then one more per selection
//   auto *button = selection.makeSelectionButton(index);   // a page's own button
//
// Nothing is counted or reported while the browser shows no selection buttons, or to a
// delegate that does not hear the changes. Main thread.
class PVBrowserSelection {
public:
    static constexpr double kButtonInset = 20;

    explicit PVBrowserSelection(PVBrowserHost *host);

    quint64 photoMaxNum() const { return photoMaxNum_; }
    void setPhotoMaxNum(quint64 n) { photoMaxNum_ = n; }
    quint64 photoMaxSelectedNum() const { return photoMaxSelectedNum_; }
    void setPhotoMaxSelectedNum(quint64 n) { photoMaxSelectedNum_ = n; }
    quint64 photoSelectedNum() const { return photoSelectedNum_; }
    // Stores the counter and retitles the done button.
    void setPhotoSelectedNum(quint64 n);
    QString customImageSelectedIconName() const { return customImageSelectedIconName_; }
    void setCustomImageSelectedIconName(const QString &name) { customImageSelectedIconName_ = name; }

    // The done button's title: with the count when there is a limit, else "完成".
    QString doneTitle() const;
    // "完成(%d/%d)".
    QString doneTitleWithCount() const;
    // The button retitled with every change of the counter.
    void setDoneButton(kit::Button *button) { doneButton_ = button; }

    bool photoIsSelectedAtIndex(quint64 index);
    bool canPressAtIndex(qint64 index, bool selected);
    // The counted change; a selection past the limit is refused and reported.
    void setPhotoSelected(bool selected, quint64 index);
    // A page's selection button was tapped.
    void selectedButtonTapped(kit::Button *button);

    // A page's selection button for `index`, in the state the delegate gives.
    kit::Button *makeSelectionButton(quint64 index);
    // Its frame: the page's top-right corner, 20 points in, below the navigation bar while the
    // controls show.
    QRectF frameForSelectedButton(const QWidget *button, quint64 index) const;

private:
    PVBrowserHost *host_;
    quint64 photoMaxNum_ = 0;
    quint64 photoMaxSelectedNum_ = 0;
    quint64 photoSelectedNum_ = 0;
    QString customImageSelectedIconName_;
    QPointer<kit::Button> doneButton_;
};
