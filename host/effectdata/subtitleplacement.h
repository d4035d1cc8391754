#pragma once

#include "effectdata/export.h"

#include <QSize>
#include <QVariantMap>

/// The size and position with which a subtitle track starts on a picture of that size. They follow from
/// the catalogue's factors; where it has none for the vertical position, that key is left out.
KXMEFFECTDATA_EXPORT QVariantMap subtitlePlacement(const QSize& picture);
