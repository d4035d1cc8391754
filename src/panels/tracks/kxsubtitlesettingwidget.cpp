/*
 * Keeps a list of subtitle tracks in step with the model and shows the current track's look in a
 * style editor. Edits come from the editor through storeInCurrentTrack into the model, and
 * slotDataChanged carries the model's notices back to the rows and the editor. Nearly every change
 * ends in updateUI, which loads the current track into the editor and decides which controls and
 * menu actions are available. A subtitle file is opened once as a test before it becomes a track,
 * and it gets its first size and position from the video.
 */
#include "panels/tracks/kxsubtitlesettingwidget.h"

#include "effectdata/subtitleplacement.h"
#include "foundation/kxmessagebox.h"
#include "framework/base/hostmode.h"
#include "framework/base/kxlog.h"
#include "framework/base/preferences.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/panelcontrols.h"
#include "media/localfile.h"
#include "subtitle/isubtitle.h"
#include "task/converttaskproductinfo.h"
#include "task/discstream.h"

#include <QDir>
#include <QScopeGuard>

using namespace SubtitleKey;

namespace {

constexpr char kLogSource[] = "kxsubtitlesetting";
constexpr int kRowHeight = 22;
constexpr char kFileFilter[] =
    "Supported Files (*.srt;*.ssa;*.ass);;SRT Files (*.srt);;SSA Files (*.ssa);;ASS Files(*.ass)";

// A null track counts as no file, so a true result also proves that there is a model and a row.
bool isFile(const KxEffectItemData* track)
{
    return track && track->data(FromFile).toBool();
}

} // namespace

KxSubtitleSettingWidget::KxSubtitleSettingWidget(const char* type, QWidget* parent, const char* objectName)
    : KxDefaultsMenuPanel(type, parent, objectName)
{
    m_ui.setupUi(this);
    m_ui.addSubFileBtn->hide();
    m_ui.delSubtitleBtn->hide();
    createList();

    // The editor works on the widgets of m_ui, so setupUi has to come first, and on_uiRestore
    // below needs the editor.
    m_style = std::make_unique<SubtitleStyleEditor>(m_ui, getItem(), this);
    connect(m_style.get(), &SubtitleStyleEditor::edited, this, &KxSubtitleSettingWidget::storeInCurrentTrack);
    connect(m_style.get(), &SubtitleStyleEditor::refused, this,
            &KxSubtitleSettingWidget::reportRefusedNumber);

    createAction(m_ui.restoreBtn);
    setActionText();
    setBtnTooltips();
    KxSubtitleSettingWidget::on_uiRestore();
    usePlainPopups(this);
}

void KxSubtitleSettingWidget::createList()
{
    m_list = KxEffectListWidget::createIn(m_ui.subListFrame, kRowHeight);
    connect(m_list, &KxEffectListWidget::keyPressed, this, &KxSubtitleSettingWidget::on_keyPressed);
    connect(m_list, &KxEffectListWidget::currentRowChanged, this, &KxSubtitleSettingWidget::on_curRowChanged);
    // The Delete key reaches the handler even while the delete button is hidden or disabled, so
    // the handler checks the track itself.
    connect(m_list, &KxEffectListWidget::delKeyPressed, this,
            &KxSubtitleSettingWidget::on_delSubtitleBtn_clicked);
}

const KxEffectItemData* KxSubtitleSettingWidget::track(int row) const
{
    // Null without a model, for a negative row and past the last track. readDataFromModel relies
    // on the last to end its loop.
    return model() && row >= 0 ? model()->getDataItem(m_type, row) : nullptr;
}

const KxEffectItemData* KxSubtitleSettingWidget::currentTrack() const
{
    return track(m_list->currentRow());
}

int KxSubtitleSettingWidget::getCheckedPos() const
{
    return model() ? model()->getItemIndexByKeyValue(m_type, ItemKey::CheckState, int(Qt::Checked)) : -1;
}

void KxSubtitleSettingWidget::on_uiRestore()
{
    m_style->showDefaults(m_type);
}

void KxSubtitleSettingWidget::slotdataReady()
{
    // The limits depend on the size of the video and are set before the rows are read, because
    // reading ends with a track's values in the editor.
    if (model())
        m_style->changePosLimit(getVideoSize());
    readDataFromModel();
    followModel();
}

void KxSubtitleSettingWidget::readDataFromModel()
{
    {
        // The current row would pass over rows that the new model does not have.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int row = 0; track(row); ++row)
            InsertASubtitle(track(row));
    }
    // Without a model there are no rows, and updateUI switches off what needs a track.
    if (!model())
        return updateUI();

    m_style->showSubtitleColorSetting(track(0) && !isFile(track(0)));
    // Only a checked track is made current while the rows are inserted. With none checked there is
    // no current row, and the selection stored for row 0 is cleared to match.
    if (track(0) && !currentTrack())
        store(ItemKey::SelectState, false, 0);
    // This ends in updateUI, which makes up for the row changes that were blocked above.
    slotSetEnable(isChecked());
}

// Appends the row at the end of the list, so the track must be the model's last or the rows must
// be inserted in ascending order. Otherwise list rows and model rows no longer match, and edits
// reach the wrong track.
void KxSubtitleSettingWidget::InsertASubtitle(const KxEffectItemData* item, bool)
{
    if (!item)
        return;
    const QString text = (isFile(item) ? "* " : "") + item->data(DisplayName).toString();
    auto* widget = new KxListItemWidget(true, false, {}, text, images[isFile(item)], nullptr);
    // Set before the connection is made, so that the stored state cannot arrive in on_itemChecked
    // as a click.
    widget->setCheckState(item->isChecked());
    connect(widget, &KxListItemWidget::itemCheckChanged, this, &KxSubtitleSettingWidget::on_itemChecked);

    auto* row = new QListWidgetItem(m_list);
    row->setData(Qt::UserRole, isFile(item));
    row->setToolTip(getToolTip(item));
    m_list->setItemWidget(row, widget);
    // Done last, when the row has its widget. Outside of a rebuild this also loads the track into
    // the editor through on_curRowChanged.
    if (item->isChecked())
        m_list->setCurrentRow(item->childNumber());
}

QString KxSubtitleSettingWidget::getToolTip(const KxEffectItemData* item)
{
    if (!item)
        return {};
    // The tip is rich text, so a name such as a<b.srt would otherwise be read as markup.
    const auto escaped = [item](const char* key) { return item->data(key).toString().toHtmlEscaped(); };
    const QString kind = isFile(item) ? tr("Subtitle File") : tr("Embedded Subtitle");
    // All four arguments are filled in at once, so a %1 in a file name is not replaced by a later
    // one.
    QString tip =
        QString("%1:  <b>%2</b><br>%3:  <b>%4</b>").arg(tr("Type"), kind, tr("Name"), escaped(DisplayName));
    if (isFile(item))
        tip += QString("<br><nobr>URL:  <b>%1</b>").arg(escaped(Url));
    return tip;
}

void KxSubtitleSettingWidget::slotDataChanged(const QString& datatype, const QString& key,
                                              const QVariant& val, int pos)
{
    if (datatype != m_type)
        return;

    if (key == ItemKey::CheckState) {
        // The state is read from the model again rather than taken from val. This branch returns
        // before updateUI, so a caller that needs the controls refreshed does it itself, as
        // on_keyPressed does.
        showCheckState(pos);
        if (m_list->item(pos) && val.toBool())
            m_list->showRow(pos);
        return;
    }

    if (key == Notice::Reset) {
        switchItemParam(pos);
        showCheckState(pos);
    } else if (key == Notice::ItemAdd) {
        InsertASubtitle(track(pos));
        m_list->showRow(pos);
    } else if (key == Notice::ItemDelete) {
        m_list->removeRow(pos);
    } else {
        // Every other key is handed to the editor as a value to show. If it belongs to another
        // row, updateUI below puts the current track's values back.
        m_style->showValue(key, val);
    }
    // A notice about the settings as a whole changes no single track, so the controls are left as
    // they are.
    if (pos != kTypeItem)
        updateUI();
}

void KxSubtitleSettingWidget::showCheckState(int row)
{
    // A position without a row has no widget and is passed over.
    if (KxListItemWidget* widget = m_list->rowWidget(row))
        widget->setCheckState(isChecked(row));
}

void KxSubtitleSettingWidget::on_curRowChanged(int /*curRow*/)
{
    // Left as they are, the number boxes would commit the last track's values to this one.
    updateUI();
}

void KxSubtitleSettingWidget::on_itemChecked(const QString& /*itemType*/, bool bChecked)
{
    // A click moves the check mark and the stored selection together, unlike the keyboard, which
    // changes only the check mark.
    const auto choose = [this](int row, bool chosen) {
        store(ItemKey::CheckState, chosen, row);
        store(ItemKey::SelectState, chosen, row);
    };
    // Looked up at each click, since deleting a track moves the rows below it.
    const int clicked = m_list->rowOf(sender());
    if (clicked == -1)
        return;
    // The other rows are cleared before the clicked one is set, so two tracks are never checked at
    // once. Checking row 2 of three clears 0 and 1 and then sets 2; unchecking a row skips the
    // loop.
    for (int row = 0; bChecked && row < m_list->count(); ++row) {
        if (row != clicked)
            choose(row, false);
    }
    choose(clicked, bChecked);
    if (bChecked)
        m_list->setCurrentRow(clicked);
    m_list->setFocus(Qt::OtherFocusReason);
}

void KxSubtitleSettingWidget::on_keyPressed(int key)
{
    if (!KxEffectListWidget::isToggleKey(key) || !currentTrack())
        return;
    const int current = m_list->currentRow();
    const bool checked = !isChecked(current);
    // As with a click, the others are cleared first, and only when the current track is being
    // checked.
    for (int row = 0; checked && row < m_list->count(); ++row) {
        if (row != current)
            store(ItemKey::CheckState, false, row);
    }
    store(ItemKey::CheckState, checked, current);
    // Needed here because the notice of a changed check mark does not refresh the controls.
    updateUI();
}

void KxSubtitleSettingWidget::on_delSubtitleBtn_clicked()
{
    // Streams of the source cannot be deleted. Passing this test also means that there is a model
    // to delete from.
    if (!isFile(currentTrack()))
        return;
    model()->delDataItem(m_type, m_list->currentRow());
    m_list->setFocus(Qt::OtherFocusReason);
}

void KxSubtitleSettingWidget::on_addSubFileBtn_clicked()
{
    if (!model())
        return;
    KxPref* pref = KxApplication::pref();
    const QString folder = pref->value(PrefKey::SubtitleFolder, getMyDocment()).toString();
    const QStringList paths = chooseFiles(this, tr("Select Subtitle File"), folder, kFileFilter);
    if (paths.isEmpty())
        return;

    m_list->setFocus(Qt::OtherFocusReason);
    QString refusal;
    // Each file is tried on its own, so a refused one does not hold up the rest. Only the last
    // refusal is kept, which is enough: its text is shown only when a single file was chosen.
    for (const QString& path : paths) {
        if (const QString problem = addFile(QDir::toNativeSeparators(path)); !problem.isEmpty())
            refusal = problem;
        pref->setValue(PrefKey::SubtitleFolder, QFileInfo(path).absolutePath(), false);
    }
    if (refusal.isEmpty())
        return;
    KxMessageBox::info(paths.size() == 1 ? refusal
                                         : tr("Some files are not valid subtitle files and failed to load."),
                       {}, this, true);
}

// Returns an empty string on success and otherwise the reason to show. A path that is already
// listed counts as success.
QString KxSubtitleSettingWidget::addFile(const QString& path)
{
    if (const int known = model()->getItemIndexByKeyValue(m_type, Url, path); known != -1) {
        // Choosing a known file again checks it only if no other track is checked, so the user's
        // present choice stands.
        if (!hasChecked())
            store(ItemKey::CheckState, true, known);
        m_list->showRow(known);
        return {};
    }

    QVariantMap values = getSubtitleProp(path);
    // The reading refuses what is no regular file as it opens it; only then is it asked why.
    if (values.isEmpty()) {
        const QString problem = localFileProblem(path);
        return !problem.isEmpty()
                   ? problem
                   : tr("The selected file is not a valid subtitle file, please choose another one.");
    }
    // The track is added unchecked and gets its mark only afterwards if no other has one. Of
    // several files added to a list without a checked track, the first valid one is therefore
    // checked.
    values.insert(ItemKey::CheckState, false);
    values.insert(SaveAsStream, true);
    // Of the endings that the dialog offers only srt ends in t: a.SRT is stored as srt, while
    // b.ssa and c.ass are both stored as ass.
    values.insert(CodecName, path.endsWith('t', Qt::CaseInsensitive) ? "srt" : "ass");
    model()->addDataItem(m_type, values);
    if (!hasChecked()) {
        // A new track is the model's last child.
        const int added = model()->childCount(m_type) - 1;
        store(ItemKey::CheckState, true, added);
        store(ItemKey::SelectState, true, added);
    }
    return {};
}

// Opens the file to find out whether it can be read, and returns the values of a new track. An
// empty map means that it cannot.
QVariantMap KxSubtitleSettingWidget::getSubtitleProp(const QString& path) const
{
    ISubTitle* reader = createSubtitle();
    if (!reader)
        return {};
    // Releases the reader on every way out, the failed opening included.
    const auto cleanUp = qScopeGuard([&] { destroySubtitle(&reader); });

    const QByteArray chosen = path.toUtf8();
    // A null result means that the chosen file can be opened itself; otherwise the result is the
    // path of a temporary file to open in its place.
    const QByteArray temporary = reader->prepareFile(chosen.constData());
    if (!reader->open((temporary.isNull() ? chosen : temporary).constData()))
        return {};
    reader->close();

    QVariantMap values = subtitlePlacement(getVideoSize());
    // The track refers to the file that was really opened, and TempFile records whether that is
    // the temporary one. The name shown to the user still comes from the path passed in.
    values.insert(Url, temporary.isNull() ? QDir::toNativeSeparators(path) : QString::fromUtf8(temporary));
    values.insert(TempFile, !temporary.isNull());
    values.insert(DisplayName, QFileInfo(path).fileName());
    values.insert(FromFile, true);
    return values;
}

void KxSubtitleSettingWidget::storeInCurrentTrack(const QString& key, const QVariant& value)
{
    // The editor can report an edit while no track is current. The value is then dropped, and only
    // a colour is worth a log entry.
    if (currentTrack())
        store(key, value, m_list->currentRow());
    else if (key == FontColor || key == FrameColor)
        KX_LOG(kLogSource);
}

void KxSubtitleSettingWidget::reportRefusedNumber(const QString& key, int minimum, int maximum)
{
    // Without a track the number belongs to nothing, so the user is not bothered with a message.
    if (!currentTrack())
        return;
    const bool isSize = key == FontSize;
    const QString text =
        isSize ? tr("The number must be between %1 and %2.") : tr("The number must be from %1 to %2.");
    KxMessageBox::info(text.arg(QString::number(minimum), QString::number(maximum)), {},
                       isSize && KxHostMode::is(KxHostMode::Movies) ? nullptr : this, true);
}

void KxSubtitleSettingWidget::switchItemParam(int row)
{
    if (const KxEffectItemData* item = track(row))
        m_style->showTrack(*item);
}

void KxSubtitleSettingWidget::slotSetEnable(bool bEnable)
{
    // Recorded first, because updateUI reads it when it enables the editor.
    m_enabled = bEnable;
    m_list->setEnabled(bEnable);
    // Switches all tool buttons alike; updateUI then takes back those that do not suit the current
    // track.
    setChildrenEnabled<QToolButton>(this, bEnable);
    updateUI();
    m_ui.restoreBtn->setEnabled(bEnable);
}

void KxSubtitleSettingWidget::updateUI()
{
    if (ConvertTaskProductInfo::instance()->isQuovel())
        updateQvlUI();
    else
        updateTklUI();
}

void KxSubtitleSettingWidget::updateTklUI()
{
    // All else that sets this line apart follows from the track, and so is the style editor's business.
    if (!currentTrack())
        m_style->showStyleFrames(false);
    updateQvlUI();
}

void KxSubtitleSettingWidget::updateQvlUI()
{
    const int row = m_list->currentRow();
    const KxEffectItemData* current = track(row);
    m_ui.delSubtitleBtn->setEnabled(isFile(current));
    if (!model())
        m_ui.restoreBtn->setEnabled(false);

    // The values are loaded before the controls are enabled. Without a current track the editor
    // keeps its old values but is disabled in the next step.
    switchItemParam(row);
    m_style->enableSettings(m_enabled && current);
    // Narrows the general setting above to what this track allows, so it has to come second.
    if (current)
        m_style->enableStyleOf(*current, m_enabled);

    const bool hasSavedDefaults = model() && KxEffectModel::hasCustomDefault(m_type);
    // The first action needs a current track that differs from its defaults. The second needs
    // saved defaults and either a current track or an empty list, so it is off when there are
    // tracks but none is current.
    enableDefaultsActions(current && !currentIsDefault(row),
                          hasSavedDefaults && (current || m_list->count() == 0));
    enableApplyActions(current);
}

// Tells whether there is anything to restore. No current row counts as default, while a row that
// the model does not have does not.
bool KxSubtitleSettingWidget::currentIsDefault(int row) const
{
    const KxEffectItemData* item = track(row);
    if (!item)
        return row == -1;
    const auto areDefault = [&](std::initializer_list<const char*> keys) {
        return std::ranges::all_of(
            keys, [&](const char* key) { return model()->SingleDataIsDefault(m_type, key, row); });
    };

    // A disc's stream brings its own size and position, so only the host knows whether they were changed.
    if (isDiscStream(*item)) {
        return !item->data(PositionEditedByUser).toBool() && !item->data(FontSizeEditedByUser).toBool()
               && areDefault({Transparency, UseDefaultFontStyle, FontColor, FrameColor});
    }
    // The default size and position are fractions of the video's height, so they are worked out
    // for this video. A factor of 0.045 and a height of 1080 give 48.6, which is cut to 48, and a
    // stored 48 counts as unchanged.
    const auto suitsHeight = [&](const char* key, const char* factorKey) {
        const double factor = KxEffectModel::defaultValue(factorKey, m_type).toDouble();
        return item->data(key).toInt() == int(factor * getVideoSize().height());
    };
    // The two values that depend on the height are compared through their factors, the others
    // directly with the model's defaults.
    return suitsHeight(VPosition, VPosFactor) && suitsHeight(FontSize, FontSizeFactor)
           && areDefault({UseCustomStyle, SaveAsStream, Transparency, FontStyle, FontName, FontColor,
                          LineMargin, FrameColor, FrameSize});
}

void KxSubtitleSettingWidget::on_restoreBtn_clicked()
{
    KxDefaultsMenuPanel::on_restoreBtn_clicked();
    if (const KxEffectItemData* current = currentTrack())
        model()->replaceData(m_type, m_list->currentRow(), getSubtitleProp(current->data(Url).toString()));
}

std::optional<int> KxSubtitleSettingWidget::indexToSave() const
{
    // Without a current track there is nothing whose settings could be saved, which the empty
    // optional tells the caller.
    return currentTrack() ? std::optional(m_list->currentRow()) : std::nullopt;
}

void KxSubtitleSettingWidget::applyToOthers(KxEffectModel::Scope scope)
{
    if (currentTrack())
        model()->applySomePropertytoOther(m_type, m_list->currentRow(), scope);
}

KxDefaultsMenuPanel::MenuTexts KxSubtitleSettingWidget::menuTexts() const
{
    // Translated at each call, so texts fetched after a change of language are in the new one. The
    // fields must stay in the order in which MenuTexts declares them.
    return {
        .restore = tr("Restore Defaults"),
        .save = tr("Save As Default Settings"),
        .factory = tr("Restore Factory Defaults"),
        .applyToMovie = tr("Apply to Current Movie"),
        .applyToAllMovies = tr("Apply to All Movies"),
        .applyToAllItems = tr("Apply to All Items"),
        .restoreQuestion = tr("Are you sure you want to restore the subtitle settings to defaults?"),
        .saveQuestion = tr("Are you sure you want to save the subtitle settings as defaults?"),
        .factoryQuestion = tr("Are you sure you want to restore the subtitle settings to factory defaults?"),
        .movieQuestion =
            tr("Are you sure you want to apply these subtitle settings to all videos of the current movie?"),
        .allMoviesQuestion = tr("Are you sure you want to apply these subtitle settings to all movies?"),
        .allItemsQuestion = tr("Are you sure you want to apply these subtitle settings to all items?"),
        .cannotBeUndone = tr("(Note: the action cannot be undone!)"),
    };
}

void KxSubtitleSettingWidget::setBtnTooltips()
{
    m_ui.addSubFileBtn->setToolTip(tr("Add Subtitles"));
    m_ui.delSubtitleBtn->setToolTip(tr("Delete Selected Subtitles"));
}

void KxSubtitleSettingWidget::retranslateUi()
{
    setActionText();
    setBtnTooltips();
    // The tips contain translated words as well as the track's own values, so they are built anew
    // from the model.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setToolTip(getToolTip(track(row)));
    m_ui.retranslateUi(this);
    // Follows the form's own translation, which can reset texts of widgets that the editor shares.
    m_style->retranslateUi();
}
