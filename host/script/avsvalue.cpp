/*
 * Computes the script's arithmetic: two texts can be joined, two ints give an int, and a double on
 * either side of a number gives a double.
 */
#include "script/avsvalue.h"

#include "script/avserror.h"

#include <cmath>
#include <utility>

namespace Avs {
namespace {

constexpr qsizetype kMaxTextLength = 8192;

template <typename Number>
Number arithmetic(Number left, QChar symbol, Number right)
{
    if (symbol == '+')
        return left + right;
    if (symbol == '-')
        return left - right;
    if (symbol == '*')
        return left * right;
    if (right == 0)
        throw Error{Error::tr("division by zero")};
    // Whole numbers divide towards zero, and a remainder takes the sign of the left side: 7 / 2 is
    // 3, and -7 % 3 is -1.
    return symbol == '/' ? left / right : Number(std::fmod(left, right));
}

} // namespace

std::optional<double> toNumber(const Value& value)
{
    if (const int* whole = std::get_if<int>(&value))
        return *whole;
    if (const double* real = std::get_if<double>(&value))
        return *real;
    return std::nullopt;
}

Value calculate(const Value& left, QChar symbol, const Value& right)
{
    if (std::holds_alternative<QString>(left) && std::holds_alternative<QString>(right) && symbol == '+') {
        const QString joined = std::get<QString>(left) + std::get<QString>(right);
        if (joined.size() > kMaxTextLength)
            throw Error{Error::tr("a text is too long")};
        return joined;
    }

    if (std::holds_alternative<int>(left) && std::holds_alternative<int>(right)) {
        // In 64 bits no result of two ints overflows, so 2147483647 + 1 is computed correctly and
        // then refused by the range check.
        const qint64 result = arithmetic<qint64>(std::get<int>(left), symbol, std::get<int>(right));
        if (std::in_range<int>(result))
            return int(result);
    } else if (const auto a = toNumber(left), b = toNumber(right); a && b) {
        // An infinite result falls through to the error at the end.
        if (const double result = arithmetic(*a, symbol, *b); std::isfinite(result))
            return result;
    } else {
        throw Error{Error::tr("\"%1\" cannot be used with these values").arg(symbol)};
    }
    throw Error{Error::tr("a number is too large")};
}

} // namespace Avs
