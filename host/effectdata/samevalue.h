#pragma once

#include <QVariant>

/// Compares two settings by what they mean rather than by type: 0 equals false, a colour equals its
/// name, and a font is its family.
bool sameValue(const QVariant& a, const QVariant& b);
