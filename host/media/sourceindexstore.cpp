#include "media/sourceindexstore.h"

#include "media/ffmpeg.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <algorithm>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/murmur3.h>
}

namespace SourceIndexStore {
namespace {

constexpr quint32 kMagic = 0x4b585349; // "KXSI"
constexpr quint32 kVersion = 2;
/// Two hours of film take about 3 MiB; this keeps a few dozen films.
constexpr qint64 kMostBytes = 128 * 1024 * 1024;
constexpr qint64 kMostPackets = 100'000'000;
constexpr qsizetype kCheckSize = 16;
// Packets are written as they lie in memory; a change of their layout needs a new version.
static_assert(sizeof(SourceIndex::Packet) == 16 && std::is_trivially_copyable_v<SourceIndex::Packet>);

QByteArray identityOf(const QFileInfo& file)
{
    QByteArray identity;
    QDataStream out(&identity, QIODevice::WriteOnly);
    out << file.absoluteFilePath() << qint64(file.size()) << qint64(file.lastModified().toMSecsSinceEpoch());
    return identity;
}

/// Tells a damaged file, as the disk or a cut-short copy leaves it. Whoever could write the folder could
/// write a check of any kind as well, and a cryptographic one took longer than all the rest of reading a
/// film's index, which a second opening waits for. Empty when there is no memory for it.
QByteArray checkOf(QByteArrayView bytes)
{
    const std::unique_ptr<AVMurMur3, Av::Releaser<av_freep>> hash(av_murmur3_alloc());
    if (!hash)
        return {};
    QByteArray check(kCheckSize, Qt::Uninitialized);
    av_murmur3_init(hash.get());
    av_murmur3_update(hash.get(), reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    av_murmur3_final(hash.get(), reinterpret_cast<uint8_t*>(check.data()));
    return check;
}

/// Least recently used first out, until the rest fit.
void bound(const QDir& folder)
{
    const QFileInfoList kept = folder.entryInfoList({"*.index"}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& each : kept) {
        total += each.size();
        if (total > kMostBytes)
            QFile::remove(each.absoluteFilePath());
    }
}

} // namespace

QString pathOf(const QFileInfo& file)
{
    const QByteArray name =
        QCryptographicHash::hash(file.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return SourceIndex::cacheFolder() + '/' + QString::fromLatin1(name) + ".index";
}

std::optional<SourceIndex::Table> load(const QFileInfo& file)
{
    QFile kept(pathOf(file));
    if (!kept.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = kept.readAll();
    if (bytes.size() < kCheckSize
        || checkOf(QByteArrayView(bytes).first(bytes.size() - kCheckSize))
               != QByteArrayView(bytes).last(kCheckSize))
        return std::nullopt;

    QDataStream in(bytes);
    quint32 magic = 0;
    quint32 version = 0;
    QByteArray identity;
    SourceIndex::Table table;
    qint64 count = 0;
    in >> magic >> version >> identity;
    if (magic != kMagic || version != kVersion || identity != identityOf(file))
        return std::nullopt;
    bool shown = false;
    qint64 firstShown = 0;
    in >> table.stream >> table.timeBaseNumerator >> table.timeBaseDenominator >> table.fileStart >> shown
        >> firstShown >> count;
    if (shown)
        table.firstShown = firstShown;
    if (in.status() != QDataStream::Ok || count <= 0 || count > kMostPackets || table.timeBaseNumerator <= 0
        || table.timeBaseDenominator <= 0)
        return std::nullopt;
    table.packets.resize(size_t(count));
    const qint64 packetBytes = count * qint64(sizeof(SourceIndex::Packet));
    if (in.readRawData(reinterpret_cast<char*>(table.packets.data()), int(packetBytes)) != packetBytes)
        return std::nullopt;
    // Used again soon, so it is the last to be dropped.
    kept.close();
    kept.open(QIODevice::ReadWrite);
    kept.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return table;
}

void store(const QFileInfo& file, const SourceIndex::Table& table)
{
    const QDir folder(SourceIndex::cacheFolder());
    if (!folder.mkpath("."))
        return;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << kMagic << kVersion << identityOf(file) << table.stream << table.timeBaseNumerator
            << table.timeBaseDenominator << table.fileStart << table.firstShown.has_value()
            << table.firstShown.value_or(0) << qint64(table.packets.size());
        out.writeRawData(reinterpret_cast<const char*>(table.packets.data()),
                         int(table.packets.size() * sizeof(SourceIndex::Packet)));
    }
    const QByteArray check = checkOf(bytes);
    if (check.isEmpty())
        return;
    bytes += check;
    QSaveFile kept(pathOf(file));
    if (!kept.open(QIODevice::WriteOnly) || kept.write(bytes) != bytes.size() || !kept.commit())
        return;
    bound(folder);
}

} // namespace SourceIndexStore
