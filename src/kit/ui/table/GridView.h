#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/table/IndexPath.h"
#include "kit/ui/table/VisibleCells.h"
#include "kit/ui/table/TableView.h"
#include "kit/ui/views/ScrollView.h"

#include <QHash>
#include <QPointer>

#include <functional>

// A grid (collection) of items in sections, laid out in lines from left to right and top to
// bottom, scrolling vertically. Only the items on screen have cells; cells are reused by
// identifier as in TableView.
//
//   grid->setItemSize({87, 87});
//   grid->setMinimumInteritemSpacing(5);
//   grid->setMinimumLineSpacing(5);
//   grid->setSectionInset({5, 5, 5, 5});
//   grid->registerCell<ThumbnailCell>("thumbnail");
//   grid->setDataSource(browser);
//   grid->reloadData();
//
// A line holds as many items as fit between the section insets; the room left over on a full
// line is shared out between its items, and a last, partial line keeps the spacing of the full
// line above it (so that a grid of equal items stays in columns). Main thread only.
namespace kit {

class GridView;

class GridViewCell : public View {
    Q_OBJECT
public:
    explicit GridViewCell(QWidget *parent = nullptr);
    QString reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString &identifier) { reuseIdentifier_ = identifier; }
    View *contentView() const { return content_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    virtual void prepareForReuse();

protected:
    void layoutSubviews() override;

private:
    QString reuseIdentifier_;
    View *content_;
    bool selected_ = false;
    bool highlighted_ = false;
};

class GridDataSource : public Referable {
public:
    virtual int numberOfSections(GridView *) { return 1; }
    virtual int numberOfItems(GridView *grid, int section) = 0;
    virtual GridViewCell *cellForItem(GridView *grid, const IndexPath &indexPath) = 0;
};

class GridDelegate : public ScrollViewDelegate {
public:
    // An empty size: the grid's itemSize().
    virtual QSizeF sizeForItem(GridView *, const IndexPath &) { return QSizeF(); }
    virtual void willDisplayCell(GridView *, GridViewCell *, const IndexPath &) {}
    virtual void didEndDisplayingCell(GridView *, GridViewCell *, const IndexPath &) {}
    virtual void didSelectItem(GridView *, const IndexPath &) {}
    virtual void didDeselectItem(GridView *, const IndexPath &) {}
};

class GridView : public ScrollView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    GridDataSource *dataSource() const { return dataSource_.get(); }
    void setDataSource(GridDataSource *dataSource) { dataSource_ = dataSource; }
    GridDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(GridDelegate *delegate);

    QSizeF itemSize() const { return itemSize_; }
    void setItemSize(const QSizeF &size) { itemSize_ = size; }
    double minimumInteritemSpacing() const { return interitem_; }
    void setMinimumInteritemSpacing(double spacing) { interitem_ = std::max(0.0, spacing); }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing) { lineSpacing_ = std::max(0.0, spacing); }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets &inset) { sectionInset_ = inset; }

    using CellFactory = std::function<GridViewCell *()>;
    void registerCell(const QString &identifier, CellFactory factory);
    template <class Cell>
    void registerCell(const QString &identifier)
    {
        registerCell(identifier, [] { return new Cell; });
    }
    GridViewCell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath = {});

    void reloadData();
    void reloadItems(const QList<IndexPath> &items);
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfItems(int section) const;

    // Content coordinates.
    QRectF frameForItem(const IndexPath &indexPath) const;
    IndexPath indexPathForItemAt(const QPointF &contentPoint) const; // invalid if none
    QList<IndexPath> indexPathsForVisibleItems() const;
    QList<GridViewCell *> visibleCells() const;
    GridViewCell *cellForItem(const IndexPath &indexPath) const;
    void scrollToItem(const IndexPath &indexPath, ScrollPosition position, bool animated);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    void setAllowsMultipleSelection(bool allows) { allowsMultiple_ = allows; }
    void selectItem(const IndexPath &indexPath);
    void deselectItem(const IndexPath &indexPath);
    QList<IndexPath> indexPathsForSelectedItems() const;

    int cellsMade() const { return cells_.queue().madeCount(); }
    int cellsReused() const { return cells_.queue().reuseCount(); }

signals:
    void willReload();

protected:
    void offsetChanged() override;
    void layoutSubviews() override;
    void tapped(const QPointF &contentPoint) override;

private:
    struct Line {
        double top;
        double bottom;
        int first;
        int last; // inclusive
    };
    struct Section {
        QList<QRectF> frames;
        QList<Line> lines;
    };
    void computeLayout();
    void layoutVisible(bool reposition);

    WeakRef<GridDataSource> dataSource_;
    WeakRef<GridDelegate> delegate_;
    detail::VisibleCells<GridViewCell> cells_;
    QList<Section> sections_;
    QList<IndexPath> selected_;
    QSizeF itemSize_{50, 50};
    double interitem_ = 10;
    double lineSpacing_ = 10;
    EdgeInsets sectionInset_;
    bool allowsSelection_ = true;
    bool allowsMultiple_ = false;
    bool updating_ = false;
    double laidOutWidth_ = -1;
};

} // namespace kit
