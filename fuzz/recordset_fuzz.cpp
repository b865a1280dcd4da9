// libFuzzer target for the record set's filter, sort and Find engine.
//
// An input is a script of lines applied in turn to one record set, so that its compiled-form
// caches and its indexes see mixed texts and changed records:
//   F<text>  SetFilter           S<text>  SetSort            N<text>  Find from the current record
//   M        MoveNext            A<c>     AddNew, a copy of record c
//   U<c><v>  SetField of the current record (field c, value v)      D  Delete, then MoveNext
// A line starting with anything else is a filter as a whole.
//
// runtime::Error is the normal answer to bad text; it must leave the set as it was. Every answer
// is checked against a fresh set holding the same records (no cache yet): the same text must
// succeed or fail there alike, select the same records, and so must "Not Not (text)", which no
// index can answer (an index serves comparisons, And and Or, never Not), so that one is
// evaluated record by record. Any other exception or a difference aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/recordset.h"
#include "runtime/text.h"

using runtime::Recordset;
using runtime::RecordsetRef;
using runtime::Variant;

namespace {

// "Row" identifies a record; the others are the fields the library and the tests filter on.
const std::vector<std::string> kColumns = {
    "Row",     "FPathID",  "FParentID", "FName",  "FDetail", "FShowType", "FTypeID",
    "FFullPath", "FDate",  "FAmount",   "FNote",  "FType",   "FMonths",   "FNumber",
    "FIndex",  "FTag",     "FRptFrameworkID", "FCycleID", "FYear", "FWeeks", "FDays"};
constexpr int kRecords = 24;
constexpr int kMaxSteps = 64;

struct Model {
    std::vector<std::vector<Variant>> rows;  // by Row
    std::vector<bool> gone;
};

Variant L(int v) { return Variant(static_cast<int32_t>(v)); }

Model Initial() {
    const std::string root = "Z/5合并报表";
    const char* names[] = {"Root", "系统管理", "合并方案", "O'Brien", "50%",  "a*b",  "[x]",  "back\\slash",
                           "root", "ROOT",     "",         "x\x01y",  "10",   "-3.5", "true", "2024-03-31"};
    Model m;
    for (int i = 0; i < kRecords; ++i) {
        const std::string name = names[i % 16];
        const std::string parent = i < 3 ? root : root + "\\" + names[(i / 3) % 16];
        Variant typeId;  // numbers, numeric texts, plain texts and blanks
        switch (i % 6) {
            case 0: typeId = L(10 + i % 4); break;
            case 1: typeId = std::to_string(10 + i % 3); break;
            case 2: typeId = "abc"; break;
            case 3: typeId = 10.0; break;
            case 4: typeId = Variant(); break;
            default: typeId = Variant::Null(); break;
        }
        Variant date = i % 7 == 6 ? Variant() : Variant(runtime::Date(2023 + i % 3, 1 + i % 12, 1 + (i * 5) % 28, i % 3 ? 0 : 10, 30));
        Variant note = i % 5 == 0 ? Variant::Null() : i % 5 == 1 ? Variant() : Variant(i % 2 ? "sys" : "SYS");
        m.rows.push_back({L(i), L(i % 9 + 1), L(i / 3), name, Variant(i % 3 == 1), Variant(static_cast<int16_t>(1 + i % 3)),
                          typeId, parent + "\\" + name, date, Variant((i % 5 - 2) * 1.25), note, L(i % 4),
                          L(i % 3 ? 1 : 3), "00" + std::to_string(i % 10), L(i % 4), i % 4 ? Variant("ByRef PathID:" + std::to_string(i)) : Variant(),
                          L(i % 3), L(10 + i % 2), L(2024 - i % 2), L(i % 5), i % 2 ? L(1) : L(0)});
    }
    m.gone.assign(m.rows.size(), false);
    return m;
}

[[noreturn]] void Fault(const std::string& what, std::string_view text) {
    std::fprintf(stderr, "recordset_fuzz: %s\n  text: \"%.*s\"\n", what.c_str(), static_cast<int>(std::min<size_t>(text.size(), 400)), text.data());
    std::abort();
}

struct Outcome {
    bool ok = true;
    int32_t number = 0;
    std::string description;
    bool operator==(const Outcome&) const = default;
};

template <class F>
Outcome Try(F&& f) {
    try {
        f();
        return {};
    } catch (const runtime::Error& e) {
        return {false, e.Number(), e.Description()};
    }
}

bool Blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Rows of the view from its first record. Leaves the cursor at EOF.
std::vector<int> Rows(Recordset& rs) {
    std::vector<int> ids;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ids.push_back(rs.Field(0).ToLong());
    return ids;
}

// 0-based place of the current record among the live ones, or -1 at EOF.
int Place(Recordset& rs) { return rs.Eof() ? -1 : static_cast<int>(rs.AbsolutePosition()) - 1; }

void MoveTo(Recordset& rs, int place) {
    rs.MoveFirst();
    if (place < 0) {
        while (!rs.Eof()) rs.MoveNext();
        return;
    }
    for (int i = 0; i < place; ++i) rs.MoveNext();
}

RecordsetRef Fresh(const Model& m, const std::vector<int>& ids) {
    std::vector<std::vector<Variant>> rows;
    for (int id : ids) rows.push_back(m.rows[static_cast<size_t>(id)]);
    return Recordset::FromRows(kColumns, std::move(rows));
}

std::vector<int> Live(const Model& m) {
    std::vector<int> ids;
    for (size_t i = 0; i < m.rows.size(); ++i)
        if (!m.gone[i]) ids.push_back(static_cast<int>(i));
    return ids;
}

void SameOutcome(const Outcome& got, const Outcome& fresh, std::string_view text) {
    if (got.ok != fresh.ok) Fault(got.ok ? "accepted where a fresh set raises: " + fresh.description
                                         : "raised where a fresh set accepts: " + got.description, text);
    if (!(got == fresh)) Fault("another error than a fresh set's: " + got.description + " / " + fresh.description, text);
    if (!got.ok && got.number != runtime::err::kBadArgument && got.number != runtime::err::kItemNotFound)
        Fault("unexpected error number " + std::to_string(got.number), text);
}

// The wrapped text may only fail for the three levels it adds.
bool WrappedRaises(const Outcome& o, std::string_view text) {
    if (o.ok) return false;
    if (o.description.find("deeper than") == std::string::npos) Fault("Not Not (text) raised: " + o.description, text);
    return true;
}

std::string Wrapped(std::string_view text) { return "Not Not (" + std::string(text) + ")"; }

Variant ValueOf(std::string_view v) {
    if (v.empty()) return Variant();
    if (v == "null") return Variant::Null();
    if (v == "true" || v == "false") return Variant(v == "true");
    if (v[0] == '#') {
        if (auto d = runtime::Date::Parse(v.substr(1))) return Variant(*d);
    }
    const bool integer = v.size() < 10 && v.find_first_not_of("-0123456789") == std::string_view::npos &&
                         v.find('-', 1) == std::string_view::npos && v != "-";
    if (integer) return L(std::atoi(std::string(v).c_str()));
    double d = 0;
    if (v.find('.') != std::string_view::npos && runtime::text::ParseNumber(v, d)) return Variant(d);
    return Variant(v);
}

class Session {
public:
    Session() : model_(Initial()), rs_(Fresh(model_, Live(model_))) {}

    void Step(char op, std::string_view text) {
        switch (op) {
            case 'S': Sort(text); break;
            case 'N': Find(text); break;
            case 'M':
                if (!rs_->Eof()) rs_->MoveNext();
                break;
            case 'A': Add(text); break;
            case 'U': Change(text); break;
            case 'D':
                if (!rs_->Eof()) {
                    model_.gone[static_cast<size_t>(rs_->Field(0).ToLong())] = true;
                    all_.reset();
                    rs_->Delete();
                    rs_->MoveNext();
                }
                break;
            default: Filter(text); break;
        }
    }

private:
    // The set after an error: same texts, same current record.
    struct Mark {
        std::string filter, sort;
        int row;
    };
    Mark Marked() { return {rs_->Filter(), rs_->Sort(), rs_->Eof() ? -1 : static_cast<int>(rs_->Field(0).ToLong())}; }
    void Unchanged(const Mark& before, std::string_view text) {
        const Mark now = Marked();
        if (now.filter != before.filter || now.sort != before.sort || now.row != before.row)
            Fault("an error changed the set", text);
    }

    // A set of every live record, in order, with nothing compiled or indexed yet.
    RecordsetRef AllFresh() {
        if (!all_) all_ = Fresh(model_, Live(model_));
        return all_->Copy();  // cheaper than building from values each time
    }

    void Filter(std::string_view text) {
        const Mark before = Marked();
        const Outcome got = Try([&] { rs_->SetFilter(text); });
        auto fresh = AllFresh();
        if (!before.sort.empty()) fresh->SetSort(before.sort);
        SameOutcome(got, Try([&] { fresh->SetFilter(text); }), text);
        if (!got.ok) return Unchanged(before, text);
        const std::vector<int> rows = Rows(*rs_);
        if (rows != Rows(*fresh)) Fault("filter selects other records than on a fresh set", text);
        rs_->MoveFirst();
        if (Blank(text)) return;
        auto plain = AllFresh();
        if (!before.sort.empty()) plain->SetSort(before.sort);
        if (WrappedRaises(Try([&] { plain->SetFilter(Wrapped(text)); }), text)) return;
        if (rows != Rows(*plain)) Fault("filter selects other records than Not Not (filter)", text);
    }

    void Sort(std::string_view text) {
        const Mark before = Marked();
        const int place = Place(*rs_);
        std::vector<int> view = Rows(*rs_);
        MoveTo(*rs_, place);
        const Outcome got = Try([&] { rs_->SetSort(text); });
        std::sort(view.begin(), view.end());  // a new sort starts from the records in their order
        auto fresh = Fresh(model_, view);
        SameOutcome(got, Try([&] { fresh->SetSort(text); }), text);
        if (!got.ok) return Unchanged(before, text);
        if (Rows(*rs_) != Rows(*fresh)) Fault("sort orders otherwise than on a fresh set", text);
        rs_->MoveFirst();
    }

    void Find(std::string_view text) {
        const Mark before = Marked();
        const int place = Place(*rs_);
        const std::vector<int> view = Rows(*rs_);
        MoveTo(*rs_, place);
        bool found = false;
        const Outcome got = Try([&] { found = rs_->Find(text); });
        auto fresh = Fresh(model_, view);
        MoveTo(*fresh, place);
        bool freshFound = false;
        SameOutcome(got, Try([&] { freshFound = fresh->Find(text); }), text);
        if (!got.ok) return Unchanged(before, text);
        const int at = Place(*rs_);
        if (found != (at >= 0)) Fault("Find's answer and position disagree", text);
        if (found != freshFound || at != Place(*fresh)) Fault("Find stops elsewhere than on a fresh set", text);
        auto plain = Fresh(model_, view);
        MoveTo(*plain, place);
        bool plainFound = false;
        if (WrappedRaises(Try([&] { plainFound = plain->Find(Wrapped(text)); }), text)) return;
        if (found != plainFound || at != Place(*plain)) Fault("Find stops elsewhere than with Not Not (criterion)", text);
    }

    void Add(std::string_view text) {
        const size_t from = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % model_.rows.size();
        std::vector<Variant> values = model_.rows[from];
        values[0] = L(static_cast<int>(model_.rows.size()));
        rs_->AddNew(kColumns, values);
        model_.rows.push_back(std::move(values));
        model_.gone.push_back(false);
        all_.reset();
    }

    void Change(std::string_view text) {
        if (rs_->Eof() || text.empty()) return;
        const size_t column = 1 + static_cast<unsigned char>(text[0]) % (kColumns.size() - 1);
        const Variant value = ValueOf(text.substr(1));
        rs_->SetField(kColumns[column], value);
        model_.rows[static_cast<size_t>(rs_->Field(0).ToLong())][column] = value;
        all_.reset();
    }

    Model model_;
    RecordsetRef rs_;
    RecordsetRef all_;  // built from model_ when needed
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Session session;
    size_t start = 0;
    for (int step = 0; step < kMaxSteps && start <= input.size(); ++step) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const char op = line[0];
        const bool known = std::string_view("FSNMAUD").find(op) != std::string_view::npos;
        session.Step(known ? op : 'F', known ? line.substr(1) : line);
    }
    return 0;
}
