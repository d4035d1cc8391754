#pragma once

#include "app/itemfactory.h"

#include <QTemporaryDir>

/// The files that a walk comes across, in a folder that goes with this object.
class WalkFiles
{
public:
    WalkFiles();

    /// Of different shapes, with and without tracks, in two movies. The last has gone since it was added.
    const QList<VideoFile>& videos() const { return m_videos; }
    /// What there is in one folder for a file dialog with these filters: good files, broken ones, and some
    /// of another kind.
    QStringList choicesFor(const QStringList& nameFilters) const;

private:
    QString copy(const QString& source, const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;
    void makePictures() const;

    QTemporaryDir m_folder;
    QList<VideoFile> m_videos;
};
