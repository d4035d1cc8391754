#pragma once

#include "media/playbackplan.h"
#include "script/avspicture.h"

#include <optional>

namespace Avs {

struct Clip
{
    PicturePtr picture;     ///< Null for a clip that is only sound.
    double pixelAspect = 1; ///< The width of a pixel over its height.
    std::optional<SoundSource> sound = {};

    double displayRatio() const { return pixelAspect * picture->size.width() / picture->size.height(); }
};

/// What an expression yields; a function that is called for its effect yields std::monostate.
using Value = std::variant<std::monostate, int, double, QString, Clip>;

/// The value of an int or a double.
std::optional<double> toNumber(const Value& value);

/// Applies one of + - * / %. Throws Error.
Value calculate(const Value& left, QChar symbol, const Value& right);

} // namespace Avs
