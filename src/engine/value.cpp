/*
 * Carries out each operation on a Value by branching on its kind: matching operands are computed
 * directly, and a mismatch in arithmetic or ordering ends in type_error, which throws. Strings and
 * arrays sit behind a shared pointer, so copies of a Value share one payload, and a write has to
 * replace that payload or detach from it first. Reading the wrong kind through str, size or the
 * const at gives an empty or zero result, unless the value carries the unwritten mark, which
 * throws.
 */
#include "engine/value.h"

#include <cmath>
#include <cstdio>

#include "engine/names.h"

namespace eng {

namespace {

// A never-written variable among the operands is the fault to name, not the type.
[[noreturn]] void type_error(const char* op, const Value& a, const Value& b = Value()) {
    a.check_written();
    // For a one-operand call b is the default real 0, which passes this check.
    b.check_written();
    throw RuntimeError(std::string("invalid type for ") + op);
}

// str() returns a reference, so its empty result needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

void Value::unwritten_error() const {
    throw RuntimeError("variable " + Var::name_of(unwritten_ - 1) + " is read before it is ever written");
}

Value Value::array(Array a) {
    Value v;
    v.kind_ = Kind::Array;
    v.p_ = std::make_shared<Array>(std::move(a));
    return v;
}

double Value::real(const char* op) const {
    if (kind_ != Kind::Real) type_error(op, *this);
    return r_;
}

const std::string& Value::str() const { return kind_ == Kind::String ? text() : (check_written(), kEmpty); }

// Any other kind is first replaced by an empty array, which also drops an unwritten mark. Growth
// fills the gap with real 0: at(3) on a number leaves four elements, all 0. Later growth can move
// the items, so don't hold the reference across it.
Value& Value::at(std::size_t i) {
    if (kind_ != Kind::Array) {
        *this = array();
    } else if (p_.use_count() > 1) {
        // Only this level is copied; nested arrays stay shared until they are written themselves.
        p_ = std::make_shared<Array>(items());  // arrays are copied on write, like the engine's
    }
    if (items().size() <= i) items().resize(i + 1);
    return items()[i];
}

const Value& Value::at(std::size_t i) const {
    static const Value zero;
    check_written();
    // Unlike the writing overload, a read past the end leaves the size alone.
    if (kind_ != Kind::Array || i >= items().size()) return zero;
    return items()[i];
}

std::size_t Value::size() const { return kind_ == Kind::Array ? items().size() : (check_written(), 0); }

Value& Value::operator+=(const Value& o) {
    // Builds a new string, since appending in place would also change every Value sharing this
    // text.
    if (kind_ == Kind::String && o.kind_ == Kind::String) {
        *this = Value(text() + o.text());
        return *this;
    }
    if (kind_ != Kind::Real || o.kind_ != Kind::Real) type_error("+=", *this, o);
    r_ += o.r_;
    return *this;
}

Value& Value::operator-=(const Value& o) {
    if (kind_ != Kind::Real || o.kind_ != Kind::Real) type_error("-=", *this, o);
    r_ -= o.r_;
    return *this;
}

Value& Value::operator*=(const Value& o) {
    if (kind_ != Kind::Real || o.kind_ != Kind::Real) type_error("*=", *this, o);
    r_ *= o.r_;
    return *this;
}

Value& Value::operator/=(const Value& o) {
    if (kind_ != Kind::Real || o.kind_ != Kind::Real) type_error("/=", *this, o);
    r_ /= o.r_;
    return *this;
}

Value operator+(const Value& a, const Value& b) {
    if (a.kind_ == Value::Kind::String && b.kind_ == Value::Kind::String) return Value(a.text() + b.text());
    if (a.kind_ != Value::Kind::Real || b.kind_ != Value::Kind::Real) type_error("+", a, b);
    return a.r_ + b.r_;
}

Value operator-(const Value& a, const Value& b) {
    if (a.kind_ != Value::Kind::Real || b.kind_ != Value::Kind::Real) type_error("-", a, b);
    return a.r_ - b.r_;
}

Value operator*(const Value& a, const Value& b) {
    if (a.kind_ != Value::Kind::Real || b.kind_ != Value::Kind::Real) type_error("*", a, b);
    return a.r_ * b.r_;
}

Value operator/(const Value& a, const Value& b) {
    if (a.kind_ != Value::Kind::Real || b.kind_ != Value::Kind::Real) type_error("/", a, b);
    return a.r_ / b.r_;
}

Value Value::operator-() const {
    if (kind_ != Kind::Real) type_error("-", *this);
    return -r_;
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != Value::Kind::Real || b.kind_ != Value::Kind::Real) {
        a.check_written();
        b.check_written();
    }
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Value::Kind::Real: return std::fabs(a.r_ - b.r_) < kEpsilon;
        case Value::Kind::String: return a.text() == b.text();
        // Compares identity, not contents: a copy equals its source until a write through at()
        // detaches one of them.
        case Value::Kind::Array: return a.p_ == b.p_;
        case Value::Kind::Undefined: return true;
    }
    return false;
}

bool operator<(const Value& a, const Value& b) {
    // Agrees with ==: 1 and 1.00000000005 differ by less than the epsilon, so neither is less than
    // the other.
    if (a.kind_ == Value::Kind::Real && b.kind_ == Value::Kind::Real) return a.r_ < b.r_ - kEpsilon;
    if (a.kind_ == Value::Kind::String && b.kind_ == Value::Kind::String) return a.text() < b.text();
    type_error("<", a, b);
}

std::string string(double r) {
    char buf[64];
    double whole = std::nearbyint(r);
    if (std::fabs(r - whole) < kEpsilon && std::fabs(whole) < 1e15) {
        // Rounding -0.00000000001 gives negative zero, which would print as "-0".
        std::snprintf(buf, sizeof buf, "%.0f", whole == 0 ? 0.0 : whole);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", r);
    }
    return buf;
}

std::string string(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Real: return string(v.r());
        case Value::Kind::String: return v.str();
        case Value::Kind::Array: return "array";
        case Value::Kind::Undefined: v.check_written(); return "undefined";
    }
    return {};
}

}  // namespace eng
