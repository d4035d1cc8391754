#include "foundation/kxlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMutex>

#include <array>
#include <cstdarg>

namespace {

constexpr int kLineBufferSize = 1024;
constexpr qint64 kCopyFromSize = 8192;

// Recursive, so that an entry can hold it across its two lines.
QRecursiveMutex logMutex;

void appendLine(const QString& line)
{
    QString executable;
    GetModuleName(executable);
    const qsizetype slash = executable.lastIndexOf('/');
    if (slash < 1)
        return;
    const QString stem = QDir::tempPath() + executable.mid(slash);

    const QMutexLocker lock(&logMutex);
    QFile file(stem + ".1.log");
    if (!file.open(QIODevice::Append))
        return;
    file.write(line.toUtf8() + '\n');
    file.close();

    if (file.size() >= kCopyFromSize) {
        const QString copy = stem + ".2.log";
        QFile::remove(copy);
        file.copy(copy);
    }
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
    WriteLog("%s(%d) : %s %08x", sourceName, line, now.constData(), 0);
    WriteLog("%s", message.toLocal8Bit().constData());
}
