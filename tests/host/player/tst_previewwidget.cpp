/*
 * Drives the preview widget as a user or a hosting page would and checks the picture, the controls
 * and the state that follow. The clips carry their frame number in the picture, so a grab of the
 * surface tells which frame is on show. Requests are served by a receiver thread; tests therefore
 * wait until it has settled before they look at the frame. At 30 frames a second, a position in
 * milliseconds times 0.03 gives the frame to expect. Some cases call the receiver's signals or its
 * frame queue directly, to reach states that a short clip would pass too quickly.
 */
#include "player/kxmediapreviewwidget.h"
#include "support/kxtest.h"
#include "support/layoutfaults.h"
#include "support/testclips.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QToolButton>

#include <numeric>

namespace {

PreviewCellInfo sourceAt(const QString& path)
{
    PreviewCellInfo source;
    source.url = path;
    return source;
}

// Reads the number from what the widget really draws, so a frame that was decoded but not painted
// does not count.
int frameOn(QWidget* surface)
{
    return counterFrame(surface->grab().toImage());
}

// The widget is sized and shown before it gets its source, so the first frame already meets a
// visible surface. Settling is awaited apart from this, which lets a test act while requests are
// still under way.
struct Preview : KxMediaPreviewWidget
{
    explicit Preview(const QString& path = clipPath("counter.mp4"))
    {
        resize(400, 300);
        showActive(*this);
        addUrl(sourceAt(path));
    }

    // Gives up after 20 seconds and returns false, which settledFrame turns into -1, a number that
    // no frame has.
    bool settle() const
    {
        return QTest::qWaitFor([this] { return receiverThread()->isSettled(); }, 20'000);
    }

    /// The number of the frame on show once all requests have been served.
    int settledFrame() const { return settle() ? frameOn(glPlayer()) : -1; }
};

QByteArray counterBytes()
{
    QFile file(clipPath("counter.mkv"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PreviewWidgetTest : public KxTest
{
    Q_OBJECT

private slots:
    void theControlsDriveItAndShowItsState();
    void theVolumeIsHeardAsLoudnessIsPerceived();
    void itPlaysInRealTimeAndReturnsToTheStart();
    void theNewestRequestWins();
    void replacingTheSourceKeepsPositionAndState();
    void aPageCanHandOverItsSurfaceAndControls();
    void closingTheWindowPauses();
    void aSourceStillBeingReadIsMarkedUntilItIsDone();
    void whatCannotBePlayedGetsOneLine_data();
    void whatCannotBePlayedGetsOneLine();
    void aDamagedFilePlaysAsFarAsItGoes();
    void anySizeGivesAPicture();
    void aLargePictureShowsEveryFrameInItsOrder();
    void theTimeShortensOnlyOnceTheVolumeHasGivenUpItsRoom_data();
    void theTimeShortensOnlyOnceTheVolumeHasGivenUpItsRoom();
};

void PreviewWidgetTest::theControlsDriveItAndShowItsState()
{
    Preview preview;
    const TransportControls controls = preview.controls();
    QCOMPARE(preview.settledFrame(), 0);
    QCOMPARE(preview.sound()->file, clipPath("counter.mp4"));
    QVERIFY(preview.isOpened() && !preview.isPlaying() && !preview.isPaused());

    // 1500 ms at 30 frames a second is frame 45. The time shown beside it is cut to whole seconds,
    // not rounded, and so reads 1.
    controls.position->setValue(1500);
    QCOMPARE(preview.settledFrame(), 45);
    QCOMPARE(controls.time->text(), "00:00:01 / 00:00:02");
    QTest::mouseClick(controls.position, Qt::LeftButton);
    // A click without a position lands in the middle of the slider, half of the 2000 ms. The
    // tolerance of 20 ms covers the step from pixels to time.
    QVERIFY2(std::abs(preview.posPoint() - 1000) < 20, "A click in the groove goes to that place");

    // The play button hides when it is clicked. With the focus on it beforehand, the test can see
    // that the pause button takes the focus over, so that the keyboard stays of use.
    controls.play->setFocus();
    controls.play->click();
    QVERIFY(preview.isPlaying() && !controls.play->isVisible() && controls.pause->hasFocus());
    controls.pause->click();
    QVERIFY(preview.isPaused() && controls.play->isVisible() && !controls.pause->isVisible());
    controls.stop->click();
    QCOMPARE(preview.settledFrame(), 0);
    QCOMPARE(controls.position->value(), 0);

    controls.volume->setValue(100);
    controls.mute->click();
    QVERIFY(preview.isMuted() && controls.soundOn->isVisible() && !controls.mute->isVisible());
    controls.soundOn->click();
    QVERIFY(!preview.isMuted());
    // Muting must leave the chosen volume alone, so that it is there when the sound comes back.
    QCOMPARE(preview.volume(), 100);
}

void PreviewWidgetTest::theVolumeIsHeardAsLoudnessIsPerceived()
{
    // Half as loud is an eighth of the amplitude.
    Preview preview;
    const TransportControls controls = preview.controls();
    QCOMPARE(preview.soundLevel(), 1);
    // The level is the cube of the slider's share: a half gives 0.5 * 0.5 * 0.5 = 0.125, and a
    // quarter gives 1/64 = 0.015625.
    controls.volume->setValue(TransportControls::kFullVolume / 2);
    QCOMPARE(preview.soundLevel(), 0.125);
    controls.volume->setValue(TransportControls::kFullVolume / 4);
    QCOMPARE(preview.soundLevel(), 0.015625);
    controls.mute->click();
    QCOMPARE(preview.soundLevel(), 0);
    controls.soundOn->click();
    QCOMPARE(preview.soundLevel(), 0.015625);
}

void PreviewWidgetTest::itPlaysInRealTimeAndReturnsToTheStart()
{
    Preview preview;
    QElapsedTimer elapsed;
    // Started before play, so the position can be no further than this clock unless playback runs
    // too fast.
    elapsed.start();
    preview.play();
    QTRY_VERIFY(frameOn(preview.glPlayer()) >= 10);
    preview.pause();
    const int position = preview.posPoint();
    QVERIFY(position <= elapsed.elapsed());
    // The frame on show may lag behind the position, but it must not come from a time that has not
    // been reached.
    QVERIFY(position >= preview.glPlayer()->frame().time().count());
    QCOMPARE(preview.controls().position->value(), position);

    preview.play();
    QTRY_VERIFY_WITH_TIMEOUT(!preview.isPlaying(), 20'000);
    // The clip lasts 2000 ms, and 10 ms are allowed for rounding. A playback that hurried through
    // its frames would end sooner.
    QVERIFY(elapsed.elapsed() >= 1990);
    QCOMPARE(preview.posPoint(), 0);
    QCOMPARE(preview.settledFrame(), 0);
}

void PreviewWidgetTest::theNewestRequestWins()
{
    Preview preview;
    for (int step = 1; step <= 50; ++step) {
        // Odd steps name a missing file and even ones a good clip. The last step is 50, so the
        // good clip at 20 * 50 = 1000 ms must win, which is frame 30, with no error left from the
        // others.
        preview.addUrl(sourceAt(clipPath(step % 2 ? "missing.mp4" : "counter.mp4")));
        preview.setPos(20 * step);
        // Lets answers to older requests arrive between the new ones, where they could do harm.
        QCoreApplication::processEvents();
    }
    QCOMPARE(preview.settledFrame(), 30);
    QVERIFY(preview.isOpened());

    preview.setPos(500);
    QCoreApplication::processEvents();
    // The seek just before may still be under way. Its frame must not appear on the cleared
    // surface.
    preview.clearUrls(true);
    QVERIFY(preview.settle());
    QVERIFY(!preview.isOpened() && !preview.glPlayer()->frame());
    QCOMPARE(preview.glPlayer()->message(), "");
}

void PreviewWidgetTest::replacingTheSourceKeepsPositionAndState()
{
    Preview preview(clipPath("quadrants.mkv"));
    preview.play();
    preview.pause();
    // 700 ms is frame 21 in the new clip. The first clip has no counter, but the position is taken
    // along when the source is replaced.
    preview.setPos(700);
    preview.replaceUrl(clipPath("counter.mp4"));
    QCOMPARE(preview.settledFrame(), 21);
    QVERIFY(preview.isPaused());

    preview.play();
    preview.replaceUrl(clipPath("counter.mkv"));
    QVERIFY(preview.isPlaying());
    // Playback goes on from the position it had; a start from the beginning would be seen here
    // only after the clip had passed frame 21 anew.
    QTRY_VERIFY(frameOn(preview.glPlayer()) > 21);
}

void PreviewWidgetTest::aPageCanHandOverItsSurfaceAndControls()
{
    Preview preview;
    QWidget page;
    auto* surface = new KxGlVideoPlayer(&page);
    surface->resize(200, 200);
    TransportControls controls;
    // The page offers two controls only, so the widget has to manage without the others. Both
    // belong to the page, as does the surface.
    controls.play = new QToolButton(&page);
    controls.position = new QSlider(&page);
    const QSignalSpy moves(controls.position, &QSlider::valueChanged);

    KxGlVideoPlayer* own = preview.glPlayer();
    preview.hideControls();
    preview.setGlPlayer(surface);
    preview.setControls(controls);
    // The receiver has its own list of surfaces, apart from the widget's, so the old one is taken
    // out there too. Otherwise it would go on getting frames, which is checked below.
    preview.receiverThread()->removePlayer(own);
    preview.receiverThread()->addPlayer(surface);

    PreviewCellInfo source = sourceAt(clipPath("counter.mp4"));
    source.displayAspectRatio = 4;
    preview.addUrl(source);
    preview.setPos(400);
    QCOMPARE(preview.settledFrame(), 12);
    // An aspect ratio of 4 makes the picture 200 wide and 50 high, and (200 - 50) / 2 = 75 centres
    // it.
    QCOMPARE(surface->frameRect(), QRect(0, 75, 200, 50));
    QVERIFY(!own->frame() && own->isHidden());
    QCOMPARE(controls.position->value(), 400);
    // The slider was moved to 400 without a signal. A page that listens to it could otherwise take
    // the widget's own update for a wish of the user to seek.
    QCOMPARE(moves.count(), 0);

    QTest::mouseClick(surface, Qt::LeftButton);
    QVERIFY(preview.isPlaying() && controls.play->isHidden());
}

void PreviewWidgetTest::closingTheWindowPauses()
{
    Preview preview;
    preview.play();
    preview.close();
    QVERIFY(preview.isPaused());
}

void PreviewWidgetTest::aSourceStillBeingReadIsMarkedUntilItIsDone()
{
    using namespace std::chrono_literals;
    Preview preview;
    QVERIFY(preview.settle());
    preview.setPos(1000);
    QCOMPARE(preview.settledFrame(), 30);
    const TransportControls controls = preview.controls();
    const VideoFrame shown = preview.glPlayer()->frame();

    // As a reader tells it of a long source whose index is being read: its container's guess first.
    KxmDataReceiverThread& frames = *preview.receiverThread();
    VideoReader::Format format{{320, 240}, 4.0 / 3, 30, 60s, false};
    // The signals are emitted by hand, because the small clips are read too fast to show the state
    // in between.
    emit frames.settled(format, preview.sound());
    emit frames.sourceProgressed(0.42);
    QCOMPARE(controls.time->text(), "00:00:01 / about 00:01:00, reading 42 %");
    QVERIFY(controls.time->toolTip().contains("may change"));
    QCOMPARE(controls.position->maximum(), 60'000);
    QVERIFY(!preview.isPlaying());
    preview.play();
    QVERIFY2(preview.isPlaying(), "It plays before the source has been read");
    preview.pause();
    // Taken after a moment of playing, so it may lie a little beyond 1000 ms. The final format
    // must leave it as it is.
    const int position = preview.posPoint();

    format.duration = 2h;
    format.final = true;
    emit frames.formatChanged(format);
    emit frames.sourceProgressed(std::nullopt);
    QCOMPARE(controls.time->text(), "00:00:01 / 02:00:00");
    QVERIFY(controls.time->toolTip().isEmpty());
    // Two hours are 7,200,000 ms. The range of the slider grows from 60,000 while its position
    // stays.
    QCOMPARE(controls.position->maximum(), 7'200'000);
    QCOMPARE(preview.posPoint(), position);
    QVERIFY(preview.isPaused());
    QVERIFY2(preview.glPlayer()->frame() == shown, "The picture stays");

    // A newer source is not marked by what the older one's reading said.
    preview.addUrl(sourceAt(clipPath("counter.mkv")));
    QVERIFY(preview.settle());
    QCOMPARE(controls.time->text(), "00:00:00 / 00:00:02");
}

void PreviewWidgetTest::whatCannotBePlayedGetsOneLine_data()
{
    // A row gives either the name of a clip or the bytes for a temporary file.
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "missing.mp4" << QByteArray() << "The file cannot be found.";
    QTest::newRow("sound only") << "beep.wav" << QByteArray() << "The file has no video.";
    QTest::newRow("empty") << "" << QByteArray() << "The file cannot be read.";
    QTest::newRow("rubbish") << "" << QByteArray(5000, '\x7f') << "The file cannot be read.";
    // Keeps the bytes before the first match of this sequence, and 20 more from its start. That is
    // enough for the file to be opened but not for a picture, hence a message of its own.
    const QByteArray header = counterBytes().left(counterBytes().indexOf("\x1f\x43\xb6\x75") + 20);
    QTest::newRow("cut before its first frame") << "" << header << "The video cannot be played.";
}

void PreviewWidgetTest::whatCannotBePlayedGetsOneLine()
{
    QFETCH(QString, clip);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    // Declared before the preview, because the file is deleted along with this object and the
    // preview may be reading it until its own end.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(contents);
    file.close();

    Preview preview;
    // A good clip comes first, so that the failure has a frame to take away and an open state to
    // end.
    QCOMPARE(preview.settledFrame(), 0);
    preview.addUrl(sourceAt(clip.isEmpty() ? file.fileName() : clipPath(clip)));
    preview.play();
    QTRY_COMPARE(preview.glPlayer()->message(), message);
    QVERIFY(!preview.isOpened() && !preview.isPlaying() && !preview.glPlayer()->frame());

    // A failure must not stick: the next good source has to open as usual.
    preview.addUrl(sourceAt(clipPath("counter.mp4")));
    QCOMPARE(preview.settledFrame(), 0);
}

void PreviewWidgetTest::aDamagedFilePlaysAsFarAsItGoes()
{
    QByteArray corrupt = counterBytes();
    // The first quarter stays whole, so the file can still be opened. After it, every 97th byte is
    // overwritten with the low byte of its own offset.
    for (qsizetype at = corrupt.size() / 4; at < corrupt.size(); at += 97)
        corrupt[at] = char(at);

    for (const QByteArray& contents : {corrupt, counterBytes().left(corrupt.size() / 3)}) {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(contents);
        file.close();

        Preview preview(file.fileName());
        QCOMPARE(preview.settledFrame(), 0);
        preview.setPos(1900);
        // An intact clip would show frame 57 at 1900 ms. How far a damaged one gets is left open,
        // as long as it is past the first frame.
        QVERIFY(preview.settledFrame() > 0);
        preview.play();
        QTRY_VERIFY_WITH_TIMEOUT(!preview.isPlaying(), 20'000);
        QCOMPARE(preview.settledFrame(), 0);
    }
}

void PreviewWidgetTest::anySizeGivesAPicture()
{
    for (const char* clip : {"dot.mkv", "odd.mkv", "sliver.mkv"}) {
        Preview preview(clipPath(clip));
        QVERIFY(preview.settle());
        for (const QSize size : {QSize(301, 203), QSize(3, 3)}) {
            KxGlVideoPlayer* surface = preview.glPlayer();
            surface->setFixedSize(size);
            const QRect frame = surface->frameRect();
            // The two corners lie just inside the frame's rectangle. Red at both means that the
            // picture fills it, even at 3x3 pixels.
            QCOMPARE(colorsAt(surface->grab().toImage(), {frame.topLeft(), frame.bottomRight()}), "rr");
        }
    }
}

void PreviewWidgetTest::aLargePictureShowsEveryFrameInItsOrder()
{
    // Beyond full HD the frames are scaled for the surface several at once.
    Preview preview(clipPath("large-counter.mp4"));
    KxmDataReceiverThread& frames = *preview.receiverThread();
    // Takes frames one at a time, waiting until the next is ready or the end is reached. It
    // returns fewer than asked for at the end or after a timeout, so the comparison with the
    // expected numbers also finds missing, repeated or swapped frames.
    const auto shown = [&](int count) {
        QList<int> numbers;
        while (numbers.size() < count
               && QTest::qWaitFor([&frames] { return frames.nextFrameTime() || frames.atEnd(); })
               && frames.showNextFrame())
            numbers << frameOn(preview.glPlayer());
        return numbers;
    };
    const auto from = [](int first, int last) {
        QList<int> numbers(last - first + 1);
        std::iota(numbers.begin(), numbers.end(), first);
        return numbers;
    };

    QCOMPARE(preview.settledFrame(), 0);
    QCOMPARE(shown(10), from(1, 10));
    // What was under way for the frames after those is forgotten.
    preview.setPos(1000);
    QCOMPARE(preview.settledFrame(), 30);
    // Frame 30 is already on show, so 29 frames are left of the clip's 60, although 100 are asked
    // for.
    QCOMPARE(shown(100), from(31, 59));
    QVERIFY(frames.atEnd());
}

void PreviewWidgetTest::theTimeShortensOnlyOnceTheVolumeHasGivenUpItsRoom_data()
{
    // The spare pixels go to the volume first, from its narrowest 40 up to 80: 20 spare give 60,
    // while 100 give 80 and not 140. Only when pixels are lacking does the time shrink, by just as
    // many.
    QTest::addColumn<int>("spare");
    QTest::addColumn<int>("volumeWidth");
    QTest::addColumn<int>("timeShortBy");
    QTest::addRow("roomy") << 100 << 80 << 0;
    QTest::addRow("the volume gives way") << 20 << 60 << 0;
    QTest::addRow("the volume at its narrowest") << 0 << 40 << 0;
    QTest::addRow("the time gives way") << -20 << 40 << 20;
}

void PreviewWidgetTest::theTimeShortensOnlyOnceTheVolumeHasGivenUpItsRoom()
{
    QFETCH(int, spare);
    QFETCH(int, volumeWidth);
    QFETCH(int, timeShortBy);
    Preview preview;
    const TransportControls& controls = preview.controls();
    const QWidget* bar = child(preview, "previewControlBar");
    // The widths below depend on the text, so they are measured once it is there.
    QTRY_VERIFY(!controls.time->text().isEmpty());
    // Just enough for the whole time beside the narrowest volume.
    const int enough = bar->minimumSizeHint().width() - controls.time->minimumSizeHint().width()
                       + controls.time->sizeHint().width();

    preview.resize(enough + spare, preview.height());
    QTRY_COMPARE(bar->width(), enough + spare);
    QCOMPARE(controls.volume->width(), volumeWidth);
    QCOMPARE(controls.time->sizeHint().width() - controls.time->width(), timeShortBy);
    QCOMPARE(layoutFaults(preview), {});
}

KX_TEST_MAIN(PreviewWidgetTest)
#include "tst_previewwidget.moc"
