/*
 * Works out a subtitle row's position and size from its picture, and keeps two flags per row that
 * tell whether the user has moved away from them. The computed values go into the model as the
 * row's defaults, and the flags are the model's answer on whether a value is still a default.
 * Single edits reach the flags through the model's change signal, while a style given to all rows
 * sets them row by row.
 */
#include "app/subtitletracks.h"

#include "effectdata/subtitleplacement.h"

using namespace SubtitleKey;
using EffectType::Subtitle;

namespace {

void updateMarks(KxEffectModel& model, int row)
{
    // A row without a stream index gets no flags at all.
    if (!model.data(StreamIndex, Subtitle, row).isValid())
        return;
    model.setData(PositionEditedByUser, !model.SingleDataIsDefault(Subtitle, VPosition, row), Subtitle, row);
    model.setData(FontSizeEditedByUser, !model.SingleDataIsDefault(Subtitle, FontSize, row), Subtitle, row);
}

QVariantMap scaledStyle(QVariantMap style, const QSize& from, const QSize& to)
{
    const QVariantMap oldDefaults = subtitlePlacement(from);
    const QVariantMap newDefaults = subtitlePlacement(to);
    // A changed font size of 51 taken from a height of 2160 to 1080 becomes qRound(25.5), which is
    // 26; an unchanged one takes the new picture's default instead.
    const auto scale = [&](const char* key, double factor) {
        // Rounding must not take a track off its defaults.
        const bool isDefault = style[key] == oldDefaults[key];
        style[key] = isDefault ? newDefaults[key] : qRound(style[key].toInt() * factor);
    };
    scale(HPosition, double(to.width()) / from.width());
    for (const char* key : {VPosition, FontSize, LineMargin})
        scale(key, double(to.height()) / from.height());
    return style;
}

} // namespace

void placeSubtitleStream(KxEffectModel& model, int row, const QSize& picture)
{
    QVariantMap defaults = subtitlePlacement(picture);
    defaults.insert(PositionEditedByUser, false);
    defaults.insert(FontSizeEditedByUser, false);
    model.setOwnDefaults(Subtitle, row, defaults);
}

void markEditedSubtitleStreams(KxEffectModel& model)
{
    // Only the two edited keys pass the filter, so the flags that updateMarks writes cannot set
    // off another round.
    QObject::connect(&model, &KxEffectModel::effectDataChanged, &model,
                     [&model](const QString& type, const QString& key, const QVariant&, int row) {
                         if (type == Subtitle && (key == VPosition || key == FontSize))
                             updateMarks(model, row);
                     });
}

void giveSubtitleStyle(KxEffectModel& model, const QSize& picture, const QVariantMap& style,
                       const QSize& stylePicture)
{
    const QVariantMap scaled = scaledStyle(style, stylePicture, picture);
    for (int row = 0; row < model.childCount(Subtitle); ++row) {
        model.replaceData(Subtitle, row, scaled);
        updateMarks(model, row);
    }
}
