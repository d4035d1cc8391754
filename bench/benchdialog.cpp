/*
 * Drives the effect dialog and the wizard's preview from code and times them up to the painted
 * picture. SurfaceWatch does the timing: it runs an action, then waits until its event filter has
 * seen a paint event with the receiver thread settled. BenchDialog and WizardPreview each hold a
 * preview and a watch on its surface, and both check the surface's size in pixels, so that times
 * from different runs are for equally large pictures.
 */
#include "bench/benchdialog.h"

#include "bench/measurement.h"
#include "effectdata/sourceinfo.h"
#include "media/mediaprobe.h"
#include "threed/avsgenerator.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

/// The dialog makes its panels one by one, after it has opened.
constexpr auto kTimeForPanels = 2500ms;

QStringList effectTypes()
{
    QStringList types;
    for (const EffectControlItem& record : Catalogue::enabledRecords(KxEffectModel::s_EffectItems))
        types << record.name;
    return types;
}

QVariantMap sourceInfoOf(const QString& clip)
{
    const MediaInfo media = probeMedia(clip).value();
    return {{SourceKey::Path, clip},
            {SourceKey::Width, media.videoSize.width()},
            {SourceKey::Height, media.videoSize.height()},
            {SourceKey::AspectRatio, media.displayAspectRatio}};
}

} // namespace

SurfaceWatch::SurfaceWatch(KxMediaPreviewWidget& preview, KxGlVideoPlayer& surface)
    : m_preview(preview)
{
    surface.installEventFilter(this);
}

// The flag is cleared inside the timed part and before the action, so an earlier paint does not
// count but one during the action does. Whether the source opened is checked after the clock has
// stopped.
double SurfaceWatch::millisecondsToPaint(const std::function<void()>& action)
{
    const double time = millisecondsOf([&] {
        m_painted = false;
        action();
        waitUntil([this] { return m_painted; });
    });
    if (!m_preview.isOpened())
        throw std::runtime_error("The source cannot be played");
    return time;
}

double SurfaceWatch::millisecondsToPlay(int frames)
{
    KxmDataReceiverThread& receiver = *m_preview.receiverThread();
    // The first frame is timed too, with the opening of the file that going back to it takes.
    return millisecondsOf([&] {
        millisecondsToPaint([this] { m_preview.stop(); });
        // The stop above has already painted one frame, so the count starts at 1: for 3 frames
        // there is one stop and two calls of showNextFrame.
        for (int frame = 1; frame < frames; ++frame) {
            // Without the check for the end, a source with too few frames would keep this waiting
            // for a frame that does not come.
            waitUntil([&receiver] { return receiver.nextFrameTime() || receiver.atEnd(); });
            if (receiver.atEnd())
                throw std::runtime_error("The source ends early");
            millisecondsToPaint([&receiver] { receiver.showNextFrame(); });
        }
    });
}

bool SurfaceWatch::eventFilter(QObject* /*watched*/, QEvent* event)
{
    // The painting is over by the time that the event loop is back with whoever waits for it.
    if (event->type() == QEvent::Paint && m_preview.receiverThread()->isSettled())
        m_painted = true;
    // The event is passed on, as the surface must still paint itself.
    return false;
}

// The base class has to build its widgets before findChild can return the preview, and the watch
// takes that preview, so the order in which the members are declared matters.
BenchDialog::BenchDialog(const QString& clip)
    : KxEffectEditDialog(nullptr, true, nullptr)
    , preview(*findChild<KxmEffectPreviewWidget*>())
    , watch(preview, *preview.editablePlayer())
    , m_info(sourceInfoOf(clip))
{
    show();
    open(std::make_unique<KxEffectModel>(effectTypes()));

    waitFor(kTimeForPanels);

    // The panels may ask for more height than the surface is to have.
    preview.editablePlayer()->parentWidget()->setFixedSize(kSurfaceSize);
    // Growing the dialog by 480 by 270 gives the layout room for the fixed surface and brings a
    // paint to wait for.
    watch.millisecondsToPaint([this] { resize(size() + kSurfaceSize / 2); });
    if (preview.editablePlayer()->pixelSize() != kSurfaceSize)
        throw std::runtime_error("The surface has the wrong size");
}

void BenchDialog::open(std::unique_ptr<KxEffectModel> model)
{
    // The pointer gives up the model here, so the dialog is handed a plain pointer that nothing on
    // this side deletes.
    watch.millisecondsToPaint([&] { UpdateEffectEdit(m_info, model.release()); });
}

void BenchDialog::setColor(const char* key, int value)
{
    preview.model()->setData(key, value, EffectType::Color, kTypeItem);
}

WizardPreview::WizardPreview()
    : watch(preview, *preview.glPlayer())
{
    preview.glPlayer()->setFixedSize(kSurfaceSize);
    preview.show();
}

QString WizardPreview::anaglyphScript(const QString& video, const QSize& size)
{
    constexpr int kUsualDepth = 4;
    ScriptSettings settings;
    settings.source = StereoFormat::Source2D;
    settings.output = StereoFormat::Anaglyph;
    settings.sourcePath = video;
    settings.sourceSize = size;
    settings.viewSize = size;
    settings.depth = kUsualDepth;

    // A video named a.b.mp4 gives a.b.avs. The file is closed on return, so the whole script is
    // written before a preview opens it.
    QFile file(scratchPath(QFileInfo(video).completeBaseName() + ".avs"));
    if (!file.open(QIODevice::WriteOnly) || file.write(composeScript(settings).toUtf8()) < 0)
        throw std::runtime_error("The script cannot be written");
    return file.fileName();
}

double WizardPreview::millisecondsToOpen(const QString& script)
{
    PreviewCellInfo source;
    source.url = script;
    const double time = watch.millisecondsToPaint([&] { preview.addUrl(source); });
    if (preview.glPlayer()->pixelSize() != kSurfaceSize)
        throw std::runtime_error("The surface has the wrong size");
    return time;
}
