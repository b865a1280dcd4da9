// The tree on a QTreeView over an item model of our own that reads the widget model's nodes in
// place: no Qt item per node, and adds reach the view as ranges, not one signal per node.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "internal.h"

namespace widgets::qt {
namespace {

class QtTreeView;
constexpr std::uint32_t kNone = m::TreeView::kNone;

// What the view knows of the nodes. The store appends children only at the end, so the nodes the
// view has not been told of yet are always the tail of their parent's children; a flush tells it
// each such tail as one inserted range.
class NodeModel : public QAbstractItemModel {
public:
    NodeModel(QtTreeView& tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {}

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        const Slot& p = SlotOf(parent.isValid() ? Node(parent) : kNone);
        if (row < 0 || column != 0 || static_cast<std::uint32_t>(row) >= p.shown) return {};
        return createIndex(row, 0, static_cast<quintptr>(p.kids[p.gone + row]));
    }
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override {
        if (parent.column() > 0) return 0;
        return static_cast<int>(SlotOf(parent.isValid() ? Node(parent) : kNone).shown);
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override { return rowCount(parent) > 0; }
    QVariant data(const QModelIndex& index, int role) const override;
    // The header is hidden, yet each fit of the column measures its label: give it no size to
    // measure (the column's own minimum still holds).
    QVariant headerData(int, Qt::Orientation, int role) const override {
        return role == Qt::SizeHintRole ? QVariant(QSize(0, 0)) : QVariant();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
               Qt::ItemIsDropEnabled;
    }

    static std::uint32_t Node(const QModelIndex& index) {
        return index.isValid() ? static_cast<std::uint32_t>(index.internalId()) : kNone;
    }
    // The index of a node the view knows (call Flush first); invalid for the top.
    QModelIndex IndexOf(std::uint32_t node) const {
        if (node == kNone) return {};
        return createIndex(RowOf(node), 0, static_cast<quintptr>(node));
    }

    void Added(std::uint32_t node, std::uint32_t parent);
    void Removing(std::uint32_t node, std::uint32_t parent);
    void Changed(std::uint32_t node) {
        if (!hints_.empty()) hints_.erase(node);
        if (node < slots_.size() && slots_[node].known) {
            QModelIndex i = IndexOf(node);
            emit dataChanged(i, i);
        }
    }
    void Cleared() {
        beginResetModel();
        slots_.clear();
        top_ = Slot{};
        pending_.clear();
        hints_.clear();
        endResetModel();
    }
    // Tells the view of every node added since the last flush.
    void Flush();
    // The control goes before its widget (which is deleted later): from now on the view sees an
    // empty tree and nothing reads the store.
    void Detach() { Cleared(); }
    // The row's size as the delegate measured it last; invalid when not measured since a change.
    // Only rows that came into sight are measured, so they are kept aside rather than per node.
    QSize& Hint(std::uint32_t node) const {
        if (hints_.size() > 4096) hints_.clear();  // measuring again is only slower
        return hints_[node];
    }
    void ForgetHints() { hints_.clear(); }

private:
    struct Slot {
        // The children; the first `gone` were removed from the front and wait to be dropped, so
        // that clearing a node first child first does not move the rest each time.
        std::vector<std::uint32_t> kids;
        std::uint32_t gone = 0;
        mutable std::uint32_t row = 0;  // where in the parent's kids; checked against them
        std::uint32_t shown = 0;        // the first `shown` live kids are what the view knows
        bool known = false;             // the view knows this node
        bool queued = false;            // in pending_
    };
    const Slot& SlotOf(std::uint32_t node) const { return node == kNone ? top_ : slots_[node]; }
    Slot& SlotOf(std::uint32_t node) { return node == kNone ? top_ : slots_[node]; }
    std::uint32_t ParentOf(std::uint32_t node) const;
    static std::uint32_t Live(const Slot& s) { return static_cast<std::uint32_t>(s.kids.size()) - s.gone; }
    int RowOf(std::uint32_t node) const {
        const Slot& s = slots_[node];
        const Slot& p = SlotOf(ParentOf(node));
        if (s.row < p.gone || s.row >= p.kids.size() || p.kids[s.row] != node) {
            // A removal moved the later siblings up: number them again, once for all of them.
            for (std::uint32_t r = p.gone; r < p.kids.size(); ++r) slots_[p.kids[r]].row = r;
        }
        return static_cast<int>(s.row - p.gone);
    }
    void Publish(std::uint32_t parent);

    QtTreeView& tree_;
    std::vector<Slot> slots_;  // by the store's node index
    Slot top_;                 // the roots
    std::vector<std::uint32_t> pending_;  // known parents with a tail the view has not seen
    bool flushQueued_ = false;
    mutable std::unordered_map<std::uint32_t, QSize> hints_;  // by node
};

// Draws the rows as Qt's styled delegate does, without shaping their texts again and again: Qt's
// own item painting lays a row's text out several times per paint (for the parts of the cell, for
// eliding, for drawing), and the view measures the rows in sight several times per expansion.
// Here a row is measured once until it changes, and its text is laid out once and drawn from
// that layout, as long as the row is the common case (Fusion, left to right, one line that fits,
// not the focused row); any other row is left to the style as before.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(NodeModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        std::uint32_t node = NodeModel::Node(index);
        if (node == kNone) return QStyledItemDelegate::sizeHint(option, index);
        if (option.font != font_ || option.decorationSize != decoration_) {
            model_.ForgetHints();
            font_ = option.font;
            decoration_ = option.decorationSize;
        }
        QSize& hint = model_.Hint(node);
        if (!hint.isValid()) hint = QStyledItemDelegate::sizeHint(option, index);
        return hint;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (!TextDrawnHere(opt, style)) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // Everything but the text, through the style; without text the cell's parts stay where
        // they were, as the picture sits left of the text whatever its length.
        QStyleOptionViewItem bare = opt;
        bare.text.clear();
        bare.features &= ~QStyleOptionViewItem::HasDisplay;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);
        const Label& label = LabelOf(NodeModel::Node(index), opt.text, opt.font);
        if (label.width > textRect.width()) {  // elided: rare, left to the style
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
        const qreal y = textRect.y() + (textRect.height() - label.height) / 2;
        label.layout->draw(painter, QPointF(textRect.x(), y));
        painter->restore();
    }

private:
    struct Label {
        QString text;
        QFont font;
        std::unique_ptr<QTextLayout> layout;  // shaped once, kept shaped
        qreal width = 0, height = 0;
    };

    static bool TextDrawnHere(const QStyleOptionViewItem& opt, const QStyle* style) {
        // The focused row gets its frame drawn over the text: one row, left to the style.
        return !opt.text.isEmpty() && !(opt.state & (QStyle::State_Editing | QStyle::State_HasFocus)) &&
               opt.direction == Qt::LeftToRight &&
               opt.decorationPosition == QStyleOptionViewItem::Left &&
               opt.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter) &&
               !(opt.features & QStyleOptionViewItem::WrapText) && !opt.text.contains(QChar::LineSeparator) &&
               style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    }

    const Label& LabelOf(std::uint32_t node, const QString& text, const QFont& font) const {
        // The rows in sight are all that is kept; a full cache just starts again.
        if (labels_.size() > 1024) labels_.clear();
        Label& l = labels_[node];
        if (l.layout && l.text == text && l.font == font) return l;
        l.text = text;
        l.font = font;
        l.layout = std::make_unique<QTextLayout>(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l.layout->setTextOption(option);
        l.layout->setCacheEnabled(true);
        l.layout->beginLayout();
        QTextLine line = l.layout->createLine();
        line.setPosition(QPointF(0, 0));
        l.layout->endLayout();
        // Qt elides by the advance, which counts trailing spaces that the natural width does not.
        l.width = std::max(line.naturalTextWidth(), line.horizontalAdvance());
        l.height = line.height();
        return l;
    }

    NodeModel& model_;
    mutable QFont font_;
    mutable QSize decoration_;
    mutable std::unordered_map<std::uint32_t, Label> labels_;
};

class TreeWidget : public QTreeView {
public:
    explicit TreeWidget(QWidget* parent) : QTreeView(parent) {}
    QtTreeView* control = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasText()) e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (e->mimeData()->hasText()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void changeEvent(QEvent* e) override;
};

class QtTreeView : public QtControl<m::TreeView> {
public:
    QtTreeView(TreeWidget* t, m::FormImpl& f, m::ControlBase* c, std::string n)
        : QtControl(t, f, c, std::move(n)), tree_(t), model_(new NodeModel(*this, t)) {
        t->control = this;
        t->setModel(model_);
        t->setItemDelegate(new RowDelegate(*model_, t));
        t->setHeaderHidden(true);
        // Long names scroll sideways rather than being cut to "…".
        t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        t->header()->setStretchLastSection(false);
        // Fitted to the rows in sight: measuring a thousand names each time a folder opens costs
        // more than the opening itself.
        t->header()->setResizeContentsPrecision(0);
        t->setUniformRowHeights(true);
        t->setDragEnabled(true);
        t->setAcceptDrops(true);
        t->setDropIndicatorShown(false);
        t->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        QObject::connect(t, &QTreeView::expanded, t, [this](const QModelIndex& i) { UserToggled(i, true); });
        QObject::connect(t, &QTreeView::collapsed, t, [this](const QModelIndex& i) { UserToggled(i, false); });
    }

    ~QtTreeView() override {
        if (tree_) tree_->control = nullptr;
        if (model_) model_->Detach();
    }

    void SetImageList(std::shared_ptr<const w::IImageList> images) override {
        icons_.clear();
        if (model_) model_->ForgetHints();
        TreeView::SetImageList(std::move(images));
    }
    // Nodes share a handful of pictures: look each up once.
    const QIcon& Icon(const std::string& key) {
        auto it = icons_.find(key);
        if (it == icons_.end()) it = icons_.emplace(key, IconFrom(Images(), key)).first;
        return it->second;
    }

    w::TreeNode NodeOf(const QModelIndex& index) const {
        std::uint32_t i = NodeModel::Node(index);
        return i == kNone ? w::TreeNode{} : Handle(i);
    }
    // A user's edit of a label, through the view's editor.
    void Edited(std::uint32_t index, const QString& text) {
        guard_ = true;
        SetNodeText(Handle(index).Id(), S(text));
        guard_ = false;
    }
    // After the view learned of nodes the program had opened already.
    void ShowExpanded(std::uint32_t index) {
        QModelIndex i = model_->IndexOf(index);
        if (NodeAt(index).expanded && !tree_->isExpanded(i)) {
            guard_ = true;
            tree_->setExpanded(i, true);
            guard_ = false;
        }
    }

    void ViewNodeAdded(std::uint32_t index) override { model_->Added(index, NodeAt(index).parent); }
    void ViewNodeRemoving(std::uint32_t index) override {
        guard_ = true;
        model_->Removing(index, NodeAt(index).parent);
        guard_ = false;
    }
    void ViewNodeChanged(std::uint32_t index) override { model_->Changed(index); }
    void ViewNodeExpanded(std::uint32_t index) override {
        model_->Flush();
        guard_ = true;
        tree_->setExpanded(model_->IndexOf(index), NodeAt(index).expanded);
        guard_ = false;
    }
    void ViewCleared() override {
        guard_ = true;
        model_->Cleared();
        guard_ = false;
    }
    void Sync(Aspect a) override {
        if (a != Aspect::Selection) return;
        model_->Flush();
        guard_ = true;
        w::TreeNode sel = SelectedNode();
        tree_->setCurrentIndex(sel ? model_->IndexOf(IndexOf(sel.Id())) : QModelIndex());
        guard_ = false;
    }

    w::TreeNode HitTest(double x, double y) const override {
        model_->Flush();
        return NodeOf(tree_->indexAt(QPoint(TwipsToPixels(x), TwipsToPixels(y))));
    }
    w::Rect NodeBounds(w::TreeNode node) const override {
        std::uint32_t i = IndexOf(node.Id());
        if (i == kNone) return TreeView::NodeBounds(node);  // raises the stale-handle error
        for (std::uint32_t p = NodeAt(i).parent; p != kNone; p = NodeAt(p).parent)
            if (!NodeAt(p).expanded) return {};
        model_->Flush();
        return ToTwips(tree_->visualRect(model_->IndexOf(i)));
    }

    void UserToggled(const QModelIndex& index, bool expanded) {
        if (guard_) return;
        if (w::TreeNode n = NodeOf(index)) UserSetExpanded(n, expanded);
    }
    void Pressed(QMouseEvent* e) {
        QPoint p = e->position().toPoint();
        int button = e->button() == Qt::RightButton ? w::button::kRight
                     : e->button() == Qt::MiddleButton ? w::button::kMiddle : w::button::kLeft;
        lastPress_ = p;
        UserMouseDown(button, ShiftBitsOf(e->modifiers().toInt()), PixelsToTwips(p.x()), PixelsToTwips(p.y()));
        if (button != w::button::kLeft) return;
        model_->Flush();
        if (w::TreeNode n = NodeOf(tree_->indexAt(p))) {
            SetSelectedNode(n);
            m::Fire(Events().NodeClick, n);
        }
    }
    void StartDrag() {
        model_->Flush();
        w::DragStart start{NodeOf(tree_->indexAt(lastPress_)), {}, true};
        m::Fire(Events().StartDrag, start);
        if (!start.allowed) return;
        auto* drag = new QDrag(tree_);
        auto* mime = new QMimeData;
        mime->setText(Q(start.data));
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }
    void Dropped(QDropEvent* e) {
        QPoint p = e->position().toPoint();
        w::DropInfo drop{w::button::kLeft, ShiftBitsOf(e->modifiers().toInt()), PixelsToTwips(p.x()),
                         PixelsToTwips(p.y())};
        e->acceptProposedAction();
        m::Fire(Events().DragDrop, S(e->mimeData()->text()), drop);
    }
    bool MayEdit() {
        int cancel = 0;
        m::Fire(Events().BeforeLabelEdit, cancel);
        return cancel == 0;
    }
    NodeModel* Model() const { return model_.data(); }

private:
    QPointer<TreeWidget> tree_;  // a form deletes its widgets before its controls
    QPointer<NodeModel> model_;
    QPoint lastPress_;
    m::NoCaseMap<QIcon> icons_;
};

std::uint32_t NodeModel::ParentOf(std::uint32_t node) const { return tree_.NodeAt(node).parent; }

QModelIndex NodeModel::parent(const QModelIndex& child) const {
    std::uint32_t p = child.isValid() ? ParentOf(Node(child)) : kNone;
    return p == kNone ? QModelIndex() : IndexOf(p);
}

QVariant NodeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const m::TreeView::NodeData& n = tree_.NodeAt(Node(index));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Q(n.text);
    case Qt::DecorationRole: return n.image.empty() ? QVariant() : QVariant(tree_.Icon(n.image));
    default: return {};
    }
}

bool NodeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    tree_.Edited(Node(index), value.toString());
    return true;
}

void NodeModel::Added(std::uint32_t node, std::uint32_t parent) {
    if (node >= slots_.size()) slots_.resize(node + 1);
    slots_[node] = Slot{};  // a slot of a removed node may come back
    Slot& p = SlotOf(parent);
    slots_[node].row = static_cast<std::uint32_t>(p.kids.size());
    p.kids.push_back(node);
    // Under a node the view does not know yet, the child comes with its parent.
    if (p.queued || (parent != kNone && !slots_[parent].known)) return;
    p.queued = true;
    pending_.push_back(parent);
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
    }
}

void NodeModel::Flush() {
    flushQueued_ = false;
    if (pending_.empty()) return;
    std::vector<std::uint32_t> parents;
    parents.swap(pending_);
    for (std::uint32_t p : parents) Publish(p);
}

void NodeModel::Publish(std::uint32_t parent) {
    Slot& p = SlotOf(parent);
    p.queued = false;
    const std::uint32_t count = Live(p);
    if (p.shown >= count) return;
    std::vector<std::uint32_t> opened;  // nodes the program opened before the view knew them
    beginInsertRows(IndexOf(parent), static_cast<int>(p.shown), static_cast<int>(count) - 1);
    std::vector<std::uint32_t> stack(p.kids.begin() + p.gone + p.shown, p.kids.end());
    p.shown = count;
    while (!stack.empty()) {
        std::uint32_t n = stack.back();
        stack.pop_back();
        Slot& s = slots_[n];
        s.known = true;
        s.shown = Live(s);
        if (s.shown == 0) continue;
        if (tree_.NodeAt(n).expanded) opened.push_back(n);
        stack.insert(stack.end(), s.kids.begin() + s.gone, s.kids.end());
    }
    endInsertRows();
    if (parent != kNone) tree_.ShowExpanded(parent);
    for (std::uint32_t n : opened) tree_.ShowExpanded(n);
}

void NodeModel::Removing(std::uint32_t node, std::uint32_t parent) {
    Flush();  // every node is known from here on, so rows are plain positions
    Slot& p = SlotOf(parent);
    const int row = RowOf(node);
    beginRemoveRows(IndexOf(parent), row, row);
    if (row == 0) {
        ++p.gone;
        if (p.gone * 2 > p.kids.size()) {
            // Drop the removed front once it is the larger part: each kid moves once per halving.
            p.kids.erase(p.kids.begin(), p.kids.begin() + p.gone);
            p.gone = 0;
            for (std::uint32_t r = 0; r < p.kids.size(); ++r) slots_[p.kids[r]].row = r;
        }
    } else {
        p.kids.erase(p.kids.begin() + p.gone + row);
    }
    --p.shown;
    // The sub-tree's slots go back to the store; let go of their children lists now.
    std::vector<std::uint32_t> stack{node};
    while (!stack.empty()) {
        std::uint32_t n = stack.back();
        stack.pop_back();
        Slot& s = slots_[n];
        stack.insert(stack.end(), s.kids.begin() + s.gone, s.kids.end());
        s = Slot{};
        if (!hints_.empty()) hints_.erase(n);  // the slot may come back as another node
    }
    endRemoveRows();
}

void TreeWidget::mousePressEvent(QMouseEvent* e) {
    if (control) control->Pressed(e);
    QTreeView::mousePressEvent(e);
}
void TreeWidget::startDrag(Qt::DropActions) {
    if (control) control->StartDrag();
}
void TreeWidget::dropEvent(QDropEvent* e) {
    if (control) control->Dropped(e);  // the model decides; the widget never moves items itself
}
void TreeWidget::changeEvent(QEvent* e) {
    // Another style measures rows differently (a change of font is seen by the delegate itself).
    if (e->type() == QEvent::StyleChange && control && control->Model()) control->Model()->ForgetHints();
    QTreeView::changeEvent(e);
}
bool TreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == NoEditTriggers || (trigger & editTriggers()) == 0) return QTreeView::edit(index, trigger, event);
    if (control && !control->MayEdit()) return false;
    return QTreeView::edit(index, trigger, event);
}

}  // namespace

std::unique_ptr<m::TreeView> MakeQtTreeView(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtTreeView>(new TreeWidget(ParentWidget(f, c)), f, c, std::move(n));
}

std::size_t ShownNodeCount(const w::ITreeView& tree) {
    auto* t = dynamic_cast<const QtTreeView*>(&tree);
    if (!t) return 0;
    t->Model()->Flush();
    QAbstractItemModel* model = qobject_cast<QTreeView*>(t->Widget())->model();
    std::size_t n = 0;
    std::vector<QModelIndex> stack{QModelIndex()};
    while (!stack.empty()) {
        QModelIndex parent = stack.back();
        stack.pop_back();
        const int rows = model->rowCount(parent);
        n += static_cast<std::size_t>(rows);
        for (int r = 0; r < rows; ++r) stack.push_back(model->index(r, 0, parent));
    }
    return n;
}

}  // namespace widgets::qt
