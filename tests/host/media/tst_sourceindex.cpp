/*
 * Checks how the index of a video's frames is read, shared, kept on disk and taken up again.
 * Several cases hold the reading back with HeldReadings inside a block and let it go on where the
 * block ends, so that the states before and after can be told apart. What happens after the block
 * is awaited with QTRY macros, since the reading finishes in its own time. Tables that were stored
 * by hand or by a finished reading are then loaded again and compared, to show when a kept index
 * may be used.
 */
#include "media/sourceindex.h"
#include "media/sourceindexstore.h"
#include "media/videoreader.h"
#include "support/kxtest.h"
#include "support/testclips.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace std::chrono_literals;

namespace {

// At 25 frames a second, 1.2 seconds give 30 frames. That number matters below, where it tells a
// fresh reading of the file from a table that was stored by hand.
QString shortSource()
{
    return madeByFfmpeg({"-f", "lavfi", "-i",
                         "color=black:64x48:25:1.2,format=yuv420p,geq=lum=4*N:cb=128:cr=128", "-c:v",
                         "libx264", "-g", "10", "-bf", "2"},
                        ".mkv");
}

PlaybackPlan planOf(const QString& path, std::shared_ptr<const SourceIndex> index)
{
    return {path, std::nullopt, std::nullopt, std::move(index), {}, {}};
}

/// A file's frames as a kept index lists them, each one a key frame.
SourceIndex::Table tableOf(int frames)
{
    // The packets need not match a real file: each gets its own number, and a position 100 bytes
    // after the one before, so frame 3 lies at 300. A test can store this for a real clip and
    // recognise it by its frame count.
    SourceIndex::Table table{0, 1, 25, 0, 0, {}};
    for (int frame = 0; frame < frames; ++frame)
        table.packets.emplace_back(frame, 100 * frame,
                                   quint8(SourceIndex::Packet::Key | SourceIndex::Packet::Counted));
    return table;
}

} // namespace

class SourceIndexTest : public KxTest
{
    Q_OBJECT

private slots:
    void theFirstPictureComesBeforeTheIndexIsWhole()
    {
        const QString source = longInBytes(".avi");
        // Declared before the reader, which is given its address, and so destroyed after it.
        std::atomic_bool cancelled = false;
        std::unique_ptr<VideoReader> reader;
        {
            const HeldReadings held;
            reader = VideoReader::open(planOf(source, SourceIndex::read(source)), nullptr, &cancelled);
            QCOMPARE(lumaNumberOf(reader->frameAt(0ms)), 0);
            QVERIFY(!reader->format().final);
            QVERIFY(reader->sourceProgress());
            QCOMPARE_LT(*reader->sourceProgress(), 1.0);
            // There is no news while the reading is held, so the format stays the provisional one.
            QVERIFY(!reader->refreshFormat());
            // A seek past what is read waits for it, but not once it is cancelled.
            cancelled = true;
            QVERIFY(!reader->frameAt(2s));
            cancelled = false;
        }
        // The block has ended and the reading runs on, so the progress disappears once the index
        // is whole.
        QTRY_VERIFY(!reader->sourceProgress());
        // The final format is reported once: this call takes it over, and the same call at the end
        // of the test returns false.
        QVERIFY(reader->refreshFormat());
        QVERIFY(reader->format().final);
        QCOMPARE(reader->format().duration, kLongInBytesFrames * 40ms);
        // At 40 ms a frame, 2360 ms is the start of frame 59, which has to be the last one. The
        // reader that began with a partial index now reaches the end without being opened again.
        QCOMPARE(lumaNumberOf(reader->frameAt(2360ms)), kLongInBytesFrames - 1);
        QVERIFY(!reader->refreshFormat());
    }

    void lettingGoOfAnIndexStopsItsReading()
    {
        const QString source = longInBytes(".avi");
        {
            // Locals are destroyed in reverse order, so the index is let go while the reading is
            // still held, and no reading can slip through to the end in between.
            const HeldReadings held;
            std::shared_ptr<const SourceIndex> index = SourceIndex::read(source);
            QVERIFY(!index->isFinal());
        }
        // Had it gone on, it would have been kept by now, as it is once read whole.
        QVERIFY(!QFile::exists(SourceIndexStore::pathOf(QFileInfo(source))));
        // The pointer has to stay alive while the next line waits; a temporary would be let go at
        // once and end this reading too.
        const std::shared_ptr<const SourceIndex> again = SourceIndex::read(source);
        QTRY_VERIFY(QFile::exists(SourceIndexStore::pathOf(QFileInfo(source))));
    }

    void anIndexOutlivesTheCancelOfItsFirstReader()
    {
        const QString source = longInBytes(".avi");
        std::shared_ptr<const SourceIndex> index;
        {
            const HeldReadings held;
            // The flag lives on the heap so that it can be destroyed before the reading ends. The
            // reading must neither obey it nor touch it afterwards, as the index has another
            // holder.
            auto cancelled = std::make_unique<std::atomic_bool>(false);
            index = SourceIndex::read(source, cancelled.get());
            // The script that read it is closed, while another still holds the index.
            *cancelled = true;
            cancelled.reset();
        }
        QTRY_VERIFY(index->isFinal());
        QCOMPARE(index->frameCount(), kLongInBytesFrames);
        // Until the file is stored, the empty table stands in with a size of 0, so the comparison
        // is simply tried again.
        QTRY_COMPARE(SourceIndexStore::load(QFileInfo(source)).value_or(SourceIndex::Table()).packets.size(),
                     size_t(kLongInBytesFrames));
    }

    void aSampleTableIsReadWithoutScanning()
    {
        const QString source = longInBytes(".mov");
        // Held for the whole test: the index has to be final at once, without a reading that goes
        // on behind it.
        const HeldReadings held;
        const std::shared_ptr<const SourceIndex> index = SourceIndex::read(source);
        QVERIFY(index->isFinal());
        QCOMPARE(index->frameCount(), kLongInBytesFrames);
    }

    void aKeptIndexHoldsOnlyAsLongAsItsFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");

        QTest::newRow("none") << "" << true;
        QTest::newRow("a byte of a packet") << "packet" << false;
        QTest::newRow("cut short") << "short" << false;
        QTest::newRow("the file touched") << "touched" << false;
    }
    void aKeptIndexHoldsOnlyAsLongAsItsFile()
    {
        QFETCH(QString, change);
        const QString source = shortSource();
        const SourceIndex::Table table = tableOf(7);
        // A table of 7 frames is kept for a clip that has 30, so the frame count shows later which
        // of the two was used.
        SourceIndexStore::store(QFileInfo(source), table);

        QFile file(SourceIndexStore::pathOf(QFileInfo(source)));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (change == "packet") {
            // Looking at the byte with peek leaves the position where it is, so the write replaces
            // that same byte. Flipping its lowest bit changes it whatever its value, while the
            // size of the file stays the same.
            file.seek(size - 64);
            const char byte = file.peek(1).front();
            file.write(QByteArray(1, char(byte ^ 1)));
        } else if (change == "short") {
            file.resize(size - 1);
        }
        file.close();
        if (change == "touched") {
            // The contents stay as they were and the time moves a minute ahead, so the age of the
            // video alone has to make the kept index void.
            QFile video(source);
            QVERIFY(video.open(QIODevice::ReadWrite));
            QVERIFY(video.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                      QFileDevice::FileModificationTime));
        }

        QFETCH(bool, kept);
        // An index that was refused loads as an empty optional, which equals no table.
        QCOMPARE(SourceIndexStore::load(QFileInfo(source)) == table, kept);
        // A second opening takes what is kept, and reads the file again where nothing holds.
        QCOMPARE(SourceIndex::read(source)->frameCount(), kept ? 7 : 30);
        QTRY_VERIFY(SourceIndexStore::load(QFileInfo(source)));
    }

    void aKeptIndexNumbersTheFramesAsTheReadingDid()
    {
        // With pictures shown before the key frame that comes before them.
        const QString source = madeByFfmpeg(
            {"-f", "lavfi", "-i", "color=black:64x48:25:2,format=yuv420p,geq=lum=4*N:cb=128:cr=128", "-c:v",
             "mpeg2video", "-g", "10", "-bf", "2"},
            ".mkv");
        const std::shared_ptr<const SourceIndex> read = SourceIndex::read(source);
        QVERIFY(read->isFinal());
        // The index must be on disk before the copies push it out of memory, or there would be
        // nothing to take up again.
        QTRY_VERIFY(SourceIndexStore::load(QFileInfo(source)));
        // Others take its place among the indexes held in memory, as in a new process.
        for (int other = 0; other < 8; ++other) {
            const QString copy =
                QDir::temp().filePath(QString("other%1-").arg(other) + QFileInfo(source).fileName());
            QVERIFY(QFile::copy(source, copy));
            QVERIFY(SourceIndex::read(copy));
        }
        const std::shared_ptr<const SourceIndex> kept = SourceIndex::read(source);
        // Compares the pointers: the same object would mean that the index came from memory and
        // the kept file was not tried at all.
        QVERIFY(kept != read);

        QCOMPARE(kept->frameCount(), read->frameCount());
        QCOMPARE(kept->rate(), read->rate());
        QCOMPARE(kept->start(), read->start());
        QCOMPARE(kept->lead(), read->lead());
        for (qint64 frame = 0; frame < read->frameCount(); ++frame) {
            const SourceIndex::Way fromKept = kept->wayTo(frame, nullptr).value();
            const SourceIndex::Way fromReading = read->wayTo(frame, nullptr).value();
            // One tuple compares the four numbers of a way together, for every frame, so a packet
            // that was numbered differently shows up even where the frame counts agree.
            QCOMPARE(
                std::tuple(fromKept.firstPacket, fromKept.countedFrom, fromKept.firstRank, fromKept.rank),
                std::tuple(fromReading.firstPacket, fromReading.countedFrom, fromReading.firstRank,
                           fromReading.rank));
        }
    }

    void aFilmsIndexTakesAFewMebibytes()
    {
        // Two hours at 25 frames a second.
        SourceIndex::Table table = tableOf(180'000);
        const QString source = shortSource();
        SourceIndexStore::store(QFileInfo(source), table);
        QCOMPARE_LT(QFileInfo(SourceIndexStore::pathOf(QFileInfo(source))).size(), 4 * 1024 * 1024);
        // The small size must not be bought with lost detail.
        QCOMPARE(SourceIndexStore::load(QFileInfo(source)), table);
    }
};

KX_TEST_MAIN(SourceIndexTest)
#include "tst_sourceindex.moc"
