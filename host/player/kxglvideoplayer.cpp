/*
 * Paints one frame centred between black bars, or a message when there is none. showFrame and
 * showMessage only store what to show and schedule a repaint; scaling and filtering wait for
 * picture, called from paintEvent, which reuses its results until the frame, the pixel size or the
 * filter list changes.
 */
#include "player/kxglvideoplayer.h"

#include "player/kxmabstractpreviewhandler.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QColor kBackground(0, 0, 0);
constexpr QColor kMessageColor(200, 200, 200);
constexpr int kMessageMargin = 12;

/// Colour is kept for blocks of two by two pixels.
QSize evenSize(const QSize& size)
{
    // 641 by 361 becomes 640 by 360; the floor of 2 keeps a tiny size from becoming 0.
    return {std::max(2, size.width() & ~1), std::max(2, size.height() & ~1)};
}

} // namespace

KxGlVideoPlayer::KxGlVideoPlayer(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Qt then does not clear the widget first, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KxGlVideoPlayer::setHandler(KxmAbstractPreviewHandler* handler)
{
    m_handler = handler;
    update();
}

void KxGlVideoPlayer::showFrame(const PreviewFrame& frame)
{
    m_frame = frame;
    m_message.clear();
    m_picture = {};
    update();
}

void KxGlVideoPlayer::showMessage(const QString& message)
{
    // Comes first, since showFrame clears the message.
    showFrame({});
    m_message = message;
}

QRect KxGlVideoPlayer::frameRect() const
{
    if (!m_frame.decoded || m_frame.sourceSize.isEmpty())
        return {};
    // A 1920 by 1080 source in an 800 by 600 widget gives 800 by 450 at (0, 75).
    const QSize fitted = evenSize(m_frame.sourceSize.scaled(size(), Qt::KeepAspectRatio));
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

QSize KxGlVideoPlayer::pixelSize() const
{
    const QRect area = frameRect();
    // At a ratio of 1.25, 800 by 450 becomes 1000 by 562.
    return area.isNull() ? QSize() : evenSize(area.size() * devicePixelRatioF());
}

void KxGlVideoPlayer::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect area = frameRect();
    if (area.isNull()) {
        painter.fillRect(rect(), kBackground);
        painter.setPen(kMessageColor);
        painter.drawText(rect().adjusted(kMessageMargin, 0, -kMessageMargin, 0),
                         Qt::AlignCenter | Qt::TextWordWrap, m_message);
        return;
    }

    // At a fractional scale the bars and the picture could leave a seam, so the bars reach under it.
    const QImage& image = picture();
    const QRect covered = image.isNull() ? QRect() : area.adjusted(1, 1, -1, -1);
    for (const QRect& bar : QRegion(rect()) - covered)
        painter.fillRect(bar, kBackground);
    painter.drawImage(area, image);
    if (m_handler)
        m_handler->postDraw(&painter, area, m_frame.sourceSize);
}

void KxGlVideoPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (clickToPlay && event->button() == Qt::LeftButton && frameRect().contains(event->pos()))
        emit playToggled();
}

const QImage& KxGlVideoPlayer::picture()
{
    const QSize pixels = pixelSize();
    // A frame that came in this size is used as it is; otherwise scaling starts from the decoded
    // frame, so repeated resizing adds no loss.
    if (m_frame.scaled.size() != pixels) {
        m_frame.scaled = m_scaler.scaled(m_frame.decoded, pixels);
        m_picture = {};
    }
    const bool filtered = m_handler && m_handler->needResize(m_frame.sourceSize);
    // Asked at each paint, so a changed list takes effect without a new frame.
    const QStringList filters = filtered ? m_handler->frameResize(pixels) : QStringList();
    if (m_picture.isNull() || filters != m_pictureFilters) {
        m_picture = m_filter.toImage(m_frame.scaled, filters);
        m_pictureFilters = filters;
    }
    return m_picture;
}
