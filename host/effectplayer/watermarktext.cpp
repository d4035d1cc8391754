#include "effectplayer/watermarktext.h"

#include "effectplayer/fontstyle.h"

#include <QFontMetricsF>

QFont watermarkFont(const KxEffectItemData& row)
{
    return withFontStyle(row.data(WatermarkKey::FontName).value<QFont>(),
                         row.data(WatermarkKey::FontStyle).toString());
}

WatermarkText::WatermarkText(const KxEffectItemData& row)
    : text(row.data(WatermarkKey::Text).toString())
    , font(watermarkFont(row))
{
    font.setPixelSize(std::max(row.data(WatermarkKey::FontSize).toInt(), 1));
    // Hinted letters would change their widths with the size of the window.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);

    // An empty text takes the room of a blank, so that it can still be grabbed and typed in.
    const QString measured = text.isEmpty() ? QString(' ') : text;
    const QFontMetricsF metrics(font);
    const QRectF line(0, -metrics.ascent(), metrics.horizontalAdvance(measured), metrics.height());
    bounds = line.united(metrics.boundingRect(measured)).toAlignedRect(); // Slanted letters stand out.
}

void WatermarkTextSizer::setModel(KxEffectModel* model)
{
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (!model)
        return;
    connect(model, &KxEffectModel::effectDataChanged, this, &WatermarkTextSizer::followChange);

    // The item may come without sizes, or from a machine with other fonts.
    const QSignalBlocker blocker(model);
    measureRows();
}

void WatermarkTextSizer::followChange(const QString& type, const QString& key)
{
    static const QStringList shapingKeys{
        WatermarkKey::IsText,    WatermarkKey::Text, WatermarkKey::FontName, WatermarkKey::FontSize,
        WatermarkKey::FontStyle, Notice::ItemAdd,    Notice::Reset};
    if (type == EffectType::Watermark && shapingKeys.contains(key))
        measureRows();
}

void WatermarkTextSizer::measureRows()
{
    for (int row = 0; row < m_model->childCount(EffectType::Watermark); ++row) {
        const KxEffectItemData& item = *m_model->getDataItem(EffectType::Watermark, row);
        if (!item.data(WatermarkKey::IsText).toBool())
            continue;
        const QSize size = WatermarkText(item).bounds.size();
        m_model->setData(WatermarkKey::Width, size.width(), EffectType::Watermark, row);
        m_model->setData(WatermarkKey::Height, size.height(), EffectType::Watermark, row);
    }
}
