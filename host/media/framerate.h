#pragma once

#include <QtGlobal>

#include <numeric>

/// A frame rate as the exact fraction that a script engine reckons with, so that counts of frames and
/// times of frames come out as the engine's do, with no drift of a decimal over a long film.
struct FrameRate
{
    qint64 numerator = 0;
    qint64 denominator = 1;

    /// In lowest terms, with a positive denominator; 0/1 for a denominator of 0.
    static constexpr FrameRate reduced(qint64 numerator, qint64 denominator)
    {
        if (denominator == 0)
            return {};
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        const qint64 common = std::gcd(numerator, denominator);
        return common > 1 ? FrameRate{numerator / common, denominator / common}
                          : FrameRate{numerator, denominator};
    }

    constexpr bool isValid() const { return numerator > 0 && denominator > 0; }
    constexpr double toDouble() const { return denominator ? double(numerator) / double(denominator) : 0; }

    constexpr bool operator==(const FrameRate&) const = default;
};
