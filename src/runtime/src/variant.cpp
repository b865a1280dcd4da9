#include "runtime/variant.h"

#include "runtime/error.h"
#include "runtime/text.h"

namespace runtime {

namespace {
// It always throws, and the switches below rely on [[noreturn]] so their arms need no return after
// it.
[[noreturn]] void Mismatch(Variant::Type from, const char* to) {
    throw Error(err::kTypeMismatch, std::string("Type mismatch: cannot convert ") + TypeName(from) + " to " + to);
}
}  // namespace

const char* TypeName(Variant::Type t) {
    switch (t) {
        case Variant::Type::Empty: return "Empty";
        case Variant::Type::Null: return "Null";
        case Variant::Type::Boolean: return "Boolean";
        case Variant::Type::Integer: return "Integer";
        case Variant::Type::Long: return "Long";
        case Variant::Type::Double: return "Double";
        case Variant::Type::String: return "String";
        case Variant::Type::Date: return "Date";
        case Variant::Type::Object: return "Object";
        case Variant::Type::Array: return "Array";
    }
    // Reached only for a value outside the enum.
    return "?";
}

bool Variant::IsNumeric() const {
    switch (GetType()) {
        case Type::Boolean:
        case Type::Integer:
        case Type::Long:
        case Type::Double: return true;
        // A string is numeric only if its whole trimmed text parses, so "12abc" is not.
        case Type::String: {
            double d;
            return text::ParseNumber(std::get<std::string>(v_), d);
        }
        default: return false;
    }
}

double Variant::ToDouble() const {
    switch (GetType()) {
        case Type::Empty: return 0;
        // True converts to -1, so ToLong of True is -1.
        case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
        case Type::Integer: return std::get<int16_t>(v_);
        case Type::Long: return std::get<int32_t>(v_);
        case Type::Double: return std::get<double>(v_);
        case Type::Date: return std::get<Date>(v_).Serial();
        case Type::String: {
            double d;
            if (text::ParseNumber(std::get<std::string>(v_), d)) return d;
            Mismatch(Type::String, "Double");
        }
        // Null, Object and Array throw here, whereas ToString turns Null into an empty string.
        default: Mismatch(GetType(), "Double");
    }
}

int32_t Variant::ToLong() const {
    switch (GetType()) {
        // Integer and Long are returned directly, with no trip through double. Other types round
        // half to even in ToInt32, so the string "2.5" gives 2.
        case Type::Integer: return std::get<int16_t>(v_);
        case Type::Long: return std::get<int32_t>(v_);
        default: return text::ToInt32(ToDouble());
    }
}

// Integer values also go through double, so a Long of 40000 throws overflow.
int16_t Variant::ToInteger() const { return text::ToInt16(ToDouble()); }

bool Variant::ToBool() const {
    switch (GetType()) {
        case Type::Boolean: return std::get<bool>(v_);
        case Type::String: {
            const auto& s = std::get<std::string>(v_);
            // "true" and "false" are matched after trimming and case folding. Anything else is
            // parsed as a number (ParseNumber trims it itself), so " 0 " is false and "yes"
            // throws.
            const std::string t = text::Trim(s);
            if (text::EqualsNoCase(t, "true")) return true;
            if (text::EqualsNoCase(t, "false")) return false;
            double d;
            if (text::ParseNumber(s, d)) return d != 0;
            Mismatch(Type::String, "Boolean");
        }
        default: return ToDouble() != 0;
    }
}

std::string Variant::ToString() const {
    switch (GetType()) {
        case Type::Empty:
        case Type::Null: return {};
        case Type::Boolean: return std::get<bool>(v_) ? "True" : "False";
        case Type::Integer: return std::to_string(std::get<int16_t>(v_));
        case Type::Long: return std::to_string(std::get<int32_t>(v_));
        case Type::Double: return text::FormatNumber(std::get<double>(v_));
        case Type::String: return std::get<std::string>(v_);
        case Type::Date: {
            const Date& d = std::get<Date>(v_);
            // A date with no time part prints as a date only.
            return d == d.DateOnly() ? d.ToDateString() : d.ToDateTimeString();
        }
        default: Mismatch(GetType(), "String");
    }
}

Date Variant::ToDate() const {
    switch (GetType()) {
        case Type::Date: return std::get<Date>(v_);
        case Type::String: {
            if (auto d = Date::Parse(std::get<std::string>(v_))) return *d;
            Mismatch(Type::String, "Date");
        }
        case Type::Integer:
        case Type::Long:
        // Numbers are read as a date serial. Boolean and Empty are not, and they throw.
        case Type::Double: return Date::FromSerial(ToDouble());
        default: Mismatch(GetType(), "Date");
    }
}

ObjectRef Variant::ToObject() const {
    if (auto p = std::get_if<ObjectRef>(&v_)) {
        // A null object reference counts as no object.
        if (*p) return *p;
    }
    throw Error(err::kObjectRequired, "Object required");
}

const VariantArray& Variant::ToArray() const {
    if (auto p = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **p;
    Mismatch(GetType(), "Array");
}

bool Variant::operator==(const Variant& o) const {
    // Values holding different types are unequal, so Integer 1 and Long 1 differ. Arrays are equal
    // if they are the same object, otherwise they are compared element by element.
    if (v_.index() != o.v_.index()) return false;
    if (auto a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) {
        const auto& b = std::get<std::shared_ptr<VariantArray>>(o.v_);
        return a->get() == b.get() || **a == *b;
    }
    return v_ == o.v_;
}

}  // namespace runtime
