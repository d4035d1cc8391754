/*
 * Filters saved defaults in two passes. The first takes the table's rows one by one and keeps a
 * value of the right kind, within its limits and among the offered texts. The second looks at the
 * crop values together, since a position and a length can each be fine alone and still reach past
 * the picture. It has to run last, because it reads what the first pass kept and falls back to
 * factory values for the rest.
 */
#include "effectdata/saveddefaults.h"

#include "effectdata/effectkeys.h"

#include <QColor>
#include <QFont>

#include <cmath>
#include <limits>
#include <optional>

namespace {

/// One side of an area: where it starts, how long it is, and how long it must be at least.
struct Span
{
    const char* position;
    const char* extent;
    const char* smallest;
};

constexpr Span kCropSpans[] = {
    {CropKey::Left, CropKey::Width, CropKey::MinWidth},
    {CropKey::Top, CropKey::Height, CropKey::MinHeight},
};

/// The keys whose "source_val" is the picture's height; for all others it is the width.
bool measuresHeight(const QString& key)
{
    return key == CropKey::Top || key == CropKey::Height || key == WatermarkKey::VPosition
           || key == SubtitleKey::VPosition;
}

/// Zero while the picture is not known.
int pictureLength(const QSize& picture, const QString& key)
{
    return measuresHeight(key) ? picture.height() : picture.width();
}

// Switches count as numbers: the model takes 0 for false, and keeps check states as numbers.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Infinity and NaN are refused here because a row without limits would otherwise let them
        // through.
        return std::isfinite(value.toDouble());
    default:
        return false;
    }
}

// A double of 3.0 counts as whole, 3.5 does not. The bound on the magnitude keeps the toInt calls
// that follow in range.
bool isWhole(const QVariant& value)
{
    return isNumber(value) && std::trunc(value.toDouble()) == value.toDouble()
           && std::abs(value.toDouble()) <= std::numeric_limits<int>::max();
}

bool isLengthOfPicture(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString() == kSourceValue;
}

bool hasKindOf(const QVariant& factory, const QVariant& value)
{
    switch (factory.typeId()) {
    case QMetaType::Bool:
        // The range is that of Qt's check states: 0, 1 and 2 pass, 3 does not.
        return isWhole(value) && value.toInt() >= Qt::Unchecked && value.toInt() <= Qt::Checked;
    case QMetaType::Int:
        return isWhole(value);
    case QMetaType::Double:
        return isNumber(value);
    case QMetaType::QColor:
        return value.typeId() == QMetaType::QColor && value.value<QColor>().isValid();
    case QMetaType::QString:
        // The whole length of the picture, or so many of its pixels.
        if (isLengthOfPicture(factory))
            return isLengthOfPicture(value) || isWhole(value);
        return value.typeId() == QMetaType::QString;
    default:
        return value.typeId() == factory.typeId();
    }
}

bool isNoLimit(const QVariant& limit)
{
    return limit.typeId() == QMetaType::Int && limit.toInt() == 0;
}

bool isWithinLimits(const EffectItemDefaultVal& row, const QVariant& value, int length)
{
    // A row is unlimited only when both bounds are the integer 0; with 0 and 100, the 0 is a real
    // lower limit. Values that are not numbers have no place in a range, so their kind and the
    // offered texts decide alone.
    if ((isNoLimit(row.minValue) && isNoLimit(row.maxValue)) || !isNumber(value))
        return true;
    const auto limit = [&](const QVariant& bound) -> std::optional<double> {
        if (isLengthOfPicture(bound))
            return length > 0 ? std::optional<double>(length) : std::nullopt;
        return bound.toDouble();
    };
    const std::optional<double> lowest = limit(row.minValue);
    const std::optional<double> highest = limit(row.maxValue);
    const double number = value.toDouble();
    return (!lowest || number >= *lowest) && (!highest || number <= *highest);
}

bool isOffered(const EffectItemDefaultVal& row, const QVariant& value)
{
    // The list ends at a null pointer. A row without a list takes any value, while a list with no
    // entries would refuse them all.
    for (const char* const* text = row.values; text && *text; ++text) {
        if (value.toString() == *text)
            return true;
    }
    return !row.values;
}

bool fits(const EffectItemDefaultVal& row, const QVariant& value, int length)
{
    return hasKindOf(row.defaultValue, value) && isWithinLimits(row, value, length) && isOffered(row, value);
}

/// Drops the saved position or length that would put the area outside the picture. A length is judged
/// first, so that a position is judged against the length that the item will get.
void keepAreaInPicture(const EffectControlItem* record, const QSize& picture, QVariantMap& fitting,
                       QStringList& dropped)
{
    for (const Span& span : kCropSpans) {
        const EffectItemDefaultVal* position = Catalogue::findSetting(record, span.position);
        const EffectItemDefaultVal* extent = Catalogue::findSetting(record, span.extent);
        const EffectItemDefaultVal* smallest = Catalogue::findSetting(record, span.smallest);
        if (!position || !extent || !smallest)
            continue;
        // Looks into fitting at each call, so once a key has been dropped this yields its factory
        // value.
        const auto valueOf = [&](const EffectItemDefaultVal* row) {
            return fitting.value(row->key, row->defaultValue);
        };
        const auto drop = [&](const EffectItemDefaultVal* row) {
            // The removal count is 0 for a key that was not kept, so a factory value that fails
            // the test is not reported as dropped.
            if (fitting.remove(row->key))
                dropped << row->key;
        };
        // While the picture is unknown this is 0, and only the smallest length and a negative
        // start are still judged.
        const int frame = pictureLength(picture, span.extent);

        const QVariant length = valueOf(extent);
        if (!isLengthOfPicture(length)
            && (length.toInt() < valueOf(smallest).toInt() || (frame > 0 && length.toInt() > frame)))
            drop(extent);
        // Read again because the length may just have been dropped. On a frame of 1920, a length
        // of 1000 with a start of 1000 ends at 2000, so the start is dropped and the length stays;
        // a start of 920 would just fit.
        const int pixels = isLengthOfPicture(valueOf(extent)) ? frame : valueOf(extent).toInt();
        const int start = valueOf(position).toInt();
        if (start < 0 || (frame > 0 && start + pixels > frame))
            drop(position);
    }
}

} // namespace

QVariantMap fittingDefaults(const EffectControlItem* record, const QVariantMap& saved, const QSize& picture,
                            QStringList* dropped)
{
    QVariantMap fitting;
    QStringList misfits;
    for (const EffectItemDefaultVal& row : Catalogue::settings(record)) {
        const auto value = saved.constFind(row.key);
        if (value == saved.cend())
            continue;
        if (fits(row, *value, pictureLength(picture, row.key)))
            fitting.insert(row.key, *value);
        else
            misfits << row.key;
    }
    keepAreaInPicture(record, picture, fitting, misfits);
    if (dropped)
        *dropped = misfits;
    return fitting;
}
