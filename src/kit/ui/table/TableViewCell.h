#pragma once

#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

// A row of a table. Subclasses build their views in contentView() in their constructor and
// fill them per row; the table reuses cells, so prepareForReuse() clears what a row left.
//
//   class OrderCell : public kit::TableViewCell {
//   public:
//       OrderCell() { title_ = new kit::Label(contentView()); kit::makeConstraints(title_, …); }
//       void prepareForReuse() override { TableViewCell::prepareForReuse(); title_->setText({}); }
//   };
//   table->registerCell<OrderCell>("order");
//
// The content view fills the cell, less the accessory on the right (a disclosure arrow or a
// check mark, 33 points) and less the separator line along the bottom (1 point) when the table
// draws one. textLabel() and imageView() make the plain row parts on first use.
// Main thread only.
namespace kit {

enum class CellSelectionStyle { None, Default };
enum class CellAccessory { None, DisclosureIndicator, Checkmark };

class TableViewCell : public View {
    Q_OBJECT
public:
    explicit TableViewCell(QWidget *parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString &identifier) { reuseIdentifier_ = identifier; }

    View *contentView() const { return content_; }
    Label *textLabel();
    Label *detailTextLabel();
    ImageView *imageView();

    CellAccessory accessory() const { return accessory_; }
    void setAccessory(CellAccessory accessory);
    CellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(CellSelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Set by the table.
    void setSeparator(bool visible, const QColor &color, const EdgeInsets &insets);
    bool hasSeparator() const;

    // Before a cell waiting for reuse is handed out again. The base clears the selection and
    // highlight and the plain row parts.
    virtual void prepareForReuse();

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString reuseIdentifier_;
    View *content_;
    Label *textLabel_ = nullptr;
    Label *detailLabel_ = nullptr;
    ImageView *imageView_ = nullptr;
    CellAccessory accessory_ = CellAccessory::None;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    View *separatorView_ = nullptr;
    EdgeInsets separatorInsets_;
};

} // namespace kit
