// The dynamically typed value every variable holds: real, string, array or undefined.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tracked.h"

namespace eng {

// Thrown where the game would stop with the engine's error box; the runner
// catches it, names the object and event, and ends the game.
struct RuntimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Value;
using Array = std::vector<Value>;

class Value {
public:
    enum class Kind : unsigned char { Undefined, Real, String, Array };

    Value() : kind_(Kind::Real) {}
    Value(double r) : kind_(Kind::Real), r_(r) {}
    Value(int r) : kind_(Kind::Real), r_(r) {}
    Value(long r) : kind_(Kind::Real), r_(double(r)) {}
    Value(bool b) : kind_(Kind::Real), r_(b ? 1.0 : 0.0) {}
    template <class T, Tell K, int F>
    Value(const Tracked<T, K, F>& t) : kind_(Kind::Real), r_(double(t.get())) {}
    Value(const char* s) : kind_(Kind::String), p_(std::make_shared<std::string>(s)) {}
    Value(std::string s) : kind_(Kind::String), p_(std::make_shared<std::string>(std::move(s))) {}
    static Value undefined() { Value v; v.kind_ = Kind::Undefined; return v; }
    // What a never-written variable holds in strict mode: any read of it is an
    // error naming the variable (an interned name's id).
    static Value unwritten(std::uint32_t var) { Value v = undefined(); v.unwritten_ = var + 1; return v; }
    bool is_unwritten() const { return unwritten_ != 0; }
    // Throws the error of a read of a never-written variable; nothing for any other value.
    void check_written() const {
        if (unwritten_) unwritten_error();
    }
    static Value array(Array a = {});

    Kind kind() const { return kind_; }
    bool is_real() const { return kind_ == Kind::Real; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_undefined() const { return kind_ == Kind::Undefined; }

    // A real as a number; anything else is a type error naming the operation.
    double real(const char* op = "real") const;
    double r() const { return kind_ == Kind::Real ? r_ : (check_written(), 0.0); }
    const std::string& str() const;
    // True above 0.5, as the engine decides conditions.
    bool truthy() const { return kind_ == Kind::Real ? r_ > 0.5 : (check_written(), false); }
    explicit operator bool() const { return truthy(); }

    Value& at(std::size_t i);           // array element, growing the array
    const Value& at(std::size_t i) const;
    std::size_t size() const;

    Value& operator+=(const Value& o);
    Value& operator-=(const Value& o);
    Value& operator*=(const Value& o);
    Value& operator/=(const Value& o);

    friend Value operator+(const Value& a, const Value& b);
    friend Value operator-(const Value& a, const Value& b);
    friend Value operator*(const Value& a, const Value& b);
    friend Value operator/(const Value& a, const Value& b);
    Value operator-() const;

    // Reals compare with the engine's epsilon; strings by bytes; mixed never equal.
    friend bool operator==(const Value& a, const Value& b);
    friend bool operator<(const Value& a, const Value& b);
    friend bool operator>(const Value& a, const Value& b) { return b < a; }
    friend bool operator<=(const Value& a, const Value& b) { return !(b < a); }
    friend bool operator>=(const Value& a, const Value& b) { return !(a < b); }

private:
    [[noreturn]] void unwritten_error() const;

    Kind kind_;
    std::uint32_t unwritten_ = 0;  // the variable's id + 1, for strict mode's unwritten mark
    double r_ = 0.0;
    // A string's text or an array's items, by its kind: one pointer, so that a
    // value, and the variable table's entry that holds it, stay small.
    std::shared_ptr<void> p_;
    std::string& text() const { return *static_cast<std::string*>(p_.get()); }
    Array& items() const { return *static_cast<Array*>(p_.get()); }
};

constexpr double kEpsilon = 1e-10;

// The engine's string(): whole reals without a point, others with two decimals.
std::string string(const Value& v);
std::string string(double r);

}  // namespace eng
