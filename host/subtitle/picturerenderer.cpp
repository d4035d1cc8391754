/*
 * Keeps pictures sorted by start, finds the one on show at a given time and turns its compressed
 * palette bitmaps into one image scaled to the frame. A render looks up the index first and draws
 * only when the index, frame or colours differ from the last drawing, which is kept in m_drawn. A
 * style's colours go into that drawing, while its place and opacity are set on a copy afterwards,
 * so changing them costs no new drawing.
 */
#include "subtitle/picturerenderer.h"

#include <QPainter>

using namespace std::chrono;

namespace {

constexpr qsizetype kPaletteSize = 256; // Whatever a damaged picture's entries are, they find a colour.

QRgb inColor(const QColor& color, QRgb entry)
{
    return qRgba(color.red(), color.green(), color.blue(), qRound(qAlpha(entry) * color.alphaF()));
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

QRect boundsOf(const SubtitlePicture& picture)
{
    QRect bounds;
    for (const SubtitlePicture::Part& part : picture.parts)
        bounds |= part.area;
    return bounds;
}

/// The picture at its place in the frame, with its own colours or those given.
SubtitleImage draw(const SubtitlePicture& picture, const QSize& canvas, const QSize& frame,
                   const std::optional<PictureColors>& colors)
{
    const QRect bounds = boundsOf(picture);
    if (bounds.isEmpty())
        return {};
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const SubtitlePicture::Part& part : picture.parts) {
        const QByteArray entries = qUncompress(part.entries);
        const QSize size = part.area.size();
        // qUncompress gives an empty array on damaged data, so this check also keeps the copy
        // below from reading past the entries.
        if (entries.size() != qsizetype(size.width()) * size.height())
            continue;
        QImage bitmap(size, QImage::Format_Indexed8);
        QList<QRgb> table = colors ? recoloured(part.palette, picture.discRoles, *colors) : part.palette;
        table.resize(kPaletteSize, qRgba(0, 0, 0, 0));
        bitmap.setColorTable(table);
        // Copied row by row because QImage pads its scan lines to four bytes, while the entries
        // have no padding.
        for (int row = 0; row < size.height(); ++row)
            memcpy(bitmap.scanLine(row), entries.constData() + qsizetype(row) * size.width(), size.width());
        painter.drawImage(part.area.topLeft() - bounds.topLeft(), bitmap);
    }
    painter.end();

    // A picture that lies beyond its canvas is damaged; it must not be scaled up past the frame.
    const QSize whole = canvas.expandedTo({bounds.right() + 1, bounds.bottom() + 1});
    // If a part reaches column 799 of a canvas 720 wide, whole is 800 wide, and a frame of 1600
    // gives a scale of 2.
    const double x = double(frame.width()) / whole.width();
    const double y = double(frame.height()) / whole.height();
    const QRect target(qRound(bounds.x() * x), qRound(bounds.y() * y),
                       std::max(qRound(bounds.width() * x), 1), std::max(qRound(bounds.height() * y), 1));
    if (target.size() != image.size())
        image = image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, target.topLeft()};
}

} // namespace

QList<QRgb> recoloured(const QList<QRgb>& palette, bool discRoles, const PictureColors& colors)
{
    QList<QRgb> result = palette;
    if (discRoles) {
        for (qsizetype entry = 1; entry < result.size(); ++entry)
            result[entry] = inColor(entry == 1 ? colors.text : colors.outline, palette[entry]);
        return result;
    }
    // Transparent entries don't count towards the range, since their unseen colours would shift
    // the mix of the visible ones.
    int darkest = 255;
    int brightest = 0;
    for (const QRgb entry : palette) {
        if (qAlpha(entry) > 0) {
            darkest = std::min(darkest, qGray(entry));
            brightest = std::max(brightest, qGray(entry));
        }
    }
    for (QRgb& entry : result) {
        // With greys from 50 to 250, an entry of 100 has a share of 0.25, a quarter of the way
        // from outline to text. A single visible brightness takes the text's colour. Transparent
        // entries can fall outside the range, hence the clamp.
        const double share = brightest > darkest ? double(qGray(entry) - darkest) / (brightest - darkest) : 1;
        entry = inColor(mixed(colors.outline, colors.text, std::clamp(share, 0.0, 1.0)), entry);
    }
    return result;
}

void PictureRenderer::addPictures(const QList<SubtitlePicture>& pictures)
{
    for (const SubtitlePicture& picture : pictures) {
        const auto place = std::upper_bound(
            m_pictures.begin(), m_pictures.end(), picture.start,
            [](milliseconds start, const SubtitlePicture& other) { return start < other.start; });
        // An insertion at or before the drawn index shifts that picture or takes its number, so
        // the cached index would name another picture. With nothing drawn the index is -1 and this
        // never holds.
        if (place - m_pictures.begin() <= m_drawn.index)
            m_drawn = {};
        m_pictures.insert(place, picture);
    }
}

qsizetype PictureRenderer::shownAt(milliseconds time) const
{
    const auto after = std::upper_bound(
        m_pictures.begin(), m_pictures.end(), time,
        [](milliseconds now, const SubtitlePicture& picture) { return now < picture.start; });
    if (after == m_pictures.begin())
        return -1;
    // The last picture that starts at or before the time; among equal starts, the one added last.
    // Its end is exclusive, and once it has ended no earlier picture comes back.
    const SubtitlePicture& shown = *(after - 1);
    if (shown.parts.isEmpty() || (shown.end && time >= *shown.end))
        return -1;
    return after - 1 - m_pictures.begin();
}

SubtitleImage PictureRenderer::render(milliseconds time, const QSize& picture, const QSize& frame,
                                      const std::optional<PictureStyle>& style)
{
    if (picture.isEmpty() || frame.isEmpty())
        return {};
    const qsizetype index = shownAt(time);
    if (index == -1)
        return {};
    const std::optional<PictureColors> colors = style ? style->colors : std::nullopt;
    if (index != m_drawn.index || frame != m_drawn.frame || colors != m_drawn.colors) {
        const SubtitlePicture& shown = m_pictures[index];
        m_drawn = {index, frame, colors,
                   draw(shown, shown.canvas.isEmpty() ? picture : shown.canvas, frame, colors)};
    }

    SubtitleImage result = m_drawn.image;
    if (style && !result.image.isNull()) {
        // For a picture 1080 high in a frame of 540, a bottom of 1000 becomes 500, so an image 60
        // high starts at 440. One too tall to fit above the bottom starts at 0.
        const double scale = double(frame.height()) / picture.height();
        const int bottom = qRound(std::clamp(style->bottom, 0, picture.height()) * scale);
        result.position.setY(std::max(bottom - result.image.height(), 0));
        result.opacity = style->opacity;
    }
    return result;
}
