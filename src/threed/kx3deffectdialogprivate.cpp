/*
 * Holds the dialog's widgets and working state, arranges the controls, works out view and frame
 * sizes, and writes the script that the preview plays. At its centre, makeAVSScript stores the
 * chosen layout in the item, picks a template, renews the index name and saves the completed text,
 * whose path setPreviewInfo then hands to the preview. Writes to the item go through setItemValue,
 * which marks the recorded setting as edited and does nothing without one. The output size kept
 * here is that of one view, from which frameSizeOf derives the whole frame.
 */
#include "threed/kx3deffectdialogprivate.h"

#include "foundation/kxpaths.h"
#include "framework/base/kxlog.h"
#include "player/kxmediapreviewwidget.h"
#include "player/previewcellinfo.h"
#include "task/kxmtaskitem.h"
#include "threed/scriptfiles.h"
#include "threed/threedkeys.h"
#include "ui_kx3deffectdialog.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

using enum Kx3DEffectDialog::Step;

namespace {

constexpr char kLogSource[] = "kx3deffectdialogprivate";
constexpr int kDefaultDepth = 4;
constexpr int kValueColumn = 1;

// An empty text, "auto" and "ignore_me", in whatever case, let the size follow the source. Any
// other text counts as fixed, even if it turns out not to be a size.
bool asksForFixedSize(const QString& requested)
{
    return !requested.isEmpty() && !QStringList{"auto", "ignore_me"}.contains(requested, Qt::CaseInsensitive);
}

/// Besides the usual code of a 2D output, there is one for each view that can be kept.
bool keepsOneView(StereoFormat output)
{
    using enum ShellContentType;
    return QList{LeftView, RightView, TopView, BottomView}.contains(ShellContentType(output));
}

} // namespace

// Runs while the dialog is still being constructed, so q's pointer to this object is not set and
// its preview is still null. What needs the preview waits for setRelatedUI.
Kx3DEffectDialogPrivate::Kx3DEffectDialogPrivate(Kx3DEffectDialog* dialog)
    : ui(std::make_unique<Ui_Kx3DDialog>())
    , q(dialog)
{
    ui->setupUi(q);
    initUI();
}

Kx3DEffectDialogPrivate::~Kx3DEffectDialogPrivate() = default;

void Kx3DEffectDialogPrivate::initUI()
{
    ui->label3DTitle->clear();
    for (QToolButton* button : {ui->btnHSplitHalf, ui->btnVSplitHalf, ui->btnShutter3d})
        button->setCheckable(true);
    ui->sliderDepth->setValue(kDefaultDepth);
    // Called by hand, as the slider's signal is not connected yet.
    showDepth(kDefaultDepth);

    // This label and the size box get their place in the grid only from placeSizes.
    labelDisplayResolution = new QLabel(q);
    comboxResolution = new QComboBox(q);
    comboxResolution->setObjectName("comboxResolution");
    comboxResolution->setEditable(true);
    // The validator lets an unfinished size stand in the box while it is being typed, which is why
    // set3DFinish tests the text again.
    comboxResolution->setValidator(new QRegularExpressionValidator(QRegularExpression(kSizePattern), q));
    comboxResolution->installEventFilter(q);
}

void Kx3DEffectDialogPrivate::setRelatedUI()
{
    // Kept before the next line replaces it, so that the dialog's destructor can give the preview
    // its own player back.
    savedPlayer = q->preview->glPlayer();
    q->preview->setGlPlayer(ui->renderVideo);
    q->preview->setControls({.play = ui->btnStart,
                             .pause = ui->btnPause,
                             .stop = ui->btnStop,
                             .mute = ui->btnMute,
                             .soundOn = ui->btnUnMute,
                             .position = ui->sliderPlaying,
                             .volume = ui->sliderSound,
                             .time = ui->labelTime});
    ui->btnPause->hide();
    ui->renderVideo->clickToPlay = false;
    // The row stays where it is when the mark of a source that is still being read goes.
    constexpr int kLongTime = 99 * 3600'000;
    // The width is measured with a time of 99 hours, 356,400,000 ms, which still fits an int.
    ui->labelTime->setMinimumWidth(ui->labelTime->fontMetrics().horizontalAdvance(
        TransportControls::timeText(kLongTime, kLongTime, false, 1.0)));
}

void Kx3DEffectDialogPrivate::setButtonVisible(bool visible)
{
    // The anaglyph is offered only as an output. This and the test of the step below rely on
    // setCurrentStep having set srcPage and step already.
    ui->btnColorShow->setVisible(visible && !srcPage);
    for (QToolButton* button : {ui->btnVSplit, ui->btnVSplitHalf, ui->btnHSplit, ui->btnHSplitHalf})
        button->setVisible(visible);
    ui->btnShutter3d->setVisible(visible && step != SourceLayout && step != Convert3DTo3D);
}

void Kx3DEffectDialogPrivate::setShowType(ShowType kind)
{
    // Any other kind leaves the title and the controls alone, but the script and the preview are
    // still renewed below.
    if (kind == ShowType::SourceLayout || kind == ShowType::Output2D || kind == ShowType::Output3D) {
        m_shownType = kind;
        showTitle();
        ui->chkSwap->setVisible(kind == ShowType::Output3D);
        // Hidden for a 3D source, for which slotDepth makes no new script either.
        ui->frameDepth->setVisible(kind == ShowType::Output3D && !q->is3DSrc);
        setButtonVisible(kind != ShowType::Output2D);
        placeSizes(kind != ShowType::SourceLayout, 0);
    }

    if (!q->item)
        return;
    // A source step previews the layout of the source, any other step that of the output. Without
    // an item only the controls have been arranged.
    makeAVSScript(q->is3DSrc, step == SourceLayout || step == SourceLayoutFor2D ? srcModel : destModel);
    q->refreshVideo();
}

// Works from the kind shown last, so that retranslate can write the title again in the new
// language.
void Kx3DEffectDialogPrivate::showTitle()
{
    if (m_shownType == ShowType::SourceLayout)
        ui->label3DTitle->setText(QObject::tr("Please select the 3D format of source video:"));
    else if (m_shownType == ShowType::Output2D)
        ui->label3DTitle->setText(QObject::tr("Please select output 2D format:"));
    else if (m_shownType == ShowType::Output3D)
        ui->label3DTitle->setText(QObject::tr("Please select output 3D format:"));
}

void Kx3DEffectDialogPrivate::placeSizes(bool editable, int row)
{
    comboxResolution->setVisible(editable);
    labelDisplayResolution->setVisible(!editable);
    QWidget* viewSize = editable ? static_cast<QWidget*>(comboxResolution) : labelDisplayResolution;
    // Adding a widget that is already in the grid moves it. setShowType thus puts the pair in rows
    // 0 and 1, and setDepthVisible shifts it to rows 1 and 2.
    ui->gridLayoutResolution->addWidget(viewSize, row, kValueColumn);
    ui->gridLayoutResolution->addWidget(ui->labelTransFrameResolution, row + 1, kValueColumn);
}

// The division drops the half: depths 3 and 4 both show 2, and 19 shows 10.
void Kx3DEffectDialogPrivate::showDepth(int depth)
{
    // The slider moves in half steps of the scale from 1 to 10 that its labels show.
    ui->sliderDepth->setToolTip(QString::number((depth + 1) / 2));
}

// Links layouts and buttons in both directions. The 2D formats have no entry, so a lookup gives
// null for them, and callers use contains to tell whether a layout can be picked by a button.
QMap<StereoFormat, QToolButton*> Kx3DEffectDialogPrivate::layoutButtons() const
{
    using enum StereoFormat;
    return {{Anaglyph, ui->btnColorShow},        {SideBySide, ui->btnHSplit},
            {SideBySideHalf, ui->btnHSplitHalf}, {TopBottom, ui->btnVSplit},
            {TopBottomHalf, ui->btnVSplitHalf},  {Sequential, ui->btnShutter3d}};
}

StereoFormat Kx3DEffectDialogPrivate::checkedLayout() const
{
    using enum StereoFormat;
    const auto buttons = layoutButtons();
    // buttonCheckStatus leaves one button checked, and then the order does not matter. Were
    // several checked, the first in this list would win and the anaglyph would come last.
    for (const auto layout : {TopBottomHalf, Sequential, SideBySideHalf, TopBottom, SideBySide, Anaglyph}) {
        if (buttons[layout]->isChecked())
            return layout;
    }
    return None;
}

void Kx3DEffectDialogPrivate::fillSizeBox(const QString& requested)
{
    const QStringList presets{"1920x1080", "1280x720", "960x540", "720x576", "720x480"};
    const QString source = sizeText(srcSize());
    setIsSetOutputSize(asksForFixedSize(requested));

    QStringList extras;
    // A source of 1998x1080 with a requested 800x600 puts these two before the five presets. A
    // source of 1280x720 that is to be followed adds nothing.
    if (!presets.contains(source))
        extras << source;
    if (isSetOutputSize && requested != source && !presets.contains(requested))
        extras << requested;

    // Announced, these entries would pass for choices of the user and overwrite the stored setting.
    const QSignalBlocker blocker(comboxResolution);
    comboxResolution->clear();
    comboxResolution->addItems(extras + presets);
    if (isSetOutputSize)
        comboxResolution->setCurrentIndex(comboxResolution->findText(requested));
    // A requested text that is no size falls back to the size of the source.
    setOutputSize(sizeFromText(requested).value_or(srcSize()));
}

void Kx3DEffectDialogPrivate::setOutputSize(const QSize& size)
{
    outputWidth = size.width();
    outputHeight = size.height();
}

void Kx3DEffectDialogPrivate::changeFrameSize(StereoFormat type)
{
    // A source page previews the source itself, so the label shows its full size and the output
    // size is left alone.
    if (srcPage) {
        ui->labelTransFrameResolution->setText(sizeText(srcSize()));
        return;
    }
    if (!isSrcModelKnown())
        KX_LOG(kLogSource, "srcModel Invalid");

    // Either the size the user has chosen or that of one view of the source. An unknown layout is
    // only logged above, and the work goes on.
    const QSize view = isSetOutputSize ? QSize(outputWidth, outputHeight) : viewSizeOf(srcSize(), srcModel);
    if (!isSetOutputSize)
        followSource(view);
    // For any other layout the label keeps its last text.
    if (keepsOneView(type) || layoutButtons().contains(type))
        ui->labelTransFrameResolution->setText(sizeText(frameSizeOf(view, type)));
}

// Shows the source's view size in the box as if it had been picked. Selecting the entry can lead
// through slotOutputSize back to changeFrameSize, but by then isSetOutputSize is true, so this
// method is not entered again; on return the flag gets its old value back.
void Kx3DEffectDialogPrivate::followSource(const QSize& view)
{
    setOutputSize(view);
    const QString text = sizeText(view);
    if (comboxResolution->currentText() == text)
        return;

    // The box announces the entry like any other, which renews the script; yet the user has not chosen it.
    const QScopedValueRollback stillFollowing(isSetOutputSize);
    if (comboxResolution->findText(text) < 0)
        comboxResolution->addItem(text);
    comboxResolution->setCurrentIndex(comboxResolution->findText(text));
}

// The argument is not used; the size follows from srcModel. If that layout is unknown,
// getSrcWidthHeight changes nothing and the full size of the source is shown.
void Kx3DEffectDialogPrivate::changeDisplaySize(StereoFormat)
{
    QSize view = srcSize();
    getSrcWidthHeight(view.rwidth(), view.rheight());
    labelDisplayResolution->setText(sizeText(view));
}

bool Kx3DEffectDialogPrivate::isSrcModelKnown() const
{
    return isSideBySide(srcModel) || isTopBottom(srcModel) || srcModel == StereoFormat::Source2D;
}

void Kx3DEffectDialogPrivate::getWidthHeightBySrcMode(int& width, int& height)
{
    if (!q->is3DSrc || isSrcModelKnown()) {
        width = outputWidth;
        height = outputHeight;
    }
    // setPreviewInfo reads these two values from the item to work out the aspect ratio, so they
    // have to match the script.
    setItemValue(ThreeDKey::Width, width);
    setItemValue(ThreeDKey::Height, height);
}

void Kx3DEffectDialogPrivate::getSrcWidthHeight(int& width, int& height) const
{
    // Returning here leaves the caller's values as they were passed in. Sequential is named
    // separately because isSrcModelKnown does not cover it.
    if (q->is3DSrc && !isSrcModelKnown() && srcModel != StereoFormat::Sequential)
        return;
    // For a 2D source a layout left in srcModel is ignored.
    const QSize view = viewSizeOf(srcSize(), q->is3DSrc ? srcModel : StereoFormat::Source2D);
    width = view.width();
    height = view.height();
}

double Kx3DEffectDialogPrivate::getSrcDisplayRation() const
{
    return viewAspectRatio(srcSize(), srcModel);
}

void Kx3DEffectDialogPrivate::setIsSetOutputSize(bool chosen)
{
    isSetOutputSize = chosen;
}

bool Kx3DEffectDialogPrivate::getIsSetOutputSize() const
{
    return isSetOutputSize;
}

void Kx3DEffectDialogPrivate::setPreviewInfo()
{
    if (!q->item)
        return;
    // Starts from the host's own preview data, of which only the address and, for an output, the
    // aspect ratio are replaced.
    PreviewCellInfo info = hostPreview();
    if (srcPage) {
        info.url = sourcePath();
    } else {
        // Stored by makeAVSScript, which has to run first. They describe one view, while the
        // output frame may hold two, hence the step through frameSizeOf.
        const QSize view(itemValue(ThreeDKey::Width).toInt(), itemValue(ThreeDKey::Height).toInt());
        info.url = itemValue(ThreeDKey::CurrentScript).toString();
        info.displayAspectRatio = aspectRatio(frameSizeOf(view, itemLayout(ThreeDKey::OutputType)));
    }
    q->preview->addUrl(info);
}

bool Kx3DEffectDialogPrivate::makeAVSScript(bool is3DSrc, StereoFormat type)
{
    if (!q->item)
        return false;
    destModel = type;
    setItemValue(ThreeDKey::OutputType, int(type));
    setItemValue(ThreeDKey::DestModel, int(type));
    // The order counts from here on. This call loads the template and may change srcModel; the
    // next two renew the index path and the view size. scriptSettings reads all of these, so it is
    // asked again only after them.
    const ShellContentType content = shellSrcContentType(is3DSrc, type);
    renewIndexFile();
    setOutputSize(scriptViewSize({outputWidth, outputHeight}));

    ScriptSettings settings = scriptSettings(is3DSrc, type);
    getWidthHeightBySrcMode(settings.viewSize.rwidth(), settings.viewSize.rheight());
    if (!hasOutputLayout(content))
        KX_LOG(kLogSource, "no dest type");
    // The member holds the bare template until here, and the completed text afterwards.
    script = completeScript(script, content, srcColorArea(srcModel), settings);
    return saveAvsShell(script);
}

// Besides returning the content type, it puts a fresh template into script and, on the source page
// of a 3D source, takes the given layout over as srcModel. showModel calls it for the latter
// alone, without writing a file.
ShellContentType Kx3DEffectDialogPrivate::shellSrcContentType(bool is3DSrc, StereoFormat type)
{
    if (is3DSrc && srcPage)
        srcModel = type;
    const ScriptSettings settings = scriptSettings(is3DSrc, type);
    script = scriptTemplate(settings);
    return shellContentType(settings);
}

// The argument is not used; the lines depend only on the swap box.
QString Kx3DEffectDialogPrivate::srcColorArea(StereoFormat) const
{
    return anaglyphLines(ui->chkSwap->isChecked());
}

ScriptSettings Kx3DEffectDialogPrivate::scriptSettings(bool is3DSrc, StereoFormat type) const
{
    using Purpose = ScriptSettings::Purpose;
    // Only matters off the source page, since srcPage takes precedence below. Further down,
    // isHidden tells whether the swap box itself was hidden; isVisible would also be false while
    // merely the page is not on screen.
    const Purpose output = step == Convert3DTo2D ? Purpose::Output2D : Purpose::Output3D;
    return {.is3DSrc = is3DSrc,
            .purpose = srcPage ? Purpose::SourceChoice : output,
            .source = srcModel,
            .output = type,
            .sourceSize = srcSize(),
            .sourceAspectRatio = hostPreview().displayAspectRatio,
            .viewSize = {outputWidth, outputHeight},
            .depth = ui->sliderDepth->value(),
            .swapChecked = ui->chkSwap->isChecked(),
            .swapHidden = ui->chkSwap->isHidden(),
            .frameRate = q->item ? q->item->getCurFrameRate() : 0,
            .audioIndex = audioIndex,
            .threads = cpuNumber(),
            .sourcePath = sourcePath(),
            .indexPath = itemValue(ThreeDKey::CurrentIndex).toString(),
            .applicationDir = QCoreApplication::applicationDirPath()};
}

PreviewCellInfo Kx3DEffectDialogPrivate::hostPreview() const
{
    if (!q->item)
        return {};
    const KxEffectModel* model = q->item->data()->effectData();
    return model->data(EffectKey::AvsInfo, EffectType::Effect, kTypeItem).value<PreviewCellInfo>();
}

QString Kx3DEffectDialogPrivate::sourcePath() const
{
    return KxmConvertTaskUtils::decodeUrl(itemValue(ThreeDKey::OriginalUrl).toString());
}

void Kx3DEffectDialogPrivate::renewIndexFile()
{
    // The index of the previous script is deleted, as each script gets a new index name.
    if (const QString previous = itemValue(ThreeDKey::CurrentIndex).toString(); !previous.isEmpty())
        QFile::remove(previous);
    setItemValue(ThreeDKey::CurrentIndex, makeUniqueFileName(Kx::tempPath(), kIndexExtension));
}

bool Kx3DEffectDialogPrivate::saveAvsShell(const QString& text)
{
    if (!setting)
        return false;
    QString path = itemValue(ThreeDKey::CurrentScript).toString();
    // A script that the setting reports as the only copy is not overwritten. The new text goes to
    // a new name, and later scripts overwrite that one for as long as the setting does not claim
    // it too.
    if (path.isEmpty() || setting->isOnlyCopy(path)) {
        path = makeUniqueFileName(Kx::tempPath(), kScriptExtension);
        setItemValue(ThreeDKey::CurrentScript, path);
        setItemValue(ThreeDKey::SpareScriptName, makeUniqueFileName(Kx::tempPath(), kScriptExtension));
    }
    return writeScriptFile(path, text);
}

QString Kx3DEffectDialogPrivate::makeUniqueFileName(const QString& dir, const QString& extension)
{
    return uniqueFileName(dir, extension, QUuid::WithoutBraces);
}

// An empty base means the system's temporary folder. mkdir makes just the last level, so the base
// itself must exist already.
QString Kx3DEffectDialogPrivate::getAVSScriptGeneratorTempPath(const QString& base, bool create)
{
    const QString path = QDir::toNativeSeparators((base.isEmpty() ? QDir::tempPath() : base) + "/avs_temp");
    if (create)
        QDir().mkdir(path);
    return path;
}

QVariant Kx3DEffectDialogPrivate::itemValue(const char* key) const
{
    return q->item ? q->item->data()->propValue(key) : QVariant();
}

StereoFormat Kx3DEffectDialogPrivate::itemLayout(const char* key) const
{
    // A missing item or value turns into code 0.
    return StereoFormat(itemValue(key).toInt());
}

void Kx3DEffectDialogPrivate::setItemValue(const char* key, const QVariant& value)
{
    // recordSetting keeps a setting only for an item, so the item needs no test of its own below.
    if (!setting)
        return;
    setting->noteEdit();
    q->item->data()->setPropValue(key, value);
}
