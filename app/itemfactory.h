#pragma once

#include "media/mediaprobe.h"
#include "task/kxmtaskitem.h"

/// A video file, and what is in it.
struct VideoFile
{
    QString path; ///< Absolute.
    MediaInfo media;
};

/// Nothing when the file is no video; error then says why, in one line.
std::optional<VideoFile> probeVideo(const QString& path, QString* error);

/// A new conversion item with the file's size, frame rate and tracks.
std::unique_ptr<KxmTaskItem> makeItem(const VideoFile& video, KxmTaskItem* movie);

/// What the effect dialog is told about the item's source.
QVariantMap sourceInfoOf(const KxmTaskItem& item);
