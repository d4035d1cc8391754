/*
 * Turns the user's actions on the panel into writes to the model, and works out the defaults of
 * new and existing watermarks. Changes to a control go through storeCurrent to the current row,
 * while the two add buttons put a new item in at row 0. Font size and picture size have defaults
 * that depend on the video, so they are calculated here and handled apart from the values that the
 * model compares by itself. Width and height drive each other while the ratio is kept, and
 * positions can be pulled back into the range that fits the size.
 */
#include "panels/picture/kxwatermarksettingwidget.h"
#include "ui_effectwatermarksetting.h"

#include "foundation/kxmessagebox.h"
#include "framework/base/hostmode.h"
#include "framework/base/preferences.h"
#include "framework/base/watermarkgeometry.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/panelcontrols.h"
#include "panels/picture/watermarkfile.h"

#include <QDir>
#include <QLineEdit>

namespace {

// The last entry lets any file through, so WatermarkFile::examine decides what can be added, not
// the extension.
constexpr char kPictureFilter[] = "Supported Files (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tiff);;"
                                  "BMP Files (*.bmp);;JPEG Files (*.jpg;*.jpeg);;PNG Files (*.png);;"
                                  "GIF Files (*.gif);;TIFF Files (*.tiff);;All Files (*.*)";

// What must be as in the table, or as the user saved it, for a watermark to have its defaults.
constexpr const char* keyTextArray[] = {WatermarkKey::Transparency, WatermarkKey::HPosition,
                                        WatermarkKey::VPosition,    WatermarkKey::FontName,
                                        WatermarkKey::FontColor,    WatermarkKey::FontStyle};
// Width and height are left out, as the font size is above: their defaults vary with the video,
// and currentWMIsDefault compares them with defaultSizeOf.
constexpr const char* keyImageArray[] = {WatermarkKey::Transparency, WatermarkKey::HPosition,
                                         WatermarkKey::VPosition, WatermarkKey::KeepRatio};

bool isBeingTypedIn(const QSpinBox& box)
{
    // QLineEdit sets its modified flag when the user edits and clears it on setText, so a focused
    // box whose number was set by code does not count as being typed in.
    return box.hasFocus() && box.findChild<QLineEdit*>()->isModified();
}

/// Sets the box of a picture's other side, which in turn may adjust the first one by a rounding. A number
/// that is being typed is not adjusted: the 40 on the way to 405 must not become 41.
void setInProportion(QSpinBox* otherSide, int length, int originalLength, int otherOriginalLength)
{
    // With an original of 800 by 600, a width of 401 gives 300.75, so the height becomes 301. That
    // leads back to 401.33, thus 401, where it settles. An original side of 0 would mean a
    // division by zero or a side of 0.
    if (originalLength > 0 && otherOriginalLength > 0 && !isBeingTypedIn(*otherSide))
        otherSide->setValue(qRound(double(length) * otherOriginalLength / originalLength));
}

} // namespace

int KxWatermarkSettingWidget::getEmptyTextWatermark() const
{
    // Ends at the first row for which watermark() is null, and finds the topmost empty text if
    // there are several.
    for (int row = 0; watermark(row); ++row) {
        if (IsTextWatermark(row) && stored(WatermarkKey::Text, row).toString().isEmpty())
            return row;
    }
    return -1;
}

int KxWatermarkSettingWidget::getTextWMDefaultSize() const
{
    const int saved = KxEffectModel::customDefaultVal(WatermarkKey::FontSize, m_type).toInt();
    // A missing saved size converts to 0, so 0 means that the user saved none and the video
    // decides.
    return saved != 0 ? saved : Watermark::textSizeFor(getVideoSize());
}

QSize KxWatermarkSettingWidget::calcImageWMInitialSize(int w, int h) const
{
    return Watermark::fittedSize({w, h}, getVideoSize());
}

QVariantMap KxWatermarkSettingWidget::getDefaultTextWatermarkProp() const
{
    return {{WatermarkKey::IsText, true},
            {WatermarkKey::Text, QString("")},
            {ItemKey::CheckState, true},
            {WatermarkKey::FontSize, getTextWMDefaultSize()}};
}

QVariantMap KxWatermarkSettingWidget::getDefaultImageWatermarkProp(const QString& url, int w, int h) const
{
    // The picture's own size is stored beside the fitted one, because the ratio and the default
    // size are later derived from it.
    const QSize fitted = calcImageWMInitialSize(w, h);
    return {{WatermarkKey::IsText, false},
            {WatermarkKey::ImageUrl, url},
            {ItemKey::CheckState, true},
            {WatermarkKey::OriginalWidth, w},
            {WatermarkKey::OriginalHeight, h},
            {WatermarkKey::Width, fitted.width()},
            {WatermarkKey::Height, fitted.height()}};
}

void KxWatermarkSettingWidget::on_addTextWmBtn_clicked()
{
    // The list takes the focus before the editor opens; doing so afterwards would take it away
    // from the editor.
    m_wmList->setFocus(Qt::OtherFocusReason);
    if (!model())
        return;

    // An empty text is used again, so repeated clicks do not pile up empty rows. It may have been
    // unchecked, hence the write of its check state.
    if (const int emptyRow = getEmptyTextWatermark(); emptyRow != -1) {
        m_wmList->showRow(emptyRow);
        store(ItemKey::CheckState, true, emptyRow);
    } else {
        model()->insertDataItem(m_type, getDefaultTextWatermarkProp(), 0);
    }
    updateUIState();
    // Edits whatever row is current by now, so the row found or inserted above must have become
    // current before this call.
    on_edititem(m_wmList->currentItem());
}

void KxWatermarkSettingWidget::on_addImageWmBtn_clicked()
{
    const QString folder = KxApplication::pref()->value(PrefKey::PictureFolder, getMyPicture()).toString();
    const QStringList paths =
        chooseFiles(this, tr("Select Image File for Watermark"), folder, kPictureFilter);
    // The list is empty when the user cancels. The model is tested here because addPicture uses it
    // without a test.
    if (paths.isEmpty() || !model())
        return;

    QString refusal;
    // A refused file does not stop the others. Each picture goes in at row 0, so of A, B and C
    // chosen together, C ends up topmost.
    for (const QString& path : paths) {
        if (const QString problem = addPicture(QDir::toNativeSeparators(path)); !problem.isEmpty())
            refusal = problem;
    }
    // The exact reason is shown only for a single file; for several, one general message stands
    // for all refusals.
    if (!refusal.isEmpty()) {
        KxMessageBox::info(
            paths.size() == 1 ? refusal : tr("Some files are not valid picture files and failed to load."),
            {}, this, true);
    }
    m_wmList->setFocus(Qt::OtherFocusReason);
}

QString KxWatermarkSettingWidget::addPicture(const QString& path)
{
    const WatermarkFile file = WatermarkFile::examine(path);
    switch (file.refusal) {
    case WatermarkFile::Refusal::None:
        break;
    case WatermarkFile::Refusal::NoRegularFile:
        return fileKindProblem(file.kind);
    case WatermarkFile::Refusal::TooLarge:
        return tr("The selected picture is too large, please choose a smaller one.");
    case WatermarkFile::Refusal::RefersToOtherFiles:
        return tr("The selected picture refers to other files, please choose one that holds all it shows.");
    case WatermarkFile::Refusal::NoPicture:
        return tr("The selected file is not a valid picture file, please choose another one.");
    }

    QVariantMap values = getDefaultImageWatermarkProp(path, file.size.width(), file.size.height());
    // The format is set only when the file had to be read with a reader chosen by name; otherwise
    // the key stays absent.
    if (!file.format.isEmpty())
        values.insert(WatermarkKey::ImageFormat, file.format);
    model()->insertDataItem(m_type, values, 0);
    // Reached only after a picture was added, so a refused file does not change the folder where
    // the next dialog starts.
    KxApplication::pref()->setValue(PrefKey::PictureFolder, QFileInfo(path).absolutePath(), false);
    return {};
}

void KxWatermarkSettingWidget::storeCurrent(const QString& key, const QVariant& value)
{
    if (watermark(currentRow()))
        store(key, value, currentRow());
}

void KxWatermarkSettingWidget::on_fontsyleChanged(int index)
{
    // Stores the value that the entry carries, not its place in the combo box.
    storeCurrent(WatermarkKey::FontStyle, m_ui->styleComboBox->itemData(index));
}

void KxWatermarkSettingWidget::on_userAddColor(const QColor& clr)
{
    saveUserColor(PrefKey::WatermarkColors, clr);
}

void KxWatermarkSettingWidget::on_textwatermarkChanging(const QString& text)
{
    // Not always the current row: the arrow keys move that while the editor stays open.
    if (const int row = m_wmList->rowOf(sender()); row != -1)
        store(WatermarkKey::Text, text, row);
}

void KxWatermarkSettingWidget::refuseFontSize(int minimum, int maximum)
{
    // Without a current row there is no font size to complain about, so no message appears.
    if (watermark(currentRow())) {
        KxMessageBox::info(tr("The number must be between %1 and %2.").arg(minimum).arg(maximum), {},
                           KxHostMode::is(KxHostMode::Movies) ? nullptr : this, true);
    }
}

void KxWatermarkSettingWidget::on_imageWm_widthChanged(int val)
{
    storeCurrent(WatermarkKey::Width, val);
    // Only the width is stored here. The height gets into the model through the handler of its own
    // box, once setInProportion has changed that box.
    if (const KxEffectItemData* item = watermark(currentRow()); item && m_ui->KeepARcheckBox->isChecked()) {
        const QSize original = Watermark::originalSizeOf(*item);
        setInProportion(m_ui->heightSpinBox, val, original.width(), original.height());
    }
}

void KxWatermarkSettingWidget::on_imageWm_heightChanged(int val)
{
    storeCurrent(WatermarkKey::Height, val);
    if (const KxEffectItemData* item = watermark(currentRow()); item && m_ui->KeepARcheckBox->isChecked()) {
        const QSize original = Watermark::originalSizeOf(*item);
        // The original sides are swapped compared with the width's handler: for an original of 800
        // by 600, a height of 300 gives 300 * 800 / 600 = 400.
        setInProportion(m_ui->widthspinBox, val, original.height(), original.width());
    }
}

void KxWatermarkSettingWidget::on_keepImageRatio(int state)
{
    // The notice of this write gives the boxes their new ranges.
    storeCurrent(WatermarkKey::KeepRatio, state == Qt::Checked);

    // Switching the ratio off leaves the size as it is, and without an original size there is no
    // ratio to restore.
    const KxEffectItemData* item = watermark(currentRow());
    if (state != Qt::Checked || !item || Watermark::originalSizeOf(*item).isEmpty())
        return;
    // The minimum of the height box must be read after the write above, since it is part of the
    // range which that write brings.
    const QSize size =
        Watermark::withRatioRestored({m_ui->widthspinBox->value(), m_ui->heightSpinBox->value()},
                                     Watermark::originalSizeOf(*item), m_ui->heightSpinBox->minimum());
    storeCurrent(WatermarkKey::Width, size.width());
    storeCurrent(WatermarkKey::Height, size.height());
}

/// Pulls the watermark back into the range of positions that goes with its size. Merely selecting a row
/// never does this, since that would change the item.
void KxWatermarkSettingWidget::pullIntoRange(int row, Qt::Orientations axes)
{
    const KxEffectItemData* item = watermark(row);
    if (!item)
        return;

    const auto limit = [&](const char* key, int position, int length, int videoLength) {
        // An axis whose length or video length is not positive keeps its position, as no range can
        // be worked out for it.
        const auto [minimum, maximum] = Watermark::positionRange(length, videoLength);
        if (length > 0 && videoLength > 0)
            store(key, std::clamp(position, minimum, maximum), row);
    };
    // Taken once, before the first write, so both axes are judged by the same position and size.
    const QRect rect = Watermark::rectOf(*item);
    if (axes & Qt::Horizontal)
        limit(WatermarkKey::HPosition, rect.x(), rect.width(), getVideoSize().width());
    if (axes & Qt::Vertical)
        limit(WatermarkKey::VPosition, rect.y(), rect.height(), getVideoSize().height());
}

// An empty result means that the original size of the picture is unknown: currentWMIsDefault then
// skips the size, and a restore passes no size along.
QVariantMap KxWatermarkSettingWidget::defaultSizeOf(const KxEffectItemData& item) const
{
    if (item.data(WatermarkKey::IsText).toBool())
        return {{WatermarkKey::FontSize, getTextWMDefaultSize()}};

    const QSize original = Watermark::originalSizeOf(item);
    if (original.isEmpty())
        return {};
    const QSize fitted = calcImageWMInitialSize(original.width(), original.height());
    return {{WatermarkKey::Width, fitted.width()}, {WatermarkKey::Height, fitted.height()}};
}

bool KxWatermarkSettingWidget::currentWMIsDefault(int row) const
{
    const KxEffectItemData* item = watermark(row);
    if (!item)
        return true;

    // Sizes are compared first, and one difference settles it: a text of size 40 whose default is
    // 36 is not at its defaults, whatever its other values. The text itself and the picture's
    // location play no part.
    const QVariantMap size = defaultSizeOf(*item);
    for (const auto& [key, value] : size.asKeyValueRange()) {
        if (item->data(key).toInt() != value.toInt())
            return false;
    }
    const auto isDefault = [&](const char* key) { return model()->SingleDataIsDefault(m_type, key, row); };
    return IsTextWatermark(row) ? std::ranges::all_of(keyTextArray, isDefault)
                                : std::ranges::all_of(keyImageArray, isDefault);
}

void KxWatermarkSettingWidget::on_restoreBtn_clicked()
{
    // An unchecked watermark is left as it is.
    if (const KxEffectItemData* item = watermark(currentRow()); item && item->isChecked())
        model()->replaceData(m_type, currentRow(), defaultSizeOf(*item));
}

std::optional<int> KxWatermarkSettingWidget::indexToSave() const
{
    // Row 0 is a valid index, so the absence of a row is told by nullopt and not by 0.
    return currentRow() != -1 ? std::optional(currentRow()) : std::nullopt;
}

KxDefaultsMenuPanel::MenuTexts KxWatermarkSettingWidget::menuTexts() const
{
    // Built anew on each call, so the texts come in the language that tr() uses at that time.
    return {
        .restore = tr("Restore Defaults"),
        .save = tr("Save As Default Settings"),
        .factory = tr("Restore Factory Defaults"),
        .applyToMovie = tr("Apply to Current Movie"),
        .applyToAllMovies = tr("Apply to All Movies"),
        .applyToAllItems = tr("Apply to All Items"),
        .restoreQuestion = tr("Are you sure you want to restore the watermark settings to defaults?"),
        .saveQuestion = tr("Are you sure you want to save the watermark settings as defaults?"),
        .factoryQuestion = tr("Are you sure you want to restore the watermark settings to factory defaults?"),
        .movieQuestion =
            tr("Are you sure you want to apply these watermark settings to all videos of the current movie?"),
        .allMoviesQuestion = tr("Are you sure you want to apply these watermark settings to all movies?"),
        .allItemsQuestion = tr("Are you sure you want to apply these watermark settings to all items?"),
        .cannotBeUndone = tr("(Note: the action cannot be undone!)"),
    };
}
