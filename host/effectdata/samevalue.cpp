/*
 * Settles a comparison by the first rule that applies: validity, then font or colour, then equal
 * types, and numbers last.
 */
#include "effectdata/samevalue.h"

#include <QColor>
#include <QFont>

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();

    const auto eitherIs = [&](QMetaType::Type type) { return a.typeId() == type || b.typeId() == type; };
    if (eitherIs(QMetaType::QFont))
        return a.value<QFont>().family() == b.value<QFont>().family();
    if (eitherIs(QMetaType::QColor))
        return a.value<QColor>().toRgb() == b.value<QColor>().toRgb();
    if (a.typeId() == b.typeId())
        return a == b;

    // Text that is not a number leaves its flag false, so "abc" differs from 0 although both
    // convert to 0.
    bool aIsNumber = false;
    bool bIsNumber = false;
    const bool equal = a.toDouble(&aIsNumber) == b.toDouble(&bIsNumber);
    return aIsNumber && bIsNumber && equal;
}
