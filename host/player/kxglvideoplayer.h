#pragma once

#include "media/picturefilter.h"
#include "player/export.h"

#include <QWidget>

class KxmAbstractPreviewHandler;

/// A frame on its way to the surfaces.
struct PreviewFrame
{
    VideoFrame decoded;
    VideoFrame scaled; ///< To the size that the surfaces are expected to want; may be none.
    QSize sourceSize;  ///< The picture in square pixels.
};

/// A video surface: shows one frame, as large as fits, or one line of text. It is an ordinary raster widget.
/// The frame is scaled first and filtered after, and both results are kept, so painting costs the same
/// for any source and only what has changed is done again.
class KXMPLAYER_EXPORT KxGlVideoPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit KxGlVideoPlayer(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    /// The handler is not owned; null for none.
    void setHandler(KxmAbstractPreviewHandler* handler);

    void showFrame(const PreviewFrame& frame);
    /// Takes the place of the frame. An empty text leaves the surface blank.
    void showMessage(const QString& message);

    const VideoFrame& frame() const { return m_frame.decoded; }
    const QString& message() const { return m_message; }
    /// Where the frame lies; null without one.
    QRect frameRect() const;
    /// The frame rectangle's size in pixels of the screen.
    QSize pixelSize() const;

    /// Whether a click on the picture starts and pauses playback.
    bool clickToPlay = true;

signals:
    void playToggled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& picture();

    KxmAbstractPreviewHandler* m_handler = nullptr;
    PreviewFrame m_frame;
    QString m_message;

    PictureFilter m_scaler;
    PictureFilter m_filter;
    QImage m_picture;
    QStringList m_pictureFilters;
};

/// Lets a host supply the surface of a preview widget.
class KXMPLAYER_EXPORT KxGlVideoPlayerCreator
{
public:
    virtual ~KxGlVideoPlayerCreator() = default;

    virtual KxGlVideoPlayer* create() = 0;
    virtual void destroy(KxGlVideoPlayer** player) = 0;
};
