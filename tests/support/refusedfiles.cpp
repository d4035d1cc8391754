/*
 * Makes files that must be refused, and the means to survive a program that opens them after all.
 * RefusedFiles builds pipes, links, lists and a badly named file in a temporary folder, and pairs
 * paths with the expected reason. endsInTime bounds a separate process, HangGuard bounds the
 * calling thread, and the release functions free readers stuck on a pipe. SwappingName changes
 * what a name stands for while it is being read, by a thread that must be joined before its
 * members go.
 */
#include "support/refusedfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSpecial = "This is a pipe, a device or a socket, not a regular file.";

// The part and the key are written as given; relative names such as part.ts are meant relative to
// the playlist's own folder. The key line comes before the segment, since a key applies to the
// segments after it.
QByteArray playlistOf(const QString& part, const QByteArray& key = {})
{
    const QByteArray keyLine =
        key.isEmpty() ? QByteArray() : "#EXT-X-KEY:METHOD=AES-128,URI=\"" + key + "\"\n";
    return "#EXTM3U\n#EXT-X-TARGETDURATION:10\n" + keyLine + "#EXTINF:10,\n" + part.toUtf8()
           + "\n#EXT-X-ENDLIST\n";
}

QByteArray manifestOf(const QString& part)
{
    return R"(<MPD xmlns="urn:mpeg:dash:schema:mpd:2011" type="static" mediaPresentationDuration="PT1S" )"
           R"(minBufferTime="PT1S" profiles="urn:mpeg:dash:profile:isoff-on-demand:2011"><Period>)"
           R"(<AdaptationSet><Representation id="1" bandwidth="1000" mimeType="video/mp2t"><BaseURL>)"
           + part.toUtf8() + "</BaseURL></Representation></AdaptationSet></Period></MPD>";
}

// Names another playlist instead of a segment, which makes chains and loops of lists possible.
QByteArray masterListOf(const QString& variant)
{
    return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n" + variant.toUtf8() + '\n';
}

/// More playlists, each naming the next, than any file needs.
constexpr int kNestedLists = 300;

} // namespace

// m_folder must stay declared before the names built from it. mkfifo only creates the pipes;
// nothing here opens them, as that would block.
RefusedFiles::RefusedFiles()
    : m_pipe(m_folder.filePath("part.ts"))
    , m_picturePipe(m_folder.filePath("logo.png"))
    , m_oddName(QFile::encodeName(m_folder.path()) + "/odd \xff.wav")
{
    if (::mkfifo(QFile::encodeName(m_pipe), 0600) != 0
        || ::mkfifo(QFile::encodeName(m_picturePipe), 0600) != 0)
        qFatal("No pipe could be made in %s", qPrintable(m_folder.path()));
    QDir(m_folder.path()).mkdir("folder.ts");
    QFile::link("/dev/zero", m_folder.filePath("zeros.ts"));
    QDir(m_folder.path()).mkdir("links");
    QFile::link("/dev/zero", m_folder.filePath("links/logo.png"));
    QFile::link("/dev/urandom", m_folder.filePath("links/noise.gif"));
    m_specialFiles = {
        {"pipe", m_picturePipe, kSpecial},
        {"device", "/dev/zero", kSpecial},
        {"link to a device", m_folder.filePath("links/logo.png"), kSpecial},
        {"link to an endless device", m_folder.filePath("links/noise.gif"), kSpecial},
    };
    // Qt turns the byte that is no UTF-8 into a replacement character, as it does for a program's arguments.
    const int odd = ::creat(m_oddName, 0600);
    // Created through the system call with the raw bytes, since a QString cannot carry the byte
    // 0xff to the file system unchanged.
    if (odd < 0)
        qFatal("No file could be made in %s", qPrintable(m_folder.path()));
    ::close(odd);

    // FFmpeg knows a list by what it holds, whatever its name.
    m_files = {
        {"pipe", m_pipe, kSpecial},
        {"device", "/dev/zero", kSpecial},
        {"folder", m_folder.filePath("folder.ts"), "This is a folder, not a file."},
        {"name that is no UTF-8", QFile::decodeName(m_oddName),
         "The file's name holds characters that cannot be read."},
        {"playlist naming the pipe", write("playlist.mp4", playlistOf("part.ts")),
         "The file refers to a pipe, a device or a socket, not to a regular file."},
        {"playlist naming a folder", write("folders.mp4", playlistOf("folder.ts")),
         "The file refers to a folder."},
        {"list naming the pipe", write("list.mkv", "ffconcat version 1.0\nfile part.ts\n"),
         "The file is a list of other files, which is not supported."},
        {"manifest naming the pipe", write("clip.mp4", manifestOf("part.ts")),
         "The file is a list of other files, which is not supported."},
        {"manifest naming a device", write("device.mp4", manifestOf("/dev/zero")),
         "The file is a list of other files, which is not supported."},
        {"playlist whose key is the pipe",
         write("locked.mp4", playlistOf(write("segment.ts", "\x47"), "part.ts")),
         "The file refers to a pipe, a device or a socket, not to a regular file."},
        {"playlist naming a device by a video's name", write("zeros.mp4", playlistOf("zeros.ts")),
         "The file refers to a pipe, a device or a socket, not to a regular file."},
        {"playlist naming itself", write("self.m3u8", masterListOf("self.m3u8")),
         "The file is a list that names itself."},
        {"playlists naming each other", write("first.m3u8", masterListOf("second.m3u8")),
         "The file is a list that names itself."},
        {"playlists naming playlists", write("nested0.m3u8", masterListOf("nested1.m3u8")),
         "The file refers to too many other files."},
    };
    // Closes the loop: first.m3u8 names second.m3u8, which names the first again.
    write("second.m3u8", masterListOf("first.m3u8"));
    // With nested0 from the table this makes 300 lists, nested0 to nested299, each naming the
    // next. The last names nested300, which is not made, so the chain is long but has no loop.
    for (int list = 1; list < kNestedLists; ++list)
        write(QString("nested%1.m3u8").arg(list), masterListOf(QString("nested%1.m3u8").arg(list + 1)));
}

// This body runs before m_folder is destroyed, so the odd file is gone when the folder is removed.
RefusedFiles::~RefusedFiles()
{
    ::unlink(m_oddName);
}

QStringList RefusedFiles::paths() const
{
    QStringList paths;
    for (const File& file : m_files)
        paths << file.path;
    return paths;
}

void RefusedFiles::addRows() const
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    for (const File& file : m_files)
        QTest::newRow(file.row) << file.path << file.reason;
}

bool RefusedFiles::endsInTime(QProcess& process)
{
    // The conversion from seconds is implicit and exact: 10 s becomes 10000 ms.
    const std::chrono::milliseconds limit = kLimit;
    if (process.waitForFinished(int(limit.count())))
        return true;
    process.kill();
    // Waits for the killed process to be collected, so that the caller does not destroy a QProcess
    // that is still running.
    process.waitForFinished();
    return false;
}

void RefusedFiles::releasePipe() const
{
    // Without a reader, opening for writing fails at once instead of waiting for one.
    for (const QString& pipe : {m_pipe, m_picturePipe}) {
        // Opening the writing end wakes a reader that is blocked in its own open, and closing it
        // at once gives that reader an end of file. It helps only readers that are waiting at this
        // moment, so a later one needs another call.
        if (const int writer = ::open(QFile::encodeName(pipe), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
    }
}

// The thread uses the mutex, the condition and the flag as soon as it starts, so m_watch must stay
// the last member declared.
HangGuard::HangGuard(const char* what, std::chrono::seconds limit)
    : m_watch([this, what, limit] {
        std::unique_lock lock(m_mutex);
        // The predicate covers a wake-up without cause and a dismissal that came before the wait
        // began. The result is false only when the limit has passed and m_done is still unset.
        if (!m_dismissed.wait_for(lock, limit, [this] { return m_done; }))
            qFatal("%s did not end within %lld seconds", what, qlonglong(limit.count()));
    })
{}

HangGuard::~HangGuard()
{
    {
        // Setting the flag under the lock keeps it from changing between the watcher's check and
        // its sleep, where the notification would be lost and the join would last until the limit.
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_dismissed.notify_one();
    m_watch.join();
}

QString RefusedFiles::write(const QString& name, const QByteArray& contents) const
{
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("%s cannot be written", qPrintable(file.fileName()));
    return file.fileName();
}

// Both files are kept under names of their own, so the swapped name is just one more hard link to
// either. Names and flag are declared before m_swapper because the thread reads them.
SwappingName::SwappingName(const QString& folder, const QString& name, const QString& file)
    : m_path(QDir(folder).filePath(name))
    , m_name(QFile::encodeName(m_path))
    , m_staged(m_name + ".next")
    , m_regular(m_name + ".file")
    , m_pipe(m_name + ".pipe")
{
    if (!QFile::copy(file, QFile::decodeName(m_regular)) || ::mkfifo(m_pipe, 0600) != 0)
        qFatal("No file to swap could be made in %s", qPrintable(folder));
    ::link(m_regular, m_name);
    m_swapper = std::thread([this] {
        // A link is staged and then renamed over the name, which replaces it in one step: the name
        // is never absent. The first turn must go to the pipe, as the name is already the regular
        // file; renaming one link over another of the same file does nothing and would leave the
        // staged name occupied.
        for (bool toPipe = true; !m_stopped; toPipe = !toPipe) {
            ::link(toPipe ? m_pipe : m_regular, m_staged);
            ::rename(m_staged, m_name);
        }
        ::link(m_pipe, m_staged);
        ::rename(m_staged, m_name);
    });
}

SwappingName::~SwappingName()
{
    // A std::thread destroyed while still joinable ends the program.
    stop();
}

void SwappingName::stop()
{
    m_stopped = true;
    // False after an earlier call, so a test may stop the swapping itself and the destructor may
    // call this again.
    if (m_swapper.joinable())
        m_swapper.join();
}

void SwappingName::releaseReaders() const
{
    // Opens the pipe by its own name, which stays a pipe while the swapped name changes. Both are
    // links to one pipe, so readers that came through the swapped name are released too.
    if (const int writer = ::open(m_pipe, O_WRONLY | O_NONBLOCK); writer >= 0)
        ::close(writer);
}
