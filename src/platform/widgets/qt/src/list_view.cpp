// The list on one QStandardItemModel shown by a QTreeView (report) or a QListView (icon and list
// modes). Rows follow the model's display order; the widgets never sort by themselves.
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include "internal.h"

namespace widgets::qt {
namespace {

// The item's id is kept on the first cell of each row, so a row can be mapped back to the model's
// item after any rebuild.
constexpr int kIdRole = Qt::UserRole;

class QtListView : public QtControl<m::ListView> {
public:
    // Both views share one model, and the icon view also takes the tree view's selection model.
    // Sync(Aspect::Mode) then picks the view to show; the model is still empty here, so it does
    // not rebuild.
    QtListView(QStackedWidget* s, m::FormImpl& f, m::ControlBase* c, std::string n)
        : QtControl(s, f, c, std::move(n)), stack_(s), model_(new QStandardItemModel(s)),
          report_(new QTreeView(s)), icons_(new QListView(s)) {
        report_->setModel(model_);
        report_->setRootIsDecorated(false);
        report_->setUniformRowHeights(true);
        report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        icons_->setModel(model_);
        // With the selection model shared, the current row stays the same whichever view is shown.
        icons_->setSelectionModel(report_->selectionModel());
        icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        icons_->setUniformItemSizes(true);
        stack_->addWidget(icons_);
        stack_->addWidget(report_);
        report_->header()->setSectionsClickable(true);
        // When no columns are defined the model still keeps one, and a click on it is ignored
        // here.
        QObject::connect(report_->header(), &QHeaderView::sectionClicked, s, [this](int c) {
            if (c < ColumnCount()) UserColumnClick(c);
        });
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
            // The stack's eventFilter passes mouse presses on to Pressed, and the views still
            // receive them.
            v->viewport()->installEventFilter(s);
            QObject::connect(v, &QAbstractItemView::clicked, s, [this](const QModelIndex& i) { Clicked(i); });
            QObject::connect(v, &QAbstractItemView::doubleClicked, s, [this](const QModelIndex&) {
                m::Fire(Events().DblClick);
            });
        }
        Sync(Aspect::Mode);
    }

    // Returns an empty item for a missing row, or for an id the model no longer has.
    w::ListItem ItemOfRow(int row) const {
        QStandardItem* it = model_->item(row, 0);
        if (!it) return {};
        w::ItemId id = it->data(kIdRole).toULongLong();
        return ItemExists(id) ? w::ListItem(this, id) : w::ListItem{};
    }
    void Clicked(const QModelIndex& index) {
        if (w::ListItem item = ItemOfRow(index.row())) {
            SetSelectedItem(item);
            m::Fire(Events().ItemClick, item);
        }
    }
    // Any button other than the right one is reported as the left. The position is taken in the
    // viewport and converted to twips.
    void Pressed(QMouseEvent* e) {
        QPoint p = e->position().toPoint();
        int button = e->button() == Qt::RightButton ? w::button::kRight : w::button::kLeft;
        UserMouseDown(button, ShiftBitsOf(e->modifiers().toInt()), PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    }

    // The first cell holds the text, the picture and the id. Large pictures are used only in
    // LargeIcons mode and small ones otherwise, which is why a change of mode rebuilds the rows.
    QList<QStandardItem*> RowFor(std::uint32_t index) const {
        const ItemData& d = ItemAtIndex(index);
        bool large = View() == w::ListViewMode::LargeIcons;
        auto* first = new QStandardItem(
            IconFrom(large ? LargeIcons() : SmallIconList(), large ? d.icon : d.smallIcon), Q(d.text));
        first->setData(QVariant::fromValue<qulonglong>(Handle(index).Id()), kIdRole);
        QList<QStandardItem*> row{first};
        // Column c takes subItems[c - 1]. With 3 columns and one sub-item, cell 1 gets subItems[0]
        // and cell 2 an empty text.
        for (int c = 1; c < std::max<int>(ColumnCount(), 1); ++c)
            row.append(new QStandardItem(c <= static_cast<int>(d.subItems.size()) ? Q(d.subItems[c - 1]) : QString()));
        return row;
    }
    // Lays the rows out again in display order (after a sort change or a change of mode).
    void Rebuild() {
        // Clearing the flag first makes an already queued RebuildLater callback do nothing.
        rebuildPending_ = false;
        guard_ = true;
        model_->removeRows(0, model_->rowCount());
        for (std::uint32_t i : DisplayOrder()) {
            auto row = RowFor(i);
            // Each item's view pointer moves to its new first cell; ViewItemChanged and
            // ViewItemRemoving find the row through it.
            ItemAtIndex(i).view = row.front();
            model_->appendRow(row);
        }
        guard_ = false;
        // Removing every row drops the current index, so the selection is put back onto the new
        // rows.
        Sync(Aspect::Selection);
        FitColumnsLater();
        // A scroll asked for while the rebuild was queued is done now that the rows exist.
        if (scrollPending_) ScrollToTopItem();
    }
    QAbstractItemView* Shown() const {
        return View() == w::ListViewMode::Report ? static_cast<QAbstractItemView*>(report_) : icons_;
    }
    // The model's top item into the first row of the view that shows the list.
    void ScrollToTopItem() {
        scrollPending_ = false;
        w::ListItem top = m::ListView::TopItem();
        // This is the base class's top item, the model's, and not the override below that reads
        // the view.
        auto* it = top ? static_cast<QStandardItem*>(ItemAtIndex(IndexOf(top.Id())).view) : nullptr;
        if (it) Shown()->scrollTo(it->index(), QAbstractItemView::PositionAtTop);
    }
    // Each column at least as wide as its header and its texts (a date, a long name), never
    // narrower than designed.
    void FitColumns() {
        fitPending_ = false;
        // At 96 dpi a designed 1440 twips is 96 pixels; with a content or header hint of 120, the
        // column gets 120.
        for (int c = 0; c < ColumnCount(); ++c) {
            const int designed = TwipsToPixels(Columns()[c].width);
            const int wanted = std::max(static_cast<QAbstractItemView*>(report_)->sizeHintForColumn(c), report_->header()->sectionSizeHint(c));
            report_->setColumnWidth(c, std::max(designed, wanted));
        }
    }
    // Any number of calls before the event loop runs give one FitColumns; FitColumns clears the
    // flag, so the next change can schedule another.
    void FitColumnsLater() {
        if (fitPending_) return;
        fitPending_ = true;
        // The timer's context is stack_, so Qt drops the callback if the widget is destroyed
        // first.
        QTimer::singleShot(0, stack_, [this] {
            if (fitPending_) FitColumns();
        });
    }
    void RebuildLater() {
        if (rebuildPending_) return;
        rebuildPending_ = true;
        QTimer::singleShot(0, stack_, [this] {
            if (rebuildPending_) Rebuild();
        });
    }

    // The row is appended at the end. In a sorted list a rebuild is queued to move it into display
    // order.
    void ViewItemAdded(std::uint32_t index) override {
        auto row = RowFor(index);
        ItemAtIndex(index).view = row.front();
        model_->appendRow(row);
        if (Sorted()) RebuildLater();
        FitColumnsLater();
    }
    // Items that have no row in the view are skipped.
    void ViewItemRemoving(std::uint32_t index) override {
        auto* it = static_cast<QStandardItem*>(ItemAtIndex(index).view);
        if (it) model_->removeRow(it->row());
    }
    // Cells are updated in place. Cells missing from the row, such as for columns added after the
    // row was built, are created.
    void ViewItemChanged(std::uint32_t index) override {
        auto* it = static_cast<QStandardItem*>(ItemAtIndex(index).view);
        if (!it) return;
        const ItemData& d = ItemAtIndex(index);
        it->setText(Q(d.text));
        for (int c = 1; c < ColumnCount(); ++c) {
            QString text = c <= static_cast<int>(d.subItems.size()) ? Q(d.subItems[c - 1]) : QString();
            if (QStandardItem* cell = model_->item(it->row(), c))
                cell->setText(text);
            else
                model_->setItem(it->row(), c, new QStandardItem(text));
        }
        if (Sorted()) RebuildLater();
        FitColumnsLater();
    }
    // Pending rebuilds and scrolls are dropped, as nothing is left to lay out or scroll to.
    void ViewCleared() override {
        rebuildPending_ = false;
        model_->removeRows(0, model_->rowCount());
        // A list filled anew starts at its first row, as the model's does.
        scrollPending_ = false;
        report_->scrollToTop();
        icons_->scrollToTop();
    }

    void Sync(Aspect a) override {
        switch (a) {
        case Aspect::Columns: {
            QStringList labels;
            for (auto& c : Columns()) labels << Q(c.caption);
            // At least one column is kept, so the first cell still exists when no columns are
            // defined.
            model_->setColumnCount(std::max<int>(ColumnCount(), 1));
            model_->setHorizontalHeaderLabels(labels);
            // The designed widths go first; the queued FitColumns then widens any column its
            // contents need.
            for (int c = 0; c < ColumnCount(); ++c) report_->setColumnWidth(c, TwipsToPixels(Columns()[c].width));
            FitColumnsLater();
            break;
        }
        // A change of sort rebuilds at once instead of being queued.
        case Aspect::Sort: Rebuild(); break;
        case Aspect::Mode: {
            w::ListViewMode mode = View();
            stack_->setCurrentWidget(mode == w::ListViewMode::Report ? static_cast<QWidget*>(report_) : icons_);
            icons_->setViewMode(mode == w::ListViewMode::LargeIcons ? QListView::IconMode : QListView::ListMode);
            icons_->setFlow(mode == w::ListViewMode::List ? QListView::TopToBottom : QListView::LeftToRight);
            icons_->setWrapping(mode != w::ListViewMode::Report);
            icons_->setResizeMode(QListView::Adjust);
            int icon = mode == w::ListViewMode::LargeIcons ? 32 : 16;
            icons_->setIconSize(QSize(icon, icon));
            if (model_->rowCount() > 0) Rebuild();  // the large icons differ from the small ones
            break;
        }
        case Aspect::Options:
            report_->setSelectionBehavior(FullRowSelect() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
            report_->setAlternatingRowColors(GridLines());
            break;
        case Aspect::Scroll:
            // Rows laid out later are scrolled once they are there.
            if (rebuildPending_) scrollPending_ = true;
            else ScrollToTopItem();
            break;
        case Aspect::Selection: {
            // A selected item the model cannot find clears the current index.
            guard_ = true;
            w::ListItem sel = SelectedItem();
            auto* it = sel ? static_cast<QStandardItem*>(ItemAtIndex(IndexOf(sel.Id())).view) : nullptr;
            report_->setCurrentIndex(it ? it->index() : QModelIndex());
            guard_ = false;
            break;
        }
        default: break;
        }
    }

    // What the user scrolled to: the row at the top of the shown view.
    w::ListItem TopItem() const override {
        // While a rebuild is queued the view's rows are not in display order, so the model's top
        // item is used. The point (1,1) probes the first visible row; an empty spot there falls
        // back to the model as well.
        if (!rebuildPending_) {
            const QModelIndex at = Shown()->indexAt(QPoint(1, 1));
            if (at.isValid())
                if (w::ListItem item = ItemOfRow(at.row())) return item;
        }
        return m::ListView::TopItem();
    }

    QStandardItemModel* Model() const { return model_; }
    int ShownWidth(int c) const { return report_->columnWidth(c); }

private:
    QStackedWidget* stack_;
    QStandardItemModel* model_;
    QTreeView* report_;
    QListView* icons_;
    bool rebuildPending_ = false;
    bool fitPending_ = false;
    bool scrollPending_ = false;
};

// Routes the views' mouse presses to the model's MouseDown.
class ListStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    // Set by MakeQtListView once the control exists; presses before that are not routed.
    QtListView* list = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The base result is always returned, so the press still reaches the view.
        if (e->type() == QEvent::MouseButtonPress && list) list->Pressed(static_cast<QMouseEvent*>(e));
        return QStackedWidget::eventFilter(o, e);
    }
};

}  // namespace

// The stack is made first because the control's constructor adds its two views to it.
std::unique_ptr<m::ListView> MakeQtListView(m::FormImpl& f, m::ControlBase* c, std::string n) {
    auto* stack = new ListStack(ParentWidget(f, c));
    auto list = std::make_unique<QtListView>(stack, f, c, std::move(n));
    stack->list = list.get();
    return list;
}

// Width in pixels of a column of the list's report view (for tests).
int ShownColumnWidth(const w::IListView& list, int column) {
    // Returns -1 when the list is not one of these Qt list views.
    auto* l = dynamic_cast<const QtListView*>(&list);
    return l ? l->ShownWidth(column) : -1;
}

// Texts of the list's rows as the widget shows them, top to bottom (for tests).
std::vector<std::string> ShownRowTexts(const w::IListView& list) {
    std::vector<std::string> out;
    auto* l = dynamic_cast<const QtListView*>(&list);
    if (!l) return out;
    // The model rows follow display order only after a rebuild, so a queued rebuild can leave this
    // behind.
    for (int r = 0; r < l->Model()->rowCount(); ++r) out.push_back(S(l->Model()->item(r, 0)->text()));
    return out;
}

}  // namespace widgets::qt
