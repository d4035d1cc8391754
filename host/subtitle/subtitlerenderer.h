#pragma once

#include "subtitle/attachedfonts.h"
#include "subtitle/export.h"
#include "subtitle/subtitlecue.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>

#include <memory>

/// A look that replaces a track's own. Lengths are in the pixels of the picture.
struct SubtitleStyle
{
    QFont font; ///< Its family, pixel size, weight and slant count.
    QColor color;
    QColor strokeColor;
    int strokeWidth = 0;
    int lineSpacing = 0;
    int bottom = 0; ///< The height at which the last line ends.
    double opacity = 1;
};

/// The subtitle of one moment, cut to its bounds.
struct SubtitleImage
{
    QImage image;    ///< Null while there is none.
    QPoint position; ///< In the frame.
    double opacity = 1;

    bool operator==(const SubtitleImage&) const = default;
};

/// Draws the cues of one text track with libass.
class KXMSUBTITLE_EXPORT SubtitleRenderer
{
public:
    /// The fonts are for this track alone, beside those that are installed.
    explicit SubtitleRenderer(const QByteArray& header, const QList<AttachedFont>& fonts = {});
    ~SubtitleRenderer();

    void addCues(const QList<SubtitleCue>& cues);
    /// The track has no more cues: what was bounded of them is logged, in one entry. Without this call
    /// that entry is written when the renderer goes.
    void endCues();

    /// For a frame that shows the whole picture. While the text stays the same, the images share
    /// their data. Without a style the track has its own.
    SubtitleImage render(std::chrono::milliseconds time, const QSize& picture, const QSize& frame,
                         const std::optional<SubtitleStyle>& style);

    /// What the last render asked libass to lay out, which is what its time and memory grow with.
    struct Handed
    {
        QByteArrayList texts;            ///< Of the cues on show, in the track's order.
        QList<QList<double>> styleSizes; ///< Font size, scales and outline of each style.
    };
    const Handed& handed() const { return m_handed; }

private:
    struct Ass;

    std::unique_ptr<Ass> m_ass;
    SubtitleImage m_drawn; ///< Where libass put it.
    Handed m_handed;
};
