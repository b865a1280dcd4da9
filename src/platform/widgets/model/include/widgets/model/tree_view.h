#pragma once
// Headless tree: nodes in a slot map with intrusive child links (O(1) add and key lookup).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "widgets/model/control_base.h"
#include "widgets/model/keys.h"

namespace widgets::model {

class TreeView : public ControlImpl<w::ITreeView, w::TreeViewEvents> {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // Row metrics of the headless layout, in twips.
    static constexpr double kRowHeight = 240, kIndent = 300;

    struct NodeData {
        std::string key, text, image, selectedImage;
        std::uint32_t parent = kNone, first = kNone, last = kNone, next = kNone, prev = kNone;
        std::uint32_t childCount = 0, generation = 0;
        bool alive = false, expanded = false;
    };

    TreeView(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::TreeView) {}

    void SetImageList(std::shared_ptr<const w::IImageList> images) override { images_ = std::move(images); }
    w::TreeNode Add(std::string_view parentKey, std::string_view key, std::string_view text, std::string_view image,
                    std::string_view selectedImage) override;
    w::TreeNode Node(std::string_view key) const override;
    void Remove(std::string_view key) override;
    void Clear() override;
    std::size_t Count() const override { return count_; }
    w::TreeNode FirstRoot() const override { return Handle(firstRoot_); }
    w::TreeNode SelectedNode() const override { return Handle(selected_); }
    void SetSelectedNode(w::TreeNode node) override;
    w::TreeNode HitTest(double x, double y) const override;
    w::Rect NodeBounds(w::TreeNode node) const override;

    bool NodeExists(w::NodeId id) const override;
    std::string NodeKey(w::NodeId id) const override { return At(id).key; }
    std::string NodeText(w::NodeId id) const override { return At(id).text; }
    void SetNodeText(w::NodeId id, std::string_view text) override;
    std::string NodeImage(w::NodeId id) const override { return At(id).image; }
    std::string NodeSelectedImage(w::NodeId id) const override { return At(id).selectedImage; }
    void SetNodeImages(w::NodeId id, std::string_view image, std::string_view selectedImage) override;
    w::TreeNode NodeParent(w::NodeId id) const override { return Handle(At(id).parent); }
    w::TreeNode NodeFirstChild(w::NodeId id) const override { return Handle(At(id).first); }
    w::TreeNode NodeLastChild(w::NodeId id) const override { return Handle(At(id).last); }
    w::TreeNode NodeNext(w::NodeId id) const override { return Handle(At(id).next); }
    w::TreeNode NodePrevious(w::NodeId id) const override { return Handle(At(id).prev); }
    std::size_t NodeChildCount(w::NodeId id) const override { return At(id).childCount; }
    bool NodeExpanded(w::NodeId id) const override { return At(id).expanded; }
    void SetNodeExpanded(w::NodeId id, bool expanded) override;
    void RemoveNode(w::NodeId id) override;

    // User actions. A click selects the node and raises NodeClick (left button only; every
    // button raises MouseDown at the node's row first).
    void UserClick(w::TreeNode node, int button = w::button::kLeft, int shift = 0);
    void UserSetExpanded(w::TreeNode node, bool expanded) { SetNodeExpanded(Id(node), expanded); }
    // Up, Down, Home and End move the selection over the shown rows as a tree control does;
    // like a program's selection, that raises no NodeClick.
    bool UserKey(int keyCode, int shift) override;
    // BeforeLabelEdit, then the new text unless cancelled; returns whether the text changed.
    bool UserEditLabel(w::TreeNode node, std::string_view text);
    // Press on `from`, StartDrag, drop at the centre of `onto`; returns whether a drop happened.
    bool UserDrag(w::TreeNode from, w::TreeNode onto, int button = w::button::kLeft, int shift = 0);

    // For a rendering toolkit.
    const NodeData& NodeAt(std::uint32_t index) const { return nodes_[index]; }
    NodeData& NodeAt(std::uint32_t index) { return nodes_[index]; }
    std::uint32_t IndexOf(w::NodeId id) const;  // kNone for stale ids
    w::TreeNode Handle(std::uint32_t index) const;
    const std::shared_ptr<const w::IImageList>& Images() const { return images_; }
    std::uint32_t FirstRootIndex() const { return firstRoot_; }
    virtual void ViewNodeAdded(std::uint32_t) {}
    virtual void ViewNodeRemoving(std::uint32_t) {}  // the root of a sub-tree about to go
    virtual void ViewNodeChanged(std::uint32_t) {}
    virtual void ViewNodeExpanded(std::uint32_t) {}
    virtual void ViewCleared() {}

private:
    static w::NodeId Id(w::TreeNode n) { return n.Id(); }
    const NodeData& At(w::NodeId id) const;
    std::uint32_t Check(w::NodeId id) const;
    void CheckImage(std::string_view key) const;
    void FreeSubtree(std::uint32_t index);
    // Visits the shown rows in order until f returns true; returns the row count visited.
    template <class F>
    void ForEachRow(F&& f) const;

    std::vector<NodeData> nodes_;
    std::vector<std::uint32_t> free_;
    NoCaseMap<std::uint32_t> byKey_;
    std::uint32_t firstRoot_ = kNone, lastRoot_ = kNone, selected_ = kNone;
    std::size_t count_ = 0;
    std::shared_ptr<const w::IImageList> images_;
};

}  // namespace widgets::model
