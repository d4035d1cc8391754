/*
 * Most of these helpers fill, translate or select entries of a panel's combo boxes while signals
 * are blocked, so that showing a setting is not taken for the user's edit. User colours live
 * newest first in a preference, which saveUserColor writes and fillColorBox reads. The entries of
 * a style box carry their untranslated text as data, so finding and retranslating them does not
 * depend on the language. The rest deals with popups, keys and the file dialog.
 */
#include "framework/widgets/panelcontrols.h"

#include "foundation/kxapplication.h"
#include "framework/base/kxeffectsettingbase.h"
#include "framework/widgets/qtcolorcombobox.h"

#include <QFileDialog>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyledItemDelegate>

namespace {

constexpr int kSavedUserColors = 5;

class KeyFilter : public QObject
{
public:
    KeyFilter(const QList<int>& keys, QObject* parent)
        : QObject(parent)
        , m_keys(keys)
    {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning true ends the event before the widget sees it. Only the press is held back;
        // the release still goes through.
        return event->type() == QEvent::KeyPress && m_keys.contains(static_cast<QKeyEvent*>(event)->key());
    }

private:
    QList<int> m_keys;
};

} // namespace

void fillColorBox(QtColorComboBox* box, const QString& preferenceKey)
{
    QList<QColor> userColors;
    for (const QVariant& color : KxApplication::pref()->value(preferenceKey).toList())
        userColors << color.value<QColor>();

    const QSignalBlocker blocker(box);
    // Nothing is cleared first, so the box should be empty: a second call would list the standard
    // colours twice.
    box->setStandardColors();
    box->insertUserDefinedColors(userColors);
    box->setColorDialogEnabled(true);
}

void saveUserColor(const QString& preferenceKey, const QColor& color)
{
    QVariantList colors = KxApplication::pref()->value(preferenceKey).toList();
    // With five colours saved, a sixth goes to the front and the oldest drops out. A colour chosen
    // twice takes two places.
    colors.prepend(color);
    KxApplication::pref()->setValue(preferenceKey, colors.mid(0, kSavedUserColors), false);
}

void showColor(QtColorComboBox* box, const QColor& color)
{
    const QSignalBlocker blocker(box);
    box->setCurrentColor(color);
    // setCurrentColor leaves the selection alone when it finds no entry, so a difference here
    // means that the colour is missing from the list.
    if (box->currentColor().toRgb() != color.toRgb()) {
        box->addUserColor(color);
        box->setCurrentColor(color);
    }
}

void showFont(QFontComboBox* box, const QFont& font)
{
    // Each call makes the box list the installed fonts anew, which is too slow for every step of a drag.
    // The stand-in is compared as well, since it is what the box holds for a family that is missing.
    const QString shown = box->currentFont().family();
    const int entry = box->findText(font.family());
    if (shown == font.family() || (entry == -1 && shown == QFontInfo(font).family()))
        return;
    const QSignalBlocker blocker(box);
    box->setCurrentFont(font);
    // For an alias such as "Sans Serif" the box goes to the family behind it.
    if (entry != -1)
        box->setCurrentIndex(entry);
}

void fillStyleBox(QComboBox* box, const EffectItemDefaultVal& setting)
{
    const QSignalBlocker blocker(box);
    // The array ends with a null pointer, and a setting may have no array at all.
    for (const char* const* value = setting.values; value && *value; ++value)
        box->addItem(Catalogue::translate(*value), QString(*value));
}

void retranslateStyleBox(QComboBox* box)
{
    const QSignalBlocker blocker(box);
    for (int index = 0; index < box->count(); ++index)
        box->setItemText(index, Catalogue::translate(box->itemData(index).toString().toUtf8()));
}

void showEntry(QComboBox* box, const QVariant& data)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findData(data));
}

void usePlainPopups(QWidget* panel)
{
    // A box does not take ownership of its delegate, so the delegate is made a child of the box
    // and goes with it.
    for (QComboBox* box : panel->findChildren<QComboBox*>())
        box->setItemDelegate(new QStyledItemDelegate(box));
}

void swallowKeys(QWidget* widget, const QList<int>& keys)
{
    widget->installEventFilter(new KeyFilter(keys, widget));
}

QStringList chooseFiles(KxEffectSettingBase* panel, const QString& title, const QString& folder,
                        const QString& filter)
{
    // Qt's own dialog matches no file unless there are blanks between the patterns.
    static const QRegularExpression betweenPatterns(R"(;(?=\*))");
    QStringList paths;
    const auto choose = [&] {
        // Only a semicolon right before a star is replaced: "*.jpg;*.png" becomes "*.jpg *.png",
        // while the ";;" between two named filters stays.
        paths = QFileDialog::getOpenFileNames(panel, title, folder,
                                              QString(filter).replace(betweenPatterns, " "));
    };
    // A cancelled dialog gives the same empty list as a panel that did not stay on its item, so
    // callers need only one check.
    return panel->staysOnItemDuring(choose) ? paths : QStringList();
}
