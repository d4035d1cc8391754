/*
 * Each row carries its colour as item data and, in a second role, a flag from which its text can
 * be made again in any language. Colours are inserted before "More...", which stays the last row
 * while the dialog is enabled. The index signals of the base class are turned into signals that
 * carry a colour. Choosing "More..." opens the dialog instead: a chosen colour becomes a new user
 * colour, and a cancelled dialog leads back to the last colour.
 */
#include "framework/widgets/qtcolorcombobox.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QPainter>
#include <QPointer>

namespace {

struct StandardColor
{
    const char* name;
    Qt::GlobalColor color;
};

constexpr StandardColor kStandardColors[] = {
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Black"), Qt::black},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "White"), Qt::white},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Red"), Qt::red},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Red"), Qt::darkRed},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Green"), Qt::green},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Green"), Qt::darkGreen},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Blue"), Qt::blue},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Blue"), Qt::darkBlue},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Cyan"), Qt::cyan},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Cyan"), Qt::darkCyan},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Magenta"), Qt::magenta},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Magenta"), Qt::darkMagenta},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Yellow"), Qt::yellow},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Yellow"), Qt::darkYellow},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Gray"), Qt::gray},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Dark Gray"), Qt::darkGray},
    {QT_TRANSLATE_NOOP("QtColorComboBox", "Light Gray"), Qt::lightGray},
};

// Qt::UserRole itself is taken by the colour, since insertItem and itemData use it by default.
constexpr int kFlagRole = Qt::UserRole + 1;

// Flags lie above every user colour's number: one for each standard colour, and one for "More...".
constexpr unsigned int kFirstStandardFlag = 0x80000000;
// The 17 standard colours have the flags 0x80000000 to 0x80000010, so this is 0x80000011. It moves
// along when the table grows.
constexpr unsigned int kMoreFlag = kFirstStandardFlag + std::size(kStandardColors);

constexpr QSize kSwatchSize(12, 12);
constexpr QSize kTextPadding(20, 4);
constexpr unsigned int kWidestUserNumber = 99;

// An invalid colour gives a transparent icon of the same size.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(Qt::transparent);
    if (color.isValid()) {
        QPainter painter(&pixmap);
        painter.setPen(Qt::gray);
        painter.setBrush(color);
        painter.drawRect(QRect({}, kSwatchSize));
    }
    return pixmap;
}

} // namespace

QtColorComboBox::QtColorComboBox(QWidget* parent, const char*)
    : QComboBox(parent)
{
    // The class has signals of its own with these names, so the qualified names are needed to pick
    // those of QComboBox that carry an index.
    connect(this, &QComboBox::activated, this, &QtColorComboBox::emitActivatedColor);
    connect(this, &QComboBox::highlighted, this, &QtColorComboBox::emitHighlightedColor);
    setSizeAdjustPolicy(AdjustToContentsOnFirstShow);
}

QString QtColorComboBox::nameOf(unsigned int flag)
{
    // Flag 3 gives "Customize Color 3" in the current language, and 0x80000001 the second name of
    // the table.
    if (flag < kFirstStandardFlag)
        return tr("Customize Color") + ' ' + QString::number(flag);
    return flag < kMoreFlag ? tr(kStandardColors[flag - kFirstStandardFlag].name) : tr("More...");
}

void QtColorComboBox::setStandardColors()
{
    for (unsigned int flag = kFirstStandardFlag; flag < kMoreFlag; ++flag)
        insertColor(colorCount(), kStandardColors[flag - kFirstStandardFlag].color, nameOf(flag), flag);
}

void QtColorComboBox::insertUserDefinedColors(const QVector<QColor>& colors)
{
    for (const QColor& color : colors)
        appendUserColor(color);
}

void QtColorComboBox::addUserColor(const QColor& color)
{
    if (color.isValid())
        appendUserColor(color);
}

void QtColorComboBox::appendUserColor(const QColor& color)
{
    // The count starts at 1 and never goes down, so no two user colours added here share a name.
    ++m_userCount;
    insertColor(colorCount(), color, nameOf(m_userCount), m_userCount);
}

void QtColorComboBox::insertColor(int index, const QColor& color, const QString& name, unsigned int flag)
{
    // This keeps "More..." last: with 17 colours and the dialog enabled, index 50 becomes 17, the
    // place just before it.
    index = std::clamp(index, 0, colorCount());
    insertItem(index, swatch(color), name, color);
    setItemData(index, flag, kFlagRole);
}

void QtColorComboBox::setColorDialogEnabled(bool enabled)
{
    // Enabling twice would add a second "More...", and disabling twice would remove a colour,
    // since the last row is the one taken away.
    if (std::exchange(m_colorDialogEnabled, enabled) == enabled)
        return;
    if (enabled) {
        addItem(nameOf(kMoreFlag));
        setItemData(count() - 1, kMoreFlag, kFlagRole);
    } else {
        removeItem(count() - 1);
    }
}

int QtColorComboBox::colorCount() const
{
    return m_colorDialogEnabled ? count() - 1 : count();
}

QColor QtColorComboBox::color(int index) const
{
    return itemData(index).value<QColor>();
}

void QtColorComboBox::setCurrentColor(const QColor& wanted)
{
    for (int index = 0; index < colorCount(); ++index) {
        // Both sides are converted because QColor's comparison also looks at the colour model: the
        // same red in HSV and in RGB would count as different.
        if (color(index).toRgb() == wanted.toRgb()) {
            // Were it left at the last choice, cancelling the dialog would give one row another's colour.
            m_lastColor = color(index);
            return setCurrentIndex(index);
        }
    }
}

void QtColorComboBox::retranslateUi()
{
    // The text comes from the flag alone, so another name given to insertColor lasts only until
    // this runs.
    for (int index = 0; index < count(); ++index)
        setItemText(index, nameOf(itemData(index, kFlagRole).toUInt()));
}

QSize QtColorComboBox::sizeFor(const QString& text) const
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    const QSize content(fontMetrics().horizontalAdvance(text), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content + kTextPadding, this);
}

QSize QtColorComboBox::sizeHint() const
{
    // The hint is measured on a fixed text, "Customize Color 99", so the box does not grow as user
    // colours are added.
    return sizeFor(nameOf(kWidestUserNumber));
}

void QtColorComboBox::showPopup()
{
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, sizeFor(itemText(index)).width());
    // The list becomes as wide as its longest entry needs, even where the layout has made the box
    // narrower.
    view()->setMinimumWidth(widest);
    QComboBox::showPopup();
}

void QtColorComboBox::emitActivatedColor(int index)
{
    if (index >= colorCount())
        return chooseInDialog();
    m_lastColor = color(index);
    emit activated(color(index));
}

void QtColorComboBox::chooseInDialog()
{
    // The dialog runs its own event loop, in which the box may be deleted. No member may be
    // touched after it until this pointer has been checked.
    const QPointer<QObject> alive = this;
    const QColor chosen = QColorDialog::getColor(Qt::white);
    if (!alive)
        return;

    if (chosen.isValid()) {
        appendUserColor(chosen);
        // The new colour is selected by its place, as the last one before "More...". A search by
        // colour could stop at an earlier row with the same one.
        setCurrentIndex(colorCount() - 1);
        m_lastColor = chosen;
        emit addUserDefinedColor(chosen);
        emit activated(chosen);
    } else if (const QColor last = m_lastColor; last.isValid()) {
        // "More..." was the current row when the dialog was cancelled, so the last colour is
        // selected and announced again.
        setCurrentColor(last);
        emit activated(last);
    } else {
        // No colour has been chosen or selected yet, so there is none to go back to or to
        // announce.
        setCurrentIndex(0);
    }
}

void QtColorComboBox::emitHighlightedColor(int index)
{
    if (index < colorCount())
        emit highlighted(color(index));
}
