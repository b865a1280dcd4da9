// The tree on a QTreeWidget. Each model node owns one QTreeWidgetItem (kept in its view slot).
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

#include "internal.h"

namespace widgets::qt {
namespace {

constexpr int kIdRole = Qt::UserRole;

class QtTreeView;

class TreeWidget : public QTreeWidget {
public:
    explicit TreeWidget(QWidget* parent) : QTreeWidget(parent) {}
    QtTreeView* model = nullptr;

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
};

class QtTreeView : public QtControl<m::TreeView> {
public:
    QtTreeView(TreeWidget* t, m::FormImpl& f, m::ControlBase* c, std::string n)
        : QtControl(t, f, c, std::move(n)), tree_(t) {
        t->model = this;
        t->setHeaderHidden(true);
        // Long names scroll sideways rather than being cut to "…".
        t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        t->header()->setStretchLastSection(false);
        t->setUniformRowHeights(true);
        t->setDragEnabled(true);
        t->setAcceptDrops(true);
        t->setDropIndicatorShown(false);
        t->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        QObject::connect(t, &QTreeWidget::itemExpanded, t, [this](QTreeWidgetItem* i) { UserToggled(i, true); });
        QObject::connect(t, &QTreeWidget::itemCollapsed, t, [this](QTreeWidgetItem* i) { UserToggled(i, false); });
        QObject::connect(t, &QTreeWidget::itemChanged, t, [this](QTreeWidgetItem* i, int) {
            if (guard_) return;
            w::TreeNode node = NodeOf(i);
            if (node) {
                guard_ = true;
                SetNodeText(node.Id(), S(i->text(0)));
                guard_ = false;
            }
        });
    }

    void SetImageList(std::shared_ptr<const w::IImageList> images) override {
        icons_.clear();
        TreeView::SetImageList(std::move(images));
    }
    // Nodes share a handful of pictures: look each up once.
    const QIcon& Icon(const std::string& key) {
        auto it = icons_.find(key);
        if (it == icons_.end()) it = icons_.emplace(key, IconFrom(Images(), key)).first;
        return it->second;
    }

    w::TreeNode NodeOf(QTreeWidgetItem* item) const {
        if (!item) return {};
        w::NodeId id = item->data(0, kIdRole).toULongLong();
        return NodeExists(id) ? w::TreeNode(this, id) : w::TreeNode{};
    }
    QTreeWidgetItem* ItemOf(std::uint32_t index) const { return static_cast<QTreeWidgetItem*>(NodeAt(index).view); }

    void ViewNodeAdded(std::uint32_t index) override {
        const NodeData& n = NodeAt(index);
        auto* item = new QTreeWidgetItem();
        item->setText(0, Q(n.text));
        if (!n.image.empty()) item->setIcon(0, Icon(n.image));
        item->setData(0, kIdRole, QVariant::fromValue<qulonglong>(Handle(index).Id()));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        NodeAt(index).view = item;
        guard_ = true;
        if (n.parent == kNone) {
            tree_->addTopLevelItem(item);
        } else {
            QTreeWidgetItem* parent = ItemOf(n.parent);
            parent->addChild(item);
            if (NodeAt(n.parent).expanded && !parent->isExpanded()) parent->setExpanded(true);
        }
        guard_ = false;
    }
    void ViewNodeRemoving(std::uint32_t index) override {
        guard_ = true;
        delete ItemOf(index);
        guard_ = false;
    }
    void ViewNodeChanged(std::uint32_t index) override {
        const NodeData& n = NodeAt(index);
        guard_ = true;
        ItemOf(index)->setText(0, Q(n.text));
        ItemOf(index)->setIcon(0, Icon(n.image));
        guard_ = false;
    }
    void ViewNodeExpanded(std::uint32_t index) override {
        guard_ = true;
        ItemOf(index)->setExpanded(NodeAt(index).expanded);
        guard_ = false;
    }
    void ViewCleared() override {
        guard_ = true;
        tree_->clear();
        guard_ = false;
    }
    void Sync(Aspect a) override {
        if (a != Aspect::Selection) return;
        guard_ = true;
        w::TreeNode sel = SelectedNode();
        tree_->setCurrentItem(sel ? ItemOf(IndexOf(sel.Id())) : nullptr);
        guard_ = false;
    }

    w::TreeNode HitTest(double x, double y) const override {
        return NodeOf(tree_->itemAt(TwipsToPixels(x), TwipsToPixels(y)));
    }
    w::Rect NodeBounds(w::TreeNode node) const override {
        std::uint32_t i = IndexOf(node.Id());
        if (i == kNone) return TreeView::NodeBounds(node);  // raises the stale-handle error
        for (std::uint32_t p = NodeAt(i).parent; p != kNone; p = NodeAt(p).parent)
            if (!NodeAt(p).expanded) return {};
        return ToTwips(tree_->visualItemRect(ItemOf(i)));
    }

    void UserToggled(QTreeWidgetItem* item, bool expanded) {
        if (guard_) return;
        if (w::TreeNode n = NodeOf(item)) UserSetExpanded(n, expanded);
    }
    void Pressed(QMouseEvent* e) {
        QPoint p = e->position().toPoint();
        int button = e->button() == Qt::RightButton ? w::button::kRight
                     : e->button() == Qt::MiddleButton ? w::button::kMiddle : w::button::kLeft;
        lastPress_ = p;
        UserMouseDown(button, ShiftBitsOf(e->modifiers().toInt()), PixelsToTwips(p.x()), PixelsToTwips(p.y()));
        if (button != w::button::kLeft) return;
        if (w::TreeNode n = NodeOf(tree_->itemAt(p))) {
            SetSelectedNode(n);
            m::Fire(Events().NodeClick, n);
        }
    }
    void StartDrag() {
        w::DragStart start{NodeOf(tree_->itemAt(lastPress_)), {}, true};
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

private:
    TreeWidget* tree_;
    QPoint lastPress_;
    m::NoCaseMap<QIcon> icons_;
};

void TreeWidget::mousePressEvent(QMouseEvent* e) {
    if (model) model->Pressed(e);
    QTreeWidget::mousePressEvent(e);
}
void TreeWidget::startDrag(Qt::DropActions) {
    if (model) model->StartDrag();
}
void TreeWidget::dropEvent(QDropEvent* e) {
    if (model) model->Dropped(e);  // the model decides; the widget never moves items itself
}
bool TreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == NoEditTriggers || (trigger & editTriggers()) == 0) return QTreeWidget::edit(index, trigger, event);
    if (model && !model->MayEdit()) return false;
    return QTreeWidget::edit(index, trigger, event);
}

}  // namespace

std::unique_ptr<m::TreeView> MakeQtTreeView(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtTreeView>(new TreeWidget(ParentWidget(f, c)), f, c, std::move(n));
}

}  // namespace widgets::qt

namespace widgets::qt {

std::size_t ShownNodeCount(const w::ITreeView& tree) {
    auto* holder = dynamic_cast<const WidgetHolder*>(&tree);
    auto* t = holder ? qobject_cast<QTreeWidget*>(holder->Widget()) : nullptr;
    if (!t) return 0;
    std::size_t n = 0;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = 0; i < t->topLevelItemCount(); ++i) stack.push_back(t->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* it = stack.back();
        stack.pop_back();
        ++n;
        for (int i = 0; i < it->childCount(); ++i) stack.push_back(it->child(i));
    }
    return n;
}

}  // namespace widgets::qt
