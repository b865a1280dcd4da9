// How a column block of the record set chooses and changes its form.
#include "recordset_cell.h"

#include <bit>

namespace runtime::detail {

namespace {

uint64_t Bits(const Cell& c) {
    uint64_t b;
    std::memcpy(&b, &c.num, sizeof b);  // the union's bytes, whichever member holds them
    return b;
}

bool SameCell(const Cell& a, const Cell& b) { return a.kind == b.kind && a.size == b.size && Bits(a) == Bits(b); }

// Whether the number reads back exactly from an int32 (not -0, a fraction or a NaN).
bool WholeInt32(double v) {
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
    return std::bit_cast<uint64_t>(static_cast<double>(static_cast<int32_t>(v))) == std::bit_cast<uint64_t>(v);
}

bool BoolByte(const Cell& c) {
    return c.kind == Cell::Kind::Bool &&
           (Bits(c) == std::bit_cast<uint64_t>(0.0) || Bits(c) == std::bit_cast<uint64_t>(1.0));
}

}  // namespace

bool CellColumn::Fits(const Block& b, const Cell& c) {
    switch (b.form) {
        case Form::Same: return SameCell(b.same, c);
        case Form::Bools: return BoolByte(c);
        case Form::Ints: return c.kind == b.kind && WholeInt32(c.num);
        case Form::Texts: return c.kind == Cell::Kind::Text;
        case Form::Numbers: return c.kind == b.kind && c.kind != Cell::Kind::Text;
        case Form::Cells: return true;
    }
    return false;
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
    const size_t wanted = std::min(kBlock, CountOf(k) + 1);
    const Form narrow = formFor(c);
    if (b.form == Form::Same && b.same.kind == c.kind && formFor(b.same) == narrow) Move(k, narrow, c.kind, wanted);
    else Move(k, Form::Cells, Cell::Kind::Empty, wanted);
}

void CellColumn::Move(size_t k, Form form, Cell::Kind kind, size_t wanted) {
    Block& b = blocks_[k];
    size_t room = kBlock;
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
    for (size_t j = 0; j < count; ++j) Store(nb, j, Read(b, j));
    ::operator delete(b.data);
    b = nb;
}

}  // namespace runtime::detail
