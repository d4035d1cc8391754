#pragma once

#include <QByteArray>
#include <QList>

struct AVFormatContext;

/// A font that a video carries for its subtitles, as a Matroska file does.
struct AttachedFont
{
    QByteArray name; ///< The attachment's file name.
    QByteArray data;
};

/// The fonts attached to the input that can be read, as far as a preview's memory allows. Each one that is
/// damaged, too large, or past the bounds is left with a log line.
QList<AttachedFont> attachedFonts(const AVFormatContext& input);
