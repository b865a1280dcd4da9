// How a column block of the record set chooses and changes its form.
#include "recordset_cell.h"

namespace runtime::detail {

void CellColumn::PushSlow(const Cell& c) {
    // `j` is the slot within the last block; 0 means a new block is due, which starts in one-value
    // form holding `c`.
    const size_t j = size_ & (kBlock - 1);
    if (j == 0) {
        Block b;
        b.same = c;
        b.kind = c.kind;
        blocks_.push_back(b);
    } else {
        const size_t k = blocks_.size() - 1;
        if (!Fits(blocks_[k], c)) Widen(k, c);
        else if (j >= blocks_[k].room) Move(k, blocks_[k].form, blocks_[k].kind, j + 1);
        Store(blocks_[k], j, c);
    }
    ++size_;
}

void CellColumn::Widen(size_t k, const Cell& c) {
    // The narrowest form for a cell, were the block all of its kind.
    const auto formFor = [](const Cell& x) {
        switch (x.kind) {
            case Cell::Kind::Bool: return BoolByte(x) ? Form::Bools : Form::Numbers;
            case Cell::Kind::Int16:
            case Cell::Kind::Int32: return WholeInt32(x.num) ? Form::Ints : Form::Numbers;
            case Cell::Kind::Text: return Form::Texts;
            case Cell::Kind::Double:
            case Cell::Kind::Date:
            case Cell::Kind::Other: return Form::Numbers;
            default: return Form::Cells;
        }
    };
    const Block& b = blocks_[k];
    // Room for one more cell than the block holds, capped at `kBlock`.
    const size_t wanted = std::min(kBlock, CountOf(k) + 1);
    const Form narrow = formFor(c);
    // Only a one-value block whose value has `c`'s kind and narrow form keeps a narrow form. For
    // example, repeated 5s given a 7 become `Ints`, but given 2.5 or a text they become `Cells`.
    if (b.form == Form::Same && b.same.kind == c.kind && formFor(b.same) == narrow) Move(k, narrow, c.kind, wanted);
    else Move(k, Form::Cells, Cell::Kind::Empty, wanted);
}

void CellColumn::Move(size_t k, Form form, Cell::Kind kind, size_t wanted) {
    Block& b = blocks_[k];
    size_t room = kBlock;
    // For example, a first block with room 8 and `reserved_` 0, asking for 9, gets 16; every other
    // block gets `kBlock`.
    if (k == 0) {  // the first block grows as a vector does
        room = std::max({wanted, reserved_, size_t{8}, size_t{b.room}});
        if (wanted > b.room) room = std::max(room, size_t{b.room} * 2);
        room = std::min(room, kBlock);
    }
    Block nb;
    nb.form = form;
    nb.kind = form == Form::Cells ? Cell::Kind::Empty : kind;
    nb.room = static_cast<uint32_t>(room);
    nb.data = ::operator new(BytesOf(form, room));
    const size_t count = CountOf(k);
    // Each cell passes through `Read` and `Store`, which converts it from the old form to the new
    // one.
    for (size_t j = 0; j < count; ++j) Store(nb, j, Read(b, j));
    ::operator delete(b.data);
    b = nb;
}

}  // namespace runtime::detail
