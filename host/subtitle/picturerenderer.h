#pragma once

#include "subtitle/export.h"
#include "subtitle/subtitlecue.h"
#include "subtitle/subtitlerenderer.h"

/// The colours that replace those of a picture's text and outline.
struct PictureColors
{
    QColor text;
    QColor outline;

    bool operator==(const PictureColors&) const = default;
};

/// A place and a look that replace a picture's own. Lengths are in the pixels of the picture.
struct PictureStyle
{
    std::optional<PictureColors> colors; ///< None: the stream's own.
    int bottom = 0;                      ///< The height at which the picture ends.
    double opacity = 1;
};

/// A palette in other colours, each entry keeping its transparency. A DVD's background stays as it is, its
/// text takes the text's colour and both shades of its outline the outline's. Other palettes have no roles:
/// the brightest entry becomes the text's colour, the darkest the outline's, and those between mix the two.
KXMSUBTITLE_EXPORT QList<QRgb> recoloured(const QList<QRgb>& palette, bool discRoles,
                                          const PictureColors& colors);

/// Draws the pictures of one track, each on show until its end or until the next.
class KXMSUBTITLE_EXPORT PictureRenderer
{
public:
    void addPictures(const QList<SubtitlePicture>& pictures);

    /// For a frame that shows the whole picture. While the picture on show stays the same, the images
    /// share their data. Without a style the track has its own place and colours.
    SubtitleImage render(std::chrono::milliseconds time, const QSize& picture, const QSize& frame,
                         const std::optional<PictureStyle>& style);

private:
    /// The index of the picture on show; -1 for none.
    qsizetype shownAt(std::chrono::milliseconds time) const;

    QList<SubtitlePicture> m_pictures; ///< By their start.

    struct Drawn
    {
        qsizetype index = -1;
        QSize frame;
        std::optional<PictureColors> colors;
        SubtitleImage image; ///< At the stream's own place.
    };
    Drawn m_drawn;
};
