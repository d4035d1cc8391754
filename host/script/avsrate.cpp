#include "script/avsrate.h"

#include <cmath>

namespace Avs {
namespace {

constexpr int kMantissaBits = 24; ///< Of a float, the leading one included.
// Beyond these, a float's place would not fit into the terms of the fractions below.
constexpr double kSmallest = 1.0 / (1 << 20);
constexpr double kLargest = 1 << 25;
constexpr qint64 kTelevisionDenominator = 1001;
constexpr qint64 kTelevisionNumerators[] = {30000, 24000};

/// The fraction of smallest terms between a / b and c / d, bounds included or not. A d of 0 stands for no
/// upper bound.
FrameRate simplestBetween(qint64 a, qint64 b, qint64 c, qint64 d, bool closed)
{
    const qint64 whole = a / b;
    const qint64 firstWhole = a % b == 0 && closed ? whole : whole + 1;
    if (d == 0 || firstWhole * d < c || (closed && firstWhole * d == c))
        return {firstWhole, 1};
    // Both bounds lie between whole and whole + 1, so the rest of the fraction is 1 over a number between
    // the reciprocals of theirs.
    const FrameRate rest = simplestBetween(d, c - whole * d, b, a - whole * b, closed);
    return {whole * rest.numerator + rest.denominator, rest.numerator};
}

} // namespace

FrameRate rateOfDecimal(double number)
{
    if (!(number >= kSmallest && number < kLargest))
        return {};
    const float rate = float(number);

    // A double holds a quotient of two such terms well enough to round it to the float that it is nearest to.
    for (const qint64 numerator : kTelevisionNumerators) {
        const qint64 multiple = std::llround(double(rate) * kTelevisionDenominator / numerator);
        if (multiple > 0 && float(double(multiple * numerator) / kTelevisionDenominator) == rate)
            return FrameRate::reduced(multiple * numerator, kTelevisionDenominator);
    }

    // The numbers that round to the float lie halfway to its neighbours, in quarters of its last place: they
    // are 4 quarters away, but below a power of two only 2. Halfway, a number rounds to an even mantissa.
    int exponent = 0;
    const qint64 mantissa = qint64(std::ldexp(std::frexp(rate, &exponent), kMantissaBits));
    const qint64 lowest = 4 * mantissa - (mantissa == qint64(1) << (kMantissaBits - 1) ? 1 : 2);
    const qint64 highest = 4 * mantissa + 2;
    const qint64 quarters = qint64(1) << (kMantissaBits + 2 - exponent);
    return simplestBetween(lowest, quarters, highest, quarters, mantissa % 2 == 0);
}

} // namespace Avs
