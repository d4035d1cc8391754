#include "foundation/kxlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <array>
#include <cstdarg>

namespace {

constexpr int kLineBufferSize = 1024;
/// The first file is put in the second's place once it holds this much, and begins again, so the log never
/// holds much more than twice this, and no entry costs more than a line's write and a rename.
constexpr qint64 kRollOverSize = 8192;

// Recursive, so that an entry can hold it across its two lines.
QRecursiveMutex logMutex;
/// Whether the lines now written are an entry's, which is kept whole in one file; guarded by the mutex.
bool inEntry = false;

/// The log's first file, or empty when there is nowhere to write it.
QString logPath()
{
    QString executable;
    GetModuleName(executable);
    const qsizetype slash = executable.lastIndexOf('/');
    if (slash < 1)
        return {};
    // Qt gives no folder at all for a TMPDIR that names none, and the log would land in the root.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder + executable.mid(slash) + ".1.log";
}

void rollOverIfFull(const QString& path)
{
    if (QFileInfo(path).size() < kRollOverSize)
        return;
    // The second name is the first's with its last "1" made a "2".
    QString earlier = path;
    earlier[earlier.lastIndexOf('1')] = '2';
    QFile::remove(earlier);
    QFile::rename(path, earlier);
}

void appendLine(const QString& line)
{
    const QString path = logPath();
    if (path.isEmpty())
        return;
    const QMutexLocker lock(&logMutex);
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return;
    file.write(line.toUtf8() + '\n');
    file.close();
    if (!inEntry)
        rollOverIfFull(path);
}

} // namespace

void GetModuleName(QString& path)
{
    const QMutexLocker lock(&logMutex); // Qt caches the path without a lock of its own.
    path = QCoreApplication::applicationFilePath();
}

int WriteLog(QString format, ...) // NOLINT(performance-unnecessary-value-param): va_start needs a value
{
    std::array<char, kLineBufferSize> line{};
    va_list arguments;
    va_start(arguments, format);
    qvsnprintf(line.data(), line.size(), format.toLocal8Bit().constData(), arguments);
    va_end(arguments);

    appendLine(QString::fromLocal8Bit(line.data()));
    return 1;
}

void KX_LOG(const char* sourceName, const QString& message, int line)
{
    const QByteArray now = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss").toLocal8Bit();
    const QMutexLocker lock(&logMutex);
    inEntry = true;
    WriteLog("%s(%d) : %s %08x", sourceName, line, now.constData(), 0);
    WriteLog("%s", message.toLocal8Bit().constData());
    inEntry = false;
    if (const QString path = logPath(); !path.isEmpty())
        rollOverIfFull(path);
}
