/*
 * Runs the external tool on one file after another in a separate thread and cuts the XML out of
 * what it prints. run takes the files from a queue, getAudioinfo starts the tool, waitForTool
 * guards its run and readxmlString extracts the text. A failure at any step becomes an empty
 * string, which run counts instead of reporting the file.
 */
#include "panels/tracks/kxavinforeader.h"

#include "foundation/kxpref.h"
#include "framework/base/kxlog.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

constexpr char kLogSource[] = "kxaudioinforeader";
constexpr QLatin1StringView kDeclaration("<?xml version=");
constexpr QLatin1StringView kClosingTag("</media>");
constexpr int kMaxLines = 10000;
constexpr qint64 kMaxOutputBytes = 16 << 20;
constexpr int kPollMilliseconds = 20;

// Letter case is ignored, so SETUP.EXE counts as failed without the tool being started.
bool isRejectedByName(const QString& path)
{
    static constexpr const char* invalidFile[] = {"exe", "lnk", "rar", "doc", "docx"};
    return std::ranges::any_of(
        invalidFile, [&](const char* ending) { return path.endsWith(ending, Qt::CaseInsensitive); });
}

QString toolPath(const QString& appDir)
{
    const QString bundled = appDir + "/qlo.mac/kxminfo";
    return QFileInfo::exists(bundled) ? bundled : appDir + "/kxminfo";
}

} // namespace

KxAVInfoReader::KxAVInfoReader(const QStringList& files, QObject* parent, std::chrono::milliseconds timeLimit)
    : QThread(parent)
    , m_files(files)
    , m_appDir(KxPref::appDir())
    , m_timeLimit(timeLimit)
{}

KxAVInfoReader::~KxAVInfoReader()
{
    // Stop ends the loop between files, and the interruption ends the wait for a running tool
    // within about one poll step. The thread uses this object's members and must have ended before
    // they go.
    Stop();
    requestInterruption();
    wait();
}

void KxAVInfoReader::run()
{
    // Taken before the loop empties m_files.
    const int total = int(m_files.size());
    int failed = 0;
    while (!m_stop && !m_files.isEmpty()) {
        const QString file = m_files.takeFirst();
        const QString xml = isRejectedByName(file) ? QString() : getAudioinfo(file);
        if (xml.isEmpty())
            ++failed;
        else
            emit audioinfoReady(file, xml);
    }
    emit audioinfoReadFinished(total, failed);
}

QString KxAVInfoReader::getAudioinfo(const QString& file) const
{
    if (!QFileInfo::exists(file)) {
        KX_LOG(kLogSource);
        return {};
    }

    const QString tool = toolPath(m_appDir);
    QProcess process;
    process.setWorkingDirectory(QFileInfo(tool).path());
    process.setStandardOutputFile(QProcess::nullDevice());
    // The XML comes on the error channel. bytesAvailable counts the current read channel, so the
    // size limit in waitForTool depends on this line too.
    process.setReadChannel(QProcess::StandardError);
    process.start(tool, {"-i", file});
    if (waitForTool(process))
        return readxmlString(process);

    process.kill();
    // A QProcess should not be destroyed while its program still runs.
    process.waitForFinished();
    return {};
}

bool KxAVInfoReader::waitForTool(QProcess& process) const
{
    // In short steps, so that a tool that hangs does not hold up the window that destroys the reader,
    // and one that never stops printing does not fill the memory.
    const QDeadlineTimer deadline(m_timeLimit);
    while (!process.waitForFinished(kPollMilliseconds)) {
        // waitForFinished also returns false when the tool could not be started; the state tells
        // that from a step that merely ran out.
        if (process.state() == QProcess::NotRunning || deadline.hasExpired() || isInterruptionRequested()
            || process.bytesAvailable() > kMaxOutputBytes)
            return false;
    }
    return process.exitStatus() == QProcess::NormalExit;
}

QString KxAVInfoReader::readxmlString(QProcess& process)
{
    const QString output = QString::fromUtf8(process.readAllStandardError().constData());
    QString xml;
    bool collecting = false;
    int count = 1; // Lines since the last declaration.
    for (QStringView line : output.tokenize(u'\n')) {
        if (line.startsWith(kDeclaration)) {
            collecting = true;
            count = 0;
        }
        // A declaration restarts the count at 0, so it and the 9999 lines after it are accepted,
        // and one more discards everything.
        if (count++ >= kMaxLines)
            return {};
        if (!collecting)
            continue;
        if (line.startsWith(kClosingTag)) {
            // Anything printed behind the closing tag on the same line would make the XML invalid.
            line.truncate(kClosingTag.size());
            collecting = false;
        }
        xml.append(line).append('\n');
    }
    return xml;
}
