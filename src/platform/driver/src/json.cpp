/*
 * Accessors, compact serialisation and the path lookup for the driver's JSON values. Dump walks
 * the variant by index, quoting texts with Quote and printing doubles through Number, while Plain
 * gives a text without quotes so an expected value can be written bare. Find walks a dotted path
 * from the root, keeps the part walked so far for its messages, and stops at the first segment
 * that leads nowhere.
 */
#include "driver/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace driver::json {

const Array* Value::AsArray() const {
    auto p = std::get_if<std::shared_ptr<Array>>(&v_);
    return p ? p->get() : nullptr;
}

const Object* Value::AsObject() const {
    auto p = std::get_if<std::shared_ptr<Object>>(&v_);
    return p ? p->get() : nullptr;
}

// A linear scan; with a repeated name the first member wins.
const Value* Value::Member(std::string_view name) const {
    if (const Object* o = AsObject())
        for (const auto& [k, v] : *o)
            if (k == name) return &v;
    return nullptr;
}

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // Read as unsigned char, so bytes from 0x80 up (UTF-8) fail the < 0x20 test and pass through
    // unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

namespace {

std::string Number(double d) {
    if (!std::isfinite(d)) return "null";
    // NaN and infinities become null, since JSON has no literal for them. Whole values below 1e15
    // in magnitude print without a fraction (3.0 gives "3"); others use 15 significant digits (0.1
    // gives "0.1").
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

}  // namespace

std::string Value::Dump() const {
    std::string out;
    // The indexes follow the variant's order of alternatives; default is index 6, the object.
    switch (v_.index()) {
        case 0: return "null";
        case 1: return std::get<bool>(v_) ? "true" : "false";
        case 2: return std::to_string(std::get<int64_t>(v_));
        case 3: return Number(std::get<double>(v_));
        case 4: return Quote(std::get<std::string>(v_));
        case 5: {
            out += '[';
            bool first = true;
            for (const Value& e : *AsArray()) {
                if (!first) out += ',';
                first = false;
                out += e.Dump();
            }
            out += ']';
            return out;
        }
        default: {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : *AsObject()) {
                if (!first) out += ',';
                first = false;
                out += Quote(k);
                out += ':';
                out += e.Dump();
            }
            out += '}';
            return out;
        }
    }
}

std::string Value::Plain() const {
    if (const std::string* s = AsString()) return *s;
    return Dump();
}

bool Find(const Value& root, std::string_view path, Value& out, std::string& why) {
    const Value* at = &root;
    std::string walked;
    std::size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            ++i;
            continue;
        }
        std::string segment;
        if (path[i] == '[') {
            // The selector ends at a "]" that ends the path or comes before "." or "[", so
            // that values may hold brackets ("[text=[甲]乙].selected").
            const std::size_t first = path.find(']', i);
            // E.g. in "[text=[甲]乙].selected" the first ']' is followed by 乙, so the search moves
            // on to the ']' before '.', and the segment becomes "[text=[甲]乙]".
            std::size_t end = first;
            while (end != std::string_view::npos && end + 1 < path.size() && path[end + 1] != '.' &&
                   path[end + 1] != '[')
                end = path.find(']', end + 1);
            if (end == std::string_view::npos) end = first;  // "[key=K.1]expanded" reads as before
            if (end == std::string_view::npos) {
                why = "unclosed [ in " + std::string(path);
                return false;
            }
            segment = std::string(path.substr(i, end - i + 1));
            i = end + 1;
            std::string inner = segment.substr(1, segment.size() - 2);
            // Split at the first '=', so the value part may itself contain '='.
            std::size_t eq = inner.find('=');
            const Array* a = at->AsArray();
            if (eq == std::string::npos || !a) {
                why = walked + segment + ": a selector [field=value] needs an array";
                return false;
            }
            const std::string field = inner.substr(0, eq), value = inner.substr(eq + 1);
            const Value* hit = nullptr;
            for (const Value& e : *a)
                if (const Value* m = e.Member(field); m && m->Plain() == value) {
                    hit = &e;
                    break;
                }
            if (!hit) {
                why = walked + segment + ": no element has " + field + " = " + value;
                return false;
            }
            at = hit;
        } else {
            std::size_t end = path.find_first_of(".[", i);
            if (end == std::string_view::npos) end = path.size();
            segment = std::string(path.substr(i, end - i));
            i = end;
            if (const Array* a = at->AsArray()) {
                // "length" is special only on an array, and only as the last segment; on an object
                // it is an ordinary member name.
                if (segment == "length") {
                    out = Value(static_cast<int64_t>(a->size()));
                    if (i < path.size()) {
                        why = walked + segment + " is a number, not a container";
                        return false;
                    }
                    return true;
                }
                char* endp = nullptr;
                unsigned long n = std::strtoul(segment.c_str(), &endp, 10);
                // The segment must be all digits and below the size; "1x", an empty segment and 3
                // on a two-element array all fail here.
                if (segment.empty() || *endp || n >= a->size()) {
                    why = walked + segment + ": no such position (the array has " + std::to_string(a->size()) +
                          " elements)";
                    return false;
                }
                at = &(*a)[n];
            } else if (at->AsObject()) {
                const Value* m = at->Member(segment);
                if (!m) {
                    why = walked + segment + ": no such member";
                    return false;
                }
                at = m;
            } else {
                why = walked + segment + ": " + (walked.empty() ? std::string("the state") : walked) +
                      " is " + at->Dump() + ", not a container";
                return false;
            }
        }
        // Rebuilds the walked path for messages: selectors are joined without a dot, so it reads
        // like "tree[key=K.5].expanded".
        walked += (walked.empty() || segment[0] == '[' ? "" : ".") + segment;
    }
    // An empty path, or one of dots only, gives the root itself.
    out = *at;
    return true;
}

}  // namespace driver::json
