#pragma once
// Tree view: keyed nodes with images, lazy expansion through the Expand event, drag and drop.
//
// Nodes are addressed by key (text, compared without ASCII case, lookups O(1)) or through a
// TreeNode handle. A handle stays valid until its node is removed; using it afterwards raises
// widget_err::kControlDeleted, so a node removed by a handler that ran during an event pump is
// detected instead of being touched.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"
#include "runtime/error.h"
#include "quenta/contracts/widgets/image_list.h"

namespace quenta::contracts::widgets {

class ITreeView;
using NodeId = std::uint64_t;  // 0 = no node; ids are never reused within a tree

class TreeNode {
public:
    TreeNode() = default;
    TreeNode(const ITreeView* tree, NodeId id) : tree_(const_cast<ITreeView*>(tree)), id_(id) {}

    NodeId Id() const { return id_; }
    bool IsNull() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const TreeNode& o) const { return id_ == o.id_ && (id_ == 0 || tree_ == o.tree_); }
    // False once the node was removed.
    bool Exists() const;

    std::string Key() const;
    std::string Text() const;
    void SetText(std::string_view text) const;
    std::string Image() const;
    std::string SelectedImage() const;
    // Raises kElementNotFound when the image list lacks the key.
    void SetImages(std::string_view image, std::string_view selectedImage) const;

    TreeNode Parent() const;
    TreeNode FirstChild() const;
    TreeNode LastChild() const;
    TreeNode Next() const;      // next sibling
    TreeNode Previous() const;  // previous sibling
    std::size_t ChildCount() const;
    bool HasChildren() const { return ChildCount() > 0; }

    bool Expanded() const;
    // Expanding a collapsed node raises the tree's Expand event, also from program code.
    void SetExpanded(bool expanded) const;
    void Expand() const { SetExpanded(true); }
    void Collapse() const { SetExpanded(false); }
    void Select() const;
    // Removes the node with its whole sub-tree.
    void Remove() const;

private:
    ITreeView& T() const;
    ITreeView* tree_ = nullptr;
    NodeId id_ = 0;
};

// Handed to StartDrag: put the text payload in data, or clear allowed to refuse the drag.
struct DragStart {
    TreeNode node;       // the node under the press that started the drag (may be null)
    std::string data;
    bool allowed = true;
};

struct DropInfo {
    int button = button::kLeft;
    int shift = 0;
    double x = 0, y = 0;  // twips, tree coordinates
};

struct TreeViewEvents : ControlEvents {
    std::function<void(TreeNode)> NodeClick;  // left click on a node, by the user
    std::function<void(TreeNode)> Expand;     // after the node became expanded (user or program)
    std::function<void(TreeNode)> Collapse;
    std::function<void(int& cancel)> BeforeLabelEdit;
    std::function<void(DragStart&)> StartDrag;
    std::function<void(const std::string& data, const DropInfo& drop)> DragDrop;
};

class ITreeView : public IControl {
public:
    TreeViewEvents& Events() override = 0;

    // Images of the nodes; image keys of nodes must exist in it.
    virtual void SetImageList(std::shared_ptr<const IImageList> images) = 0;

    // Adds a node as the last top-level node (empty parentKey) or as the last child of parentKey.
    // Raises kKeyNotUnique when the key exists, kElementNotFound when the parent or an image key is
    // missing, kImageListNotSet for an image key without image list. An empty key is allowed
    // (such a node cannot be found by key).
    virtual TreeNode Add(std::string_view parentKey, std::string_view key, std::string_view text,
                         std::string_view image = {}, std::string_view selectedImage = {}) = 0;
    virtual TreeNode Node(std::string_view key) const = 0;  // null when absent
    // Raises kElementNotFound when the key is absent.
    virtual void Remove(std::string_view key) = 0;
    virtual void Clear() = 0;
    virtual std::size_t Count() const = 0;
    virtual TreeNode FirstRoot() const = 0;

    // Setting the selection from code raises no NodeClick.
    virtual TreeNode SelectedNode() const = 0;
    virtual void SetSelectedNode(TreeNode node) = 0;

    // The node whose row holds the point (twips, tree coordinates), or null.
    virtual TreeNode HitTest(double x, double y) const = 0;
    // The node's row in tree coordinates; empty while the node is inside a collapsed parent.
    virtual Rect NodeBounds(TreeNode node) const = 0;

    // Per-node access behind TreeNode; ids of removed nodes raise kControlDeleted.
    virtual bool NodeExists(NodeId id) const = 0;
    virtual std::string NodeKey(NodeId id) const = 0;
    virtual std::string NodeText(NodeId id) const = 0;
    virtual void SetNodeText(NodeId id, std::string_view text) = 0;
    virtual std::string NodeImage(NodeId id) const = 0;
    virtual std::string NodeSelectedImage(NodeId id) const = 0;
    virtual void SetNodeImages(NodeId id, std::string_view image, std::string_view selectedImage) = 0;
    virtual TreeNode NodeParent(NodeId id) const = 0;
    virtual TreeNode NodeFirstChild(NodeId id) const = 0;
    virtual TreeNode NodeLastChild(NodeId id) const = 0;
    virtual TreeNode NodeNext(NodeId id) const = 0;
    virtual TreeNode NodePrevious(NodeId id) const = 0;
    virtual std::size_t NodeChildCount(NodeId id) const = 0;
    virtual bool NodeExpanded(NodeId id) const = 0;
    virtual void SetNodeExpanded(NodeId id, bool expanded) = 0;
    virtual void RemoveNode(NodeId id) = 0;
};

inline ITreeView& TreeNode::T() const {
    if (!tree_) throw runtime::Error(widget_err::kObjectNotSet, "Object variable not set");
    return *tree_;
}
inline bool TreeNode::Exists() const { return id_ && tree_->NodeExists(id_); }
inline std::string TreeNode::Key() const { return T().NodeKey(id_); }
inline std::string TreeNode::Text() const { return T().NodeText(id_); }
inline void TreeNode::SetText(std::string_view t) const { T().SetNodeText(id_, t); }
inline std::string TreeNode::Image() const { return T().NodeImage(id_); }
inline std::string TreeNode::SelectedImage() const { return T().NodeSelectedImage(id_); }
inline void TreeNode::SetImages(std::string_view i, std::string_view s) const { T().SetNodeImages(id_, i, s); }
inline TreeNode TreeNode::Parent() const { return T().NodeParent(id_); }
inline TreeNode TreeNode::FirstChild() const { return T().NodeFirstChild(id_); }
inline TreeNode TreeNode::LastChild() const { return T().NodeLastChild(id_); }
inline TreeNode TreeNode::Next() const { return T().NodeNext(id_); }
inline TreeNode TreeNode::Previous() const { return T().NodePrevious(id_); }
inline std::size_t TreeNode::ChildCount() const { return T().NodeChildCount(id_); }
inline bool TreeNode::Expanded() const { return T().NodeExpanded(id_); }
inline void TreeNode::SetExpanded(bool e) const { T().SetNodeExpanded(id_, e); }
inline void TreeNode::Select() const { T().SetSelectedNode(*this); }
inline void TreeNode::Remove() const { T().RemoveNode(id_); }

}  // namespace quenta::contracts::widgets
