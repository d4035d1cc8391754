#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

/// Pictures that would show more than they hold: SVGs that refer to a picture beside them, or to a pipe,
/// in each of the ways that SVG and its style sheets have; and pictures whose files are far larger than
/// the picture, by a sparse tail that costs no disk.
class HostilePictures
{
public:
    struct File
    {
        const char* row;
        QString path;
    };

    HostilePictures();
    ~HostilePictures();

    /// The column "path" of a test's data, with a row for each file.
    static void addRows(const QList<File>& files);

    /// SVGs that refer to other files; each of them draws 40 x 30 red where the reference is dropped.
    const QList<File>& referring() const { return m_referring; }
    /// An SVG of 40 x 30 that holds all it shows: a picture of its own, parts that it uses again, a
    /// gradient and a style sheet.
    QString selfContained() const { return m_selfContained; }
    /// A JPEG followed by 3 GiB, and 3 GiB of zeros named as a PNG.
    const QList<File>& longTailed() const { return m_longTailed; }
    /// The picture that the SVGs refer to: 40 x 30, green.
    QString named() const { return m_named; }

private:
    QString write(const QString& name, const QByteArray& contents) const;

    QTemporaryDir m_folder;
    QString m_named;
    QString m_pipe;
    QString m_selfContained;
    QList<File> m_referring;
    QList<File> m_longTailed;
};
