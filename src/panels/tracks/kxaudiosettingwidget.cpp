/*
 * Keeps a list of audio tracks in step with the model and writes the user's choices back to it.
 * Handlers store a value in the model, and slotDataChanged brings the rows and buttons into line
 * with the model's notices. What changes the sound of the preview goes through
 * resetPlayerForAudioEffectInternal, whose handler refreshes the model's play data before it tells
 * the outside. Added files take a longer way: a reader thread describes them, each result becomes
 * a track in the panel's own thread, and the batch ends with at most one message.
 */
#include "panels/tracks/kxaudiosettingwidget.h"

#include "foundation/kxmessagebox.h"
#include "framework/base/hostmode.h"
#include "framework/base/kxlog.h"
#include "framework/base/kxsignalsblocker.h"
#include "framework/base/preferences.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/panelcontrols.h"
#include "media/localfile.h"
#include "panels/tracks/audiotrack.h"
#include "panels/tracks/kxavinforeader.h"

#include <QDir>
#include <QScopedValueRollback>

using namespace std::chrono_literals;

namespace {

constexpr char kLogSource[] = "kxaudiosettingwidget";
constexpr int kRowHeight = 22;
constexpr auto kResetDelay = 300ms;

// The filter only narrows the dialog, as its last entry admits every file. Whether a file becomes
// a track is decided by what the reader finds in it.
constexpr char kFileFilter[] =
    "Supported Files (*.aac;*.aif;*.aiff;*.ac3;*.ape;*.au;*.flac;*.mpa;*.mp2;*.mp3;*.ogg;*.ra;*.wav;*.wma;"
    "*.m4a);;"
    "Advanced Audio Coding Files (*.aac);;"
    "Audio Interchange File Format (*.aiff;*.aif);;"
    "Audio Codec 3 Files (*.ac3);;"
    "Monkey's Audio Files (*.ape);;"
    "Sun AU Format (*.au);;"
    "Free Lossless Audio Codec (*.flac);;"
    "MPEG Audio Files (*.mpa);;"
    "MPEG Layer II Compressed Audio Files (*.mp2);;"
    "MP3 Files (*.mp3);;"
    "Ogg Vorbis Audio Files (*.ogg);;"
    "Real Audio Files (*.ra);;"
    "WAVE Audio Files (*.wav);;"
    "Windows Media Audio Files (*.wma);;"
    "MPEG-4 Audio Files (*.m4a);;"
    "All Files (*.*)";

// A null track counts as no file, so callers can pass the result of track() unchecked.
bool isFile(const KxEffectItemData* track)
{
    return track && track->data(AudioKey::IsFile).toBool();
}

} // namespace

KxAudioSettingWidget::KxAudioSettingWidget(const char* type, QWidget* parent, const char* objectName)
    : KxEffectSettingBase(type, parent, objectName)
{
    ui.setupUi(this);
    connect(this, &KxAudioSettingWidget::resetPlayerForAudioEffectInternal, this,
            &KxAudioSettingWidget::on_slotResetPlayerForAudioEffectInternal);
    m_delayedReset.setSingleShot(true);
    connect(&m_delayedReset, &QTimer::timeout, this, &KxAudioSettingWidget::slotDelayResetPlayer);

    createList();
    setBtnTooltip();
    // Named with its class because no override of a derived class can run during construction.
    KxAudioSettingWidget::on_uiRestore();
}

void KxAudioSettingWidget::createList()
{
    // A second list in the same frame would leave the first one's connections alive, so a repeated
    // call is only logged.
    if (m_list)
        return KX_LOG(kLogSource);
    m_list = KxEffectListWidget::createIn(ui.audioTrackListFrame, kRowHeight);
    connect(m_list, &KxEffectListWidget::keyPressed, this, &KxAudioSettingWidget::on_keyPressed);
    connect(m_list, &KxEffectListWidget::currentRowChanged, this, &KxAudioSettingWidget::on_curRowChanged);
    // The Delete and Insert keys share the buttons' handlers. Those can therefore run while a
    // button is disabled or hidden, and must check for themselves whether the action is possible.
    connect(m_list, &KxEffectListWidget::delKeyPressed, this,
            &KxAudioSettingWidget::on_delAudioTrackBtn_clicked);
    connect(m_list, &KxEffectListWidget::insertKeyPressed, this,
            &KxAudioSettingWidget::on_addTrackBtn_clicked);
}

void KxAudioSettingWidget::setBtnTooltip()
{
    ui.addTrackBtn->setToolTip(tr("Add Audio Track"));
    ui.delAudioTrackBtn->setToolTip(tr("Delete Selected Audio Track"));
}

void KxAudioSettingWidget::retranslateUi()
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (const KxEffectItemData* item = track(row)) {
            m_list->rowWidget(row)->setDispalyText(audioTrackLabel(item->values()));
            m_list->item(row)->setToolTip(getTooltip(item));
        }
    }
    // The generated code can put the form's own texts back, so tool tips and property values that
    // are set in code have to follow it.
    ui.retranslateUi(this);
    setBtnTooltip();
    setPropertyPanel(track(currentSel()));
}

int KxAudioSettingWidget::trackCount() const
{
    return model() ? model()->childCount(m_type) : 0;
}

const KxEffectItemData* KxAudioSettingWidget::track(int row) const
{
    return model() && row >= 0 ? model()->getDataItem(m_type, row) : nullptr;
}

int KxAudioSettingWidget::firstCheckedRow() const
{
    // Without a model the answer is -1, the same as when no track is checked, and hasChecked reads
    // both as no.
    return model() ? model()->getItemIndexByKeyValue(m_type, ItemKey::CheckState, int(Qt::Checked)) : -1;
}

bool KxAudioSettingWidget::hasChecked() const
{
    return firstCheckedRow() >= 0;
}

int KxAudioSettingWidget::currentSel() const
{
    return m_list->currentRow();
}

bool KxAudioSettingWidget::currentIsChecked() const
{
    return currentSel() >= 0 && isChecked(currentSel());
}

bool KxAudioSettingWidget::currentIsFromAudioFile() const
{
    return isFile(track(currentSel()));
}

void KxAudioSettingWidget::on_uiRestore()
{
    // What is still under way was meant for the item that is leaving.
    m_delayedReset.stop();
    // This also drops results that are already queued, so no file chosen for the old item can end
    // up in the next one.
    deleteReader();

    setPropertyPanel(nullptr);
    showLoop(false);
}

void KxAudioSettingWidget::slotdataReady()
{
    readDataFromModel();
    followModel();
    if (!track(0))
        return;
    // Takes the checked track, or row 0 when none is checked: -1 becomes 0, while 2 stays 2. The
    // list is no longer loading here, so a change of row also reloads the preview.
    m_list->setCurrentRow(std::max(firstCheckedRow(), 0));
    focusList();

    // The player gets the item after the panels do, and starts it with the source's first stream.
    if (isFile(track(0)) || !isChecked(0))
        m_delayedReset.start(kResetDelay);
}

void KxAudioSettingWidget::readDataFromModel()
{
    // Until the function returns, row changes do not reload the preview and new rows do not take
    // the focus. The old value comes back on every way out.
    const QScopedValueRollback loading(m_loading, true);
    m_list->clear();
    for (int row = 0; row < trackCount(); ++row)
        InsertTrack(row);
    if (model())
        slotSetEnable(isChecked());
}

// The model must already hold the track at this index. The row is appended at the end of the list,
// so rows and model stay aligned only if tracks are inserted in ascending order and a new one is
// the model's last.
void KxAudioSettingWidget::InsertTrack(int index)
{
    const KxEffectItemData* item = track(index);
    if (!item)
        return KX_LOG(kLogSource);

    auto* widget =
        new KxListItemWidget(true, false, {}, audioTrackLabel(item->values()), images[isFile(item)], nullptr);
    // Set before the connection is made, so that filling in the stored state cannot reach
    // on_itemChecked as if the user had clicked.
    widget->setCheckState(item->isChecked());
    connect(widget, &KxListItemWidget::itemCheckChanged, this, &KxAudioSettingWidget::on_itemChecked);

    auto* row = new QListWidgetItem(m_list);
    row->setToolTip(getTooltip(item));
    // The list takes ownership of the widget, which is why it was made without a parent.
    m_list->setItemWidget(row, widget);

    // During a batch the panel shows the properties of each file as it arrives, even if another
    // row is current.
    if (m_adding)
        setPropertyPanel(item);
    // The focus would make row 0 current before the right one is chosen.
    if (!m_loading)
        focusList();
}

void KxAudioSettingWidget::focusList()
{
    // The panel is also built and filled behind others, where it must not take the user's keys.
    if (m_list->isVisible())
        m_list->setFocus(Qt::OtherFocusReason);
}

void KxAudioSettingWidget::slotDataChanged(const QString& datatype, const QString& key, const QVariant& val,
                                           int pos)
{
    if (datatype != m_type)
        return;

    if (key == Notice::ItemAdd) {
        InsertTrack(pos);
    } else if (key == Notice::ItemDelete) {
        m_list->removeRow(pos);
    } else if (key == AudioKey::PlayLoop) {
        if (pos == currentSel())
            updateUI();
    } else if (key == ItemKey::CheckState && pos == kTypeItem) {
        // kTypeItem stands for the audio settings as a whole. When they are switched off, the
        // batch ends after the file being read; tracks that were already added stay, and m_adding
        // holds until the reader reports its end. m_reader is set whenever m_adding is.
        if (m_adding && !val.toBool())
            m_reader->Stop();
    } else if (key == ItemKey::CheckState || key == Notice::Reset) {
        showCheckState(pos, val.toBool());
    }
}

void KxAudioSettingWidget::showCheckState(int row, bool checked)
{
    // A position without a row is passed over in silence; a row without its widget is logged.
    if (!m_list->item(row))
        return;
    KxListItemWidget* widget = m_list->rowWidget(row);
    if (!widget)
        return KX_LOG(kLogSource);
    widget->setCheckState(checked);
    if (checked)
        m_list->showRow(row);
    updateUI();
}

void KxAudioSettingWidget::slotSetEnable(bool enable)
{
    // Everything is switched alike first, and updateUI then narrows it to what suits the current
    // track. The other order would enable deleting and looping for a stream. On disabling,
    // updateUI is left out because it would enable those buttons again for a file.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_list, ui.loopradioButton, ui.onceradioButton, ui.addTrackBtn,
                                         ui.delAudioTrackBtn, ui.restoreBtn})
        control->setEnabled(enable);
    if (enable)
        updateUI();
}

void KxAudioSettingWidget::updateUI()
{
    const int row = currentSel();
    const bool fromFile = currentIsFromAudioFile();
    setPropertyPanel(track(row));

    ui.delAudioTrackBtn->setEnabled(fromFile);
    ui.loopradioButton->setEnabled(fromFile);
    ui.onceradioButton->setEnabled(fromFile);
    showLoop(fromFile && stored(AudioKey::PlayLoop, row).toBool());

    // By default only row 0 is checked, and only if it is a stream of the source.
    const bool checkedByDefault = row == 0 && !fromFile;
    // A file can only come from a model, so fromFile also guards the use of model() here.
    const bool loopChanged = fromFile && !model()->SingleDataIsDefault(m_type, AudioKey::PlayLoop, row);
    // A checked stream in row 0 leaves nothing to restore, while a checked row 1 does. Without a
    // current row both sides are false and the button is disabled.
    ui.restoreBtn->setEnabled(loopChanged || currentIsChecked() != checkedByDefault);

    if (KxHostMode::is(KxHostMode::FixedTracks)) {
        ui.addTrackBtn->hide();
        ui.delAudioTrackBtn->hide();
    }
}

void KxAudioSettingWidget::showLoop(bool loop)
{
    // Showing a stored value must not look like a choice made by the user, so both buttons stay
    // silent while they change.
    const KxSignalsBlocker blocker({ui.loopradioButton, ui.onceradioButton});
    (loop ? ui.loopradioButton : ui.onceradioButton)->setChecked(true);
}

void KxAudioSettingWidget::setPropertyPanel(const KxEffectItemData* item)
{
    // The labels are matched to AudioProkey by index and must keep its order. A null item gives an
    // empty map, for which each label shows "-".
    const std::array<QLabel*, AudioProkey.size()> labels = {
        ui.AcodecLabel, ui.ChannelsLabel, ui.samplerateLabel, ui.bitrateLabel, ui.durationLabel};
    const QVariantMap values = item ? item->values() : QVariantMap();
    for (size_t index = 0; index < labels.size(); ++index)
        labels[index]->setText(audioPropertyText(values, AudioProkey[index]));
}

QString KxAudioSettingWidget::getTooltip(const KxEffectItemData* item)
{
    if (item)
        return audioTrackToolTip(item->values());
    KX_LOG(kLogSource);
    return {};
}

void KxAudioSettingWidget::on_curRowChanged(int row)
{
    // Every row is written, so the model has just the current one selected, or none when row is
    // -1.
    for (int other = 0; other < m_list->count(); ++other)
        store(ItemKey::SelectState, other == row, other);
    updateUI();
    if (!m_loading)
        emit resetPlayerForAudioEffectInternal();
}

void KxAudioSettingWidget::on_itemChecked(const QString&, bool bChecked)
{
    // The row is looked up at each click, because deleting a track moves the rows below it and an
    // index kept from the insertion would be wrong.
    const int row = m_list->rowOf(sender());
    if (row < 0 || !model())
        return;
    // With single selection the others are cleared first, so there is no moment with two checked
    // tracks.
    if (bChecked && !model()->multiTrackSelection)
        uncheckAllBut(row);
    store(ItemKey::CheckState, bChecked, row);
    focusList();
}

void KxAudioSettingWidget::on_keyPressed(int key)
{
    const int row = currentSel();
    if (!KxEffectListWidget::isToggleKey(key) || !track(row))
        return;
    const bool check = !isChecked(row);
    if (check)
        uncheckAllBut(row);
    store(ItemKey::CheckState, check, row);
}

void KxAudioSettingWidget::uncheckAllBut(int row)
{
    for (int other = 0; other < trackCount(); ++other) {
        if (other != row)
            store(ItemKey::CheckState, false, other);
    }
}

void KxAudioSettingWidget::on_loopradioButton_clicked()
{
    storeLoop(true);
}

void KxAudioSettingWidget::on_onceradioButton_clicked()
{
    storeLoop(false);
}

void KxAudioSettingWidget::storeLoop(bool loop)
{
    if (!currentIsFromAudioFile())
        return KX_LOG(kLogSource);
    // A click on the button that is already chosen must not restart the preview.
    if (stored(AudioKey::PlayLoop, currentSel()).toBool() == loop)
        return;
    // Stored before the signal, since its handler has the model refresh the play data.
    store(AudioKey::PlayLoop, loop, currentSel());
    emit resetPlayerForAudioEffectInternal();
}

void KxAudioSettingWidget::on_delAudioTrackBtn_clicked()
{
    // Streams of the source cannot be deleted. The test also covers a missing model and an empty
    // selection.
    if (!currentIsFromAudioFile())
        return;
    // The list announces its new current row, even when none is left, and that reloads the preview.
    model()->delDataItem(m_type, currentSel());
    focusList();
}

void KxAudioSettingWidget::on_restoreBtn_clicked()
{
    if (KxHostMode::is(KxHostMode::Movies)
        && !confirm(tr("Are you sure you want to restore the audio settings to defaults?"),
                    QDialogButtonBox::Ok, QDialogButtonBox::Cancel))
        return;
    restoreTracks();
    KxEffectSettingBase::on_restoreBtn_clicked();
    emit resetPlayerForAudioEffectInternal();
}

// Puts the check marks back to their default without removing added files. With a stream in row 0
// and files in rows 1 and 2, the rows end as checked, unchecked, unchecked; with a file in row 0,
// none is checked. Looping is reset here for the current file only.
void KxAudioSettingWidget::restoreTracks()
{
    if (track(currentSel())) {
        QVariantMap values{{ItemKey::CheckState, false}};
        if (currentIsFromAudioFile())
            values.insert(AudioKey::PlayLoop, false);
        model()->replaceData(m_type, currentSel(), values);
    }
    for (int row = 0; row < trackCount(); ++row)
        store(ItemKey::CheckState, row == 0 && !isFile(track(row)), row);
}

void KxAudioSettingWidget::slotDelayResetPlayer()
{
    emit resetPlayerForAudioEffectInternal();
}

void KxAudioSettingWidget::on_slotResetPlayerForAudioEffectInternal()
{
    // The model is refreshed first, so whoever hears the signal finds the play data of the current
    // row.
    if (model())
        model()->refreshCurPlayData(currentSel());
    emit resetPlayerForAudioEffect();
}

void KxAudioSettingWidget::on_addTrackBtn_clicked()
{
    // One batch at a time: a second one would replace m_reader and the counters while results of
    // the first still arrive.
    if (m_adding || !model())
        return;
    // The last batch's reader is still there, because its final handler runs in a call delivered
    // to that very object and so does not delete it.
    deleteReader();

    const QString folder = KxApplication::pref()->value(PrefKey::SoundFolder, getMyMusic()).toString();
    QStringList files = chooseFiles(this, tr("Select Audio File"), folder, kFileFilter);
    // Files that are already in the list are dropped without a message. The path is compared with
    // native separators because audioFileTrack stores it that way.
    files.removeIf([this](const QString& file) {
        return model()->haveSameItem(m_type, AudioKey::Url, QDir::toNativeSeparators(file));
    });
    if (files.isEmpty())
        return;
    startBatch(files);
    KxApplication::pref()->setValue(PrefKey::SoundFolder, QFileInfo(files.first()).absolutePath(), false);
}

void KxAudioSettingWidget::startBatch(const QStringList& files)
{
    m_adding = true;
    m_errCount = 0;
    // The reader empties its own copy of the list as it works, and the closing message still needs
    // the path.
    m_batch = files;
    setCursor(Qt::WaitCursor);

    // The results are queued for the reader object, not for the panel, so that deleting the reader also
    // drops those that are already on their way.
    m_reader = new KxAVInfoReader(files, this);
    // The reader object belongs to the panel's thread while run emits from another, so these calls
    // are queued and the model is touched only in the panel's thread.
    connect(m_reader, &KxAVInfoReader::audioinfoReady, m_reader,
            [this](const QString& file, const QString& xmlInfo) { on_audioTrackInfoReady(file, xmlInfo); });
    connect(m_reader, &KxAVInfoReader::audioinfoReadFinished, m_reader,
            [this](int nCount, int errCount) { on_addAudioTrackFinished(nCount, errCount); });
    m_reader->start();
}

void KxAudioSettingWidget::on_audioTrackInfoReady(const QString& file, const QString& xmlInfo)
{
    const QMap<QString, QString> attributes = getAudioProp(xmlInfo);
    if (attributes.isEmpty()) {
        ++m_errCount;
    } else if (model()) {
        // Checked anew for each result: when nothing is checked and only one track may be, the
        // first file to arrive is checked and the later ones are not.
        const bool checked = model()->multiTrackSelection || !hasChecked();
        model()->addDataItem(m_type, audioFileTrack(file, attributes, checked));
    }
}

void KxAudioSettingWidget::on_addAudioTrackFinished(int nCount, int errCount)
{
    m_list->showRow(trackCount() - 1);
    focusList();
    // The settings may have been switched off while the batch ran, and then the button stays
    // disabled.
    if (m_list->isEnabled())
        ui.addTrackBtn->setEnabled(true);
    m_reader->disconnect();
    // The wait cursor and the flag are cleared before the message box opens, as that waits for the
    // user.
    endBatch();

    // errCount holds the files that the reader got no description for, m_errCount those described
    // without an audio stream. Either one calls for the message.
    if (errCount == 0 && m_errCount == 0)
        return;
    // The tool refuses what is no regular file as it opens it; only then is it asked why.
    const QString problem = nCount == 1 ? localFileProblem(m_batch.value(0)) : QString();
    // nCount is the size of the batch, not the number of failures: one bad file out of five gets
    // the general text, and only a file chosen alone gets its own reason.
    KxMessageBox::info(nCount != 1 ? tr("Some files are not valid audio files and failed to load.")
                       : problem.isEmpty()
                           ? tr("The selected file is not a valid audio file, please choose another one.")
                           : problem,
                       {}, this, true);
}

void KxAudioSettingWidget::endBatch()
{
    // The cursor is reset only if a batch was open, so the function can be called at any time and
    // more than once.
    if (std::exchange(m_adding, false))
        setCursor(Qt::ArrowCursor);
}

void KxAudioSettingWidget::deleteReader()
{
    // Deleting the reader waits for its thread. m_reader is already null by then, so nothing can
    // reach the object while it goes.
    delete std::exchange(m_reader, nullptr);
    endBatch();
}
