#include "host/script/scriptfile.h"
#include "media/videoreader.h"
#include "script/avsreader.h"
#include "support/kxtest.h"
#include "threed/avsgenerator.h"

Q_DECLARE_METATYPE(ScriptSettings)

namespace {

constexpr QSize kClipSize(320, 180);
constexpr int kClipFrames = 10;
constexpr double kClipRate = 25;

/// What the player makes of the script: "10 frames of 320x180", or its complaint.
QString played(const ScriptSettings& settings)
{
    QString error;
    const std::optional<PlaybackPlan> plan = Avs::readScript(scriptFile(composeScript(settings)), &error);
    const auto video = plan ? VideoReader::open(*plan, &error) : nullptr;
    if (!video)
        return error;

    int frames = 0;
    QSize size;
    for (VideoFrame frame = video->frameAt({}); frame; frame = video->next(), ++frames)
        size = frame.size();
    return QString("%1 frames of %2").arg(frames).arg(sizeText(size));
}

} // namespace

class ScriptsPlayTest : public KxTest
{
    Q_OBJECT

private slots:
    void everyLayoutPlaysToTheEndAtItsSize_data()
    {
        using enum StereoFormat;
        using Purpose = ScriptSettings::Purpose;
        QTest::addColumn<ScriptSettings>("settings");

        const auto row = [](StereoFormat source, StereoFormat output, Purpose purpose, int depth = 0) {
            ScriptSettings settings;
            settings.is3DSrc = source != Source2D;
            settings.source = source;
            settings.output = output;
            settings.purpose = purpose;
            settings.depth = depth;
            QTest::addRow("%d to %d, purpose %d, depth %d", int(source), int(output), int(purpose), depth)
                << settings;
        };
        const auto outputs = {Anaglyph, SideBySide, SideBySideHalf, TopBottom, TopBottomHalf};
        for (const StereoFormat output : outputs) {
            for (const int depth : {1, 4, 20})
                row(Source2D, output, Purpose::Output3D, depth);
        }
        row(Source2D, Sequential, Purpose::Output3D);
        for (const StereoFormat source : outputs) {
            for (const StereoFormat output : outputs)
                row(source, output, Purpose::Output3D);
            row(source, Output2D, Purpose::Output2D);
            row(source, source, Purpose::SourceChoice);
        }
    }
    void everyLayoutPlaysToTheEndAtItsSize()
    {
        QFETCH(ScriptSettings, settings);
        settings.sourcePath = clipPath("script-quarters.mkv");
        settings.sourceSize = kClipSize;
        settings.frameRate = kClipRate;
        const int frames = settings.output == StereoFormat::Sequential ? 2 * kClipFrames - 1 : kClipFrames;

        for (const QSize& view : {viewSizeOf(kClipSize, settings.source), QSize(100, 75)}) {
            settings.viewSize = view;
            for (const bool swapped : {false, true}) {
                settings.swapChecked = swapped;
                // Swapped, the red of a 2D anaglyph is the view that lacks the first frame, and a merge of
                // channels ends with its red.
                const bool shortened =
                    swapped && !settings.is3DSrc && settings.output == StereoFormat::Anaglyph;
                QCOMPARE(played(settings), QString("%1 frames of %2")
                                               .arg(frames - int(shortened))
                                               .arg(sizeText(frameSizeOf(view, settings.output))));
            }
        }
    }

    void aSourceOverAHundredFramesASecondCannotBeShownInSequence()
    {
        ScriptSettings settings;
        settings.source = StereoFormat::Source2D;
        settings.output = StereoFormat::Sequential;
        settings.purpose = ScriptSettings::Purpose::Output3D;
        settings.sourcePath = clipPath("fast.mp4");
        settings.sourceSize = {64, 48};
        settings.viewSize = settings.sourceSize;
        settings.frameRate = 120;
        QCOMPARE(played(settings),
                 "Script error in line 7: New frame rate too small. Must be greater than 80.0000.");
    }
};

KX_TEST_MAIN(ScriptsPlayTest)
#include "tst_scriptsplay.moc"
