#pragma once

#include "media/ratechange.h"
#include "media/sourceindex.h"

#include <QSize>
#include <QString>

#include <array>

#include <functional>
#include <optional>

/// Filters that make the picture to be shown out of a video's frames.
struct PictureGraph
{
    /// A libavfilter graph from the pad "in" to the pad "out". It is made of filter names and numbers
    /// only: never of a path, or of anything else that a user wrote.
    ///
    /// The file's frames come in the video's own pixel format, always at the size that probeMedia reports,
    /// and stamped with their time in the plan's source clip, or, without one, with their time since the
    /// file's start as though they followed each other at the file's rate. They pass sourceFilters and the
    /// rate change before they enter. They must leave stamped with the time at which they are shown, and
    /// then pass shownFilters, which keep the stamps. The graph is built anew after each seek, so its first
    /// frame may be any frame.
    QString description;
    QSize size; ///< Of the frames that are shown.
    double displayAspectRatio = 0;
    FrameRate frameRate;

    /// What each frame of the file passes alone before anything else; empty for nothing. A frame's work
    /// that needs no other frame is done here and in shownFilters, so that several can be made at once.
    QString sourceFilters = {};
    /// Frames that change their rate before they enter the graph, after sourceFilters: the new frames that
    /// are made of them enter in their stead, stamped with their time at the new rate.
    std::optional<RateChange> sourceRateChange = {};
    /// Where the graph ends in the three pictures whose channels a shown frame mixes, at "out0" to "out2"
    /// in place of "out": its planes, green, blue and red, are those planes of theirs, shared rather than
    /// copied. None for a graph that ends at "out".
    struct Plane
    {
        int output = 0;
        int plane = 0;
    };
    std::optional<std::array<Plane, 3>> mixedPlanes = {};
    /// The libavfilter filter that makes a frame of RGB of those planes of its inputs.
    static QString mixFilter(const std::array<Plane, 3>& planes)
    {
        QString filter = "mergeplanes=format=gbrp";
        for (size_t plane = 0; plane < planes.size(); ++plane)
            filter +=
                QString(":map%1s=%2:map%1p=%3").arg(plane).arg(planes[plane].output).arg(planes[plane].plane);
        return filter;
    }
    /// What each frame that leaves the graph, or that the mix makes, passes alone; empty for nothing.
    QString shownFilters = {};
};

/// The sound that goes with the picture, from the picture's start on.
struct SoundSource
{
    static constexpr int kFirstStream = -1;

    QString file;              ///< The video's own file, or another one.
    int stream = kFirstStream; ///< A StreamInfo::index. One that is no audio stream gives silence.
    bool looped = false;       ///< Starts again when it ends before the picture does.
    /// Where the picture's start lies in the file, since the file's start: for a script, the first video
    /// frame's stamp, as the engine's source starts the sound there.
    std::chrono::microseconds start{};

    bool operator==(const SoundSource&) const = default;
};

/// What a player plays: a video as it is, or what a script makes of one.
struct PlaybackPlan
{
    QString videoFile;
    std::optional<PictureGraph> graph;
    std::optional<SoundSource> sound; ///< None is silence.
    /// For a script: the frames of its source as the script engine numbers and times them, in place of the
    /// file's own stamps, and how long the script lasts. None plays the file as it is.
    std::shared_ptr<const SourceIndex> sourceClip;
    std::chrono::milliseconds length{};
    /// The length reckoned again from the source clip as it is then, for when its index is done; none
    /// keeps the length.
    std::function<std::chrono::milliseconds()> measureLength = {};

    /// The file's own picture with its first sound.
    static PlaybackPlan ofFile(const QString& path)
    {
        return {path, std::nullopt, SoundSource{path}, {}, {}, {}};
    }
};
