/*
 * Fills a temporary folder with videos, pictures, sounds and subtitles, some of them broken, and
 * picks from it what a file dialog would offer. The constructor does all the writing, and has to
 * make the subfolders before anything is put into them. A file that cannot be copied or written
 * ends the program, so a walk does not start with half its files.
 */
#include "walk/walkfiles.h"

#include "support/kxtest.h"

#include <QImage>

WalkFiles::WalkFiles()
{
    for (const char* folder : {"a", "b", "pictures", "sounds", "subtitles"})
        QDir(m_folder.path()).mkdir(folder);

    // A name with %1 in it comes out changed if it is put into a text before a further arg() call.
    const std::pair<const char*, const char*> videos[] = {{"walk-wide.mkv", "a/wide.mkv"},
                                                          {"walk-tall.mkv", "a/tall %1.mkv"},
                                                          {"quadrants.mkv", "a/anamorphic.mkv"},
                                                          {"counter.mp4", "b/small.mp4"},
                                                          {"odd.mkv", "b/tiny.mkv"},
                                                          {"walk-wide.mkv", "b/gone.mkv"}};
    for (const auto& [clip, name] : videos)
        m_videos << probeVideo(copy(clipPath(clip), name), nullptr).value();
    // Waits for the loop to end, as last() is the entry to lose its file. A video added at the end
    // of the table would be removed instead.
    QFile::remove(m_videos.last().path);

    makePictures();
    for (const char* clip : {"song.wav", "song.mp3", "song.flac", "soundless.mkv"})
        copy(clipPath(clip), QString("sounds/") + clip);
    copy(KX_SAMPLE_CUES, "subtitles/first.srt");
    // A label that takes this name for rich text swallows the <b>.
    copy(KX_SAMPLE_CUES, "subtitles/<b>second.srt");
    // The bytes e9 and e0 are letters in Latin-1, but make no valid UTF-8 here.
    write("subtitles/latin.srt", "1\n00:00:00,000 --> 00:00:03,000\nD\xe9j\xe0 vu\n");
    for (const char* name : {"pictures/text.png", "sounds/text.mp3", "subtitles/text.srt"})
        write(name, "Just some text.\n");
    for (const char* name : {"pictures/empty.jpg", "sounds/empty.wav", "subtitles/empty.ass"})
        write(name, {});
}

// The first match decides: filters with both *.png and *.mp3 give pictures, and those with
// neither, even an empty list, give subtitles.
QStringList WalkFiles::choicesFor(const QStringList& nameFilters) const
{
    const QString filters = nameFilters.join(' ');
    const char* kind = filters.contains("*.png")   ? "pictures"
                       : filters.contains("*.mp3") ? "sounds"
                                                   : "subtitles";
    QStringList paths;
    // QDir sorts by name by default, so the same dice find the same file.
    for (const QFileInfo& file : QDir(m_folder.filePath(kind)).entryInfoList(QDir::Files))
        paths << file.filePath();
    return paths;
}

// QFile::copy() does not overwrite, so a name used twice ends the program.
QString WalkFiles::copy(const QString& source, const QString& name) const
{
    if (!QFile::copy(source, m_folder.filePath(name)))
        qFatal("Cannot copy %s", qPrintable(source));
    return m_folder.filePath(name);
}

void WalkFiles::write(const QString& name, const QByteArray& content) const
{
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qPrintable(name));
}

void WalkFiles::makePictures() const
{
    const std::pair<const char*, QSize> pictures[] = {
        {"logo.png", {120, 80}}, {"dot.png", {1, 1}}, {"banner.jpg", {900, 30}}, {"pole.bmp", {7, 500}}};
    for (const auto& [name, size] : pictures) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        if (!picture.save(m_folder.filePath("pictures/") + name))
            qFatal("Cannot write %s", name);
    }
    // The header at the front still announces 7 by 500 pixels, but the data breaks off halfway.
    QFile cut(copy(m_folder.filePath("pictures/pole.bmp"), "pictures/cut.bmp"));
    cut.resize(cut.size() / 2);
}
