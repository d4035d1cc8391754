#pragma once

#include "effectdata/kxeffectmodel.h"
#include "effectplayer/export.h"

#include <QFont>
#include <QPointer>
#include <QRect>

/// The family and the style of a text watermark. Its size is for the caller to set.
KXMEFFECTPLAYER_EXPORT QFont watermarkFont(const KxEffectItemData& row);

/// A text watermark laid out in the pixels of the video, which are the unit of its font size too.
struct WatermarkText
{
    explicit WatermarkText(const KxEffectItemData& row);

    QString text;
    QFont font;
    QRect bounds; ///< Relative to the start of the baseline.
};

/// Keeps the width and height of each text watermark at the size that it is drawn in, so that the panel and
/// the assistant can treat it like a picture. It announces a size only in the wake of another change, and
/// so never makes an untouched item look edited.
class WatermarkTextSizer : public QObject
{
public:
    void setModel(KxEffectModel* model);

private:
    void followChange(const QString& type, const QString& key);
    void measureRows();

    QPointer<KxEffectModel> m_model;
};
