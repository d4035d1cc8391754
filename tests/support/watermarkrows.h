#pragma once

#include "effectdata/kxeffectmodel.h"

#include <QDir>
#include <QImage>

/// The values of a checked text watermark.
inline QVariantMap textRow(const QString& text, const QPoint& position = {30, 30}, int fontSize = 40)
{
    return {{WatermarkKey::IsText, true},
            {ItemKey::CheckState, true},
            {WatermarkKey::Text, text},
            {WatermarkKey::FontSize, fontSize},
            {WatermarkKey::HPosition, position.x()},
            {WatermarkKey::VPosition, position.y()}};
}

/// The values of a checked picture watermark, whose file has the original size.
inline QVariantMap pictureRow(const QRect& rect, const QSize& original, const QString& path = "/logo.png")
{
    return {{WatermarkKey::IsText, false},
            {ItemKey::CheckState, true},
            {WatermarkKey::ImageUrl, path},
            {WatermarkKey::OriginalWidth, original.width()},
            {WatermarkKey::OriginalHeight, original.height()},
            {WatermarkKey::HPosition, rect.x()},
            {WatermarkKey::VPosition, rect.y()},
            {WatermarkKey::Width, rect.width()},
            {WatermarkKey::Height, rect.height()}};
}

inline QRect storedRect(const KxEffectModel& model, int row)
{
    const auto number = [&](const char* key) { return model.data(key, EffectType::Watermark, row).toInt(); };
    return {number(WatermarkKey::HPosition), number(WatermarkKey::VPosition), number(WatermarkKey::Width),
            number(WatermarkKey::Height)};
}

/// Writes a picture of one colour into the test's temporary folder, and returns its path.
inline QString writePicture(const QString& name, const QSize& size, const QColor& color = Qt::green)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = QDir::temp().filePath(name);
    return image.save(path) ? path : QString();
}

/// The smallest rectangle around the pixels that differ from the background.
inline QRect inkOf(const QImage& image, const QColor& background = Qt::black)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background.rgb())
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}
