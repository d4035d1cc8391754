#pragma once

#include <QString>

#include <chrono>
#include <optional>

/// Where the text of a subtitle track lies.
struct SubtitleSource
{
    QString file;
    std::optional<int> stream; ///< Among all streams of a video; none for a subtitle file.

    bool operator==(const SubtitleSource&) const = default;
};

/// One text and its time. Whatever the format of its track, it is an event of an ASS script.
struct SubtitleCue
{
    std::chrono::milliseconds start{};
    std::chrono::milliseconds duration{};
    QByteArray event; ///< The fields from the read order to the text, in UTF-8.
};
