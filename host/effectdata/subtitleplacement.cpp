/*
 * Builds a track's starting values from the picture size, scaling the catalogue's factors by the
 * height.
 */
#include "effectdata/subtitleplacement.h"

#include "effectdata/kxeffectmodel.h"

namespace {

constexpr int kFontSizeWithoutFactor = 22;

} // namespace

QVariantMap subtitlePlacement(const QSize& picture)
{
    QVariantMap placement{{SubtitleKey::Width, picture.width()},
                          {SubtitleKey::Height, picture.height()},
                          {SubtitleKey::HPosition, picture.width() / 2},
                          {SubtitleKey::FontSize, kFontSizeWithoutFactor}};
    // Inserting overwrites, so the fixed font size remains only where the catalogue has no factor.
    // Fractions are cut off: 0.25 of a height of 1082 is 270.5 and gives 270.
    const auto deriveFromHeight = [&](const char* key, const char* factorKey) {
        if (const QVariant factor = KxEffectModel::defaultValue(factorKey, EffectType::Subtitle);
            factor.isValid())
            placement.insert(key, int(factor.toDouble() * picture.height()));
    };
    deriveFromHeight(SubtitleKey::FontSize, SubtitleKey::FontSizeFactor);
    deriveFromHeight(SubtitleKey::VPosition, SubtitleKey::VPosFactor);
    return placement;
}
