// The list as a QTreeView (report) and a QListView (icon and list modes) over one item model of
// our own, which reads the widget model's items in place. Rows follow the model's display order;
// the widgets never sort by themselves. Adds reach the views as one range per event-loop turn.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <vector>

#include "internal.h"

namespace widgets::qt {
namespace {

class QtListView;
constexpr std::uint32_t kNone = m::ListView::kNone;

class ItemModel : public QAbstractTableModel {
public:
    ItemModel(QtListView& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    // The store's item at a row of the views.
    std::uint32_t ItemOfRow(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[row] : kNone;
    }
    // The row of an item the views show (call Flush first); -1 for none.
    int RowOf(std::uint32_t item) const {
        if (item >= rowOf_.size() || rowOf_[item] == kNone) return -1;
        if (rowOf_[item] >= rows_.size() || rows_[rowOf_[item]] != item) {
            // A removal moved the later rows up: number them again, once for all of them.
            for (std::uint32_t r = 0; r < rows_.size(); ++r) rowOf_[rows_[r]] = r;
        }
        return static_cast<int>(rowOf_[item]);
    }

    void Added(std::uint32_t item);
    void Removing(std::uint32_t item);
    void Changed(std::uint32_t item);
    void Cleared() {
        beginResetModel();
        rows_.clear();
        rowOf_.clear();
        stale_ = Stale::None;
        endResetModel();
    }
    // Lays every row out again in display order (a sort or a change of mode).
    void Reorder() {
        stale_ = Stale::All;
        Flush();
    }
    void ColumnsChanged();
    // Tells the views of what changed since the last flush.
    void Flush();
    // The control goes before its widgets (which are deleted later): from now on the views see
    // an empty list and nothing reads the store.
    void Detach() {
        Cleared();
        detached_ = true;
    }

private:
    // None: the views are up to date. Tail: items were added at the end of an unsorted list.
    // All: the order changed.
    enum class Stale { None, Tail, All };
    void Later(Stale s) {
        if (s > stale_) stale_ = s;
        if (flushQueued_) return;
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
    }

    QtListView& list_;
    std::vector<std::uint32_t> rows_;            // store items in the views' order
    mutable std::vector<std::uint32_t> rowOf_;   // by store item; kNone for items not shown yet
    int columns_ = 1;
    Stale stale_ = Stale::None;
    bool flushQueued_ = false;
    bool detached_ = false;
};

// Routes the views' mouse presses to the model's MouseDown.
class ListStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    QtListView* list = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) Pressed(static_cast<QMouseEvent*>(e));
        return QStackedWidget::eventFilter(o, e);
    }

private:
    void Pressed(QMouseEvent* e);
};

class QtListView : public QtControl<m::ListView> {
public:
    QtListView(ListStack* s, m::FormImpl& f, m::ControlBase* c, std::string n)
        : QtControl(s, f, c, std::move(n)), stack_(s), model_(new ItemModel(*this, s)),
          report_(new QTreeView(s)), icons_(new QListView(s)) {
        report_->setModel(model_);
        report_->setRootIsDecorated(false);
        report_->setUniformRowHeights(true);
        report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        icons_->setModel(model_);
        icons_->setSelectionModel(report_->selectionModel());
        icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        icons_->setUniformItemSizes(true);
        // Lays out a large list a batch at a time, between events, rather than all at once.
        icons_->setLayoutMode(QListView::Batched);
        stack_->addWidget(icons_);
        stack_->addWidget(report_);
        report_->header()->setSectionsClickable(true);
        QObject::connect(report_->header(), &QHeaderView::sectionClicked, s, [this](int c) {
            if (c < ColumnCount()) UserColumnClick(c);
        });
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
            v->viewport()->installEventFilter(s);
            QObject::connect(v, &QAbstractItemView::clicked, s, [this](const QModelIndex& i) { Clicked(i); });
            QObject::connect(v, &QAbstractItemView::doubleClicked, s, [this](const QModelIndex&) {
                m::Fire(Events().DblClick);
            });
        }
        Sync(Aspect::Mode);
    }

    ~QtListView() override {
        if (stack_) stack_->list = nullptr;
        if (model_) model_->Detach();
    }

    void SetIcons(std::shared_ptr<const w::IImageList> l) override {
        large_.clear();
        ListView::SetIcons(std::move(l));
    }
    void SetSmallIcons(std::shared_ptr<const w::IImageList> s) override {
        small_.clear();
        ListView::SetSmallIcons(std::move(s));
    }
    // Items share a handful of pictures: look each up once per list and size.
    QVariant Icon(const ItemData& d) {
        const bool large = View() == w::ListViewMode::LargeIcons;
        const std::string& key = large ? d.icon : d.smallIcon;
        if (key.empty()) return {};
        auto& cache = large ? large_ : small_;
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, IconFrom(large ? LargeIcons() : SmallIconList(), key)).first;
        return it->second;
    }

    w::ListItem ItemOfRow(int row) const {
        std::uint32_t i = model_->ItemOfRow(row);
        return i == kNone ? w::ListItem{} : Handle(i);
    }
    void Clicked(const QModelIndex& index) {
        if (w::ListItem item = ItemOfRow(index.row())) {
            SetSelectedItem(item);
            m::Fire(Events().ItemClick, item);
        }
    }
    void Pressed(QMouseEvent* e) {
        QPoint p = e->position().toPoint();
        int button = e->button() == Qt::RightButton ? w::button::kRight : w::button::kLeft;
        UserMouseDown(button, ShiftBitsOf(e->modifiers().toInt()), PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    }

    // Each column at least as wide as its header and its texts (a date, a long name), never
    // narrower than designed.
    void FitColumns() {
        fitPending_ = false;
        model_->Flush();
        for (int c = 0; c < ColumnCount(); ++c) {
            const int designed = TwipsToPixels(Columns()[c].width);
            int wanted = report_->header()->sectionSizeHint(c);
            for (int row : WidestRows(c))
                wanted = std::max(wanted, static_cast<QAbstractItemView*>(report_)->sizeHintForIndex(model_->index(row, c)).width());
            report_->setColumnWidth(c, std::max(designed, wanted));
        }
    }
    // Laying out every text of a large list is slow; its widest texts are among its longest, so
    // only the few longest of each column are measured (a wide character counting as two).
    std::vector<int> WidestRows(int column) const {
        constexpr std::size_t kMeasured = 4;
        std::vector<std::pair<std::size_t, int>> longest;  // estimated width, row
        for (int r = 0; r < model_->rowCount({}); ++r) {
            const ItemData& d = ItemAtIndex(model_->ItemOfRow(r));
            static const std::string none;
            const std::string& text = column == 0 ? d.text
                                      : static_cast<std::size_t>(column) <= d.subItems.size() ? d.subItems[column - 1]
                                                                                             : none;
            std::size_t width = 0;
            for (unsigned char ch : text) width += ch < 0x80 ? 1 : ch >= 0xC0 ? 2 : 0;
            if (longest.size() == kMeasured && width <= longest.back().first) continue;
            if (longest.size() == kMeasured) longest.pop_back();
            longest.insert(std::upper_bound(longest.begin(), longest.end(), std::make_pair(width, r),
                                            [](auto& a, auto& b) { return a.first > b.first; }),
                           {width, r});
        }
        std::vector<int> rows;
        for (auto& l : longest) rows.push_back(l.second);
        return rows;
    }
    void FitColumnsLater() {
        if (fitPending_) return;
        fitPending_ = true;
        QTimer::singleShot(0, &alive_, [this] {
            if (fitPending_) FitColumns();
        });
    }
    // After the views were told of a new order: the selection and the column widths again.
    void Reordered() {
        Sync(Aspect::Selection);
        FitColumnsLater();
    }

    void ViewItemAdded(std::uint32_t index) override {
        model_->Added(index);
        FitColumnsLater();
    }
    void ViewItemRemoving(std::uint32_t index) override { model_->Removing(index); }
    void ViewItemChanged(std::uint32_t index) override {
        model_->Changed(index);
        FitColumnsLater();
    }
    void ViewCleared() override {
        model_->Cleared();
        // A list filled anew starts at its first row, as the model's does.
        report_->scrollToTop();
        icons_->scrollToTop();
    }
    QAbstractItemView* Shown() const {
        return View() == w::ListViewMode::Report ? static_cast<QAbstractItemView*>(report_) : icons_;
    }
    // The model's top item into the first row of the view that shows the list.
    void ScrollToTopItem() {
        model_->Flush();
        w::ListItem top = m::ListView::TopItem();
        const int row = top ? model_->RowOf(IndexOf(top.Id())) : -1;
        if (row >= 0) Shown()->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
    }
    // What the user scrolled to: the row at the top of the shown view.
    w::ListItem TopItem() const override {
        model_->Flush();
        const QModelIndex at = Shown()->indexAt(QPoint(1, 1));
        if (at.isValid())
            if (w::ListItem item = ItemOfRow(at.row())) return item;
        return m::ListView::TopItem();
    }

    void Sync(Aspect a) override {
        switch (a) {
        case Aspect::Columns:
            model_->ColumnsChanged();
            for (int c = 0; c < ColumnCount(); ++c) report_->setColumnWidth(c, TwipsToPixels(Columns()[c].width));
            FitColumnsLater();
            break;
        case Aspect::Sort: model_->Reorder(); break;
        case Aspect::Mode: {
            w::ListViewMode mode = View();
            stack_->setCurrentWidget(mode == w::ListViewMode::Report ? static_cast<QWidget*>(report_) : icons_);
            icons_->setViewMode(mode == w::ListViewMode::LargeIcons ? QListView::IconMode : QListView::ListMode);
            icons_->setFlow(mode == w::ListViewMode::List ? QListView::TopToBottom : QListView::LeftToRight);
            icons_->setWrapping(mode != w::ListViewMode::Report);
            icons_->setResizeMode(QListView::Adjust);
            int icon = mode == w::ListViewMode::LargeIcons ? 32 : 16;
            icons_->setIconSize(QSize(icon, icon));
            if (model_->rowCount({}) > 0) model_->Reorder();  // the large icons differ from the small ones
            break;
        }
        case Aspect::Options:
            report_->setSelectionBehavior(FullRowSelect() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
            report_->setAlternatingRowColors(GridLines());
            break;
        case Aspect::Scroll: ScrollToTopItem(); break;
        case Aspect::Selection: {
            model_->Flush();
            guard_ = true;
            w::ListItem sel = SelectedItem();
            const int row = sel ? model_->RowOf(IndexOf(sel.Id())) : -1;
            report_->setCurrentIndex(row < 0 ? QModelIndex() : model_->index(row, 0));
            guard_ = false;
            break;
        }
        default: break;
        }
    }

    ItemModel* Model() const { return model_.data(); }
    int ShownWidth(int c) const { return report_->columnWidth(c); }

private:
    QPointer<ListStack> stack_;
    QPointer<ItemModel> model_;  // a form deletes its widgets before its controls
    QTreeView* report_;
    QListView* icons_;
    QObject alive_;  // the context of work posted for later, which ends with the control
    m::NoCaseMap<QVariant> large_, small_;
    bool fitPending_ = false;
};

QVariant ItemModel::data(const QModelIndex& index, int role) const {
    std::uint32_t i = ItemOfRow(index.row());
    if (i == kNone) return {};
    const m::ListView::ItemData& d = list_.ItemAtIndex(i);
    const int c = index.column();
    if (role == Qt::DecorationRole) return c == 0 ? list_.Icon(d) : QVariant();
    if (role != Qt::DisplayRole) return {};
    if (c == 0) return Q(d.text);
    return static_cast<std::size_t>(c) <= d.subItems.size() ? Q(d.subItems[c - 1]) : QString();
}

QVariant ItemModel::headerData(int section, Qt::Orientation o, int role) const {
    if (detached_ || o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (section < list_.ColumnCount()) return Q(list_.Columns()[section].caption);
    return QString::number(section + 1);
}

void ItemModel::Added(std::uint32_t item) {
    if (item >= rowOf_.size()) rowOf_.resize(item + 1, kNone);
    rowOf_[item] = kNone;
    Later(list_.Sorted() ? Stale::All : Stale::Tail);
}

void ItemModel::Removing(std::uint32_t item) {
    Flush();
    const int row = RowOf(item);
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    rowOf_[item] = kNone;
    endRemoveRows();
}

void ItemModel::Changed(std::uint32_t item) {
    if (list_.Sorted()) Later(Stale::All);  // the item may move
    const int row = RowOf(item);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

void ItemModel::ColumnsChanged() {
    Flush();
    const int wanted = std::max(list_.ColumnCount(), 1);
    if (wanted > columns_) {
        beginInsertColumns({}, columns_, wanted - 1);
        columns_ = wanted;
        endInsertColumns();
    } else if (wanted < columns_) {
        beginRemoveColumns({}, wanted, columns_ - 1);
        columns_ = wanted;
        endRemoveColumns();
    }
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void ItemModel::Flush() {
    flushQueued_ = false;
    if (detached_) return;
    const Stale stale = stale_;
    stale_ = Stale::None;
    const std::vector<std::uint32_t>& order = list_.DisplayOrder();
    if (stale == Stale::Tail && order.size() > rows_.size()) {
        // Unsorted, the display order is the order of adding: what is new is its tail.
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(order.size()) - 1);
        for (std::size_t r = rows_.size(); r < order.size(); ++r) rowOf_[order[r]] = static_cast<std::uint32_t>(r);
        rows_.insert(rows_.end(), order.begin() + static_cast<std::ptrdiff_t>(rows_.size()), order.end());
        endInsertRows();
    } else if (stale == Stale::All) {
        beginResetModel();
        rows_ = order;
        for (std::uint32_t r = 0; r < rows_.size(); ++r) rowOf_[rows_[r]] = r;
        endResetModel();
        list_.Reordered();
    }
}

void ListStack::Pressed(QMouseEvent* e) {
    if (list) list->Pressed(e);
}

}  // namespace

std::unique_ptr<m::ListView> MakeQtListView(m::FormImpl& f, m::ControlBase* c, std::string n) {
    auto* stack = new ListStack(ParentWidget(f, c));
    auto list = std::make_unique<QtListView>(stack, f, c, std::move(n));
    stack->list = list.get();
    return list;
}

// Width in pixels of a column of the list's report view (for tests).
int ShownColumnWidth(const w::IListView& list, int column) {
    auto* l = dynamic_cast<const QtListView*>(&list);
    return l ? l->ShownWidth(column) : -1;
}

// Texts of the list's rows as the widget shows them, top to bottom (for tests).
std::vector<std::string> ShownRowTexts(const w::IListView& list) {
    std::vector<std::string> out;
    auto* l = dynamic_cast<const QtListView*>(&list);
    if (!l) return out;
    ItemModel* model = l->Model();
    model->Flush();
    for (int r = 0; r < model->rowCount({}); ++r) out.push_back(S(model->index(r, 0).data().toString()));
    return out;
}

}  // namespace widgets::qt
