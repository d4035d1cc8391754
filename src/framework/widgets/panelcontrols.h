#pragma once

#include "effectdata/effectcontrolitem.h"

#include <QWidget>

class KxEffectSettingBase;
class QComboBox;
class QFontComboBox;
class QtColorComboBox;

// What several panels do alike to their controls. Nothing here makes a control emit a signal.

/// Fills the box: the standard colours, the user's from that preference, and the colour dialog.
void fillColorBox(QtColorComboBox* box, const QString& preferenceKey);
/// Keeps the colour for the boxes that are filled later, with the four newest before it.
void saveUserColor(const QString& preferenceKey, const QColor& color);
/// Selects the colour, adding it as a user colour when no entry has it.
void showColor(QtColorComboBox* box, const QColor& color);

/// Selects the family, or what stands in for it on this machine.
void showFont(QFontComboBox* box, const QFont& font);

/// Gives the box an entry for each allowed text of the setting, with the untranslated text as its data.
void fillStyleBox(QComboBox* box, const EffectItemDefaultVal& setting);
void retranslateStyleBox(QComboBox* box);
/// Selects the entry with that data, or none when there is no such entry.
void showEntry(QComboBox* box, const QVariant& data);

/// Gives the lists of the panel's combo boxes the plain delegate, which follows the host's style sheet.
void usePlainPopups(QWidget* panel);
/// Keeps those keys from reaching the widget.
void swallowKeys(QWidget* widget, const QList<int>& keys);

template <typename Control>
void setChildrenEnabled(const QWidget* parent, bool enabled)
{
    for (Control* control : parent->findChildren<Control*>())
        control->setEnabled(enabled);
}

/// Lets the user choose files for the panel's item; none when the host has moved on to another meanwhile.
/// The patterns of a filter may be separated by semicolons.
QStringList chooseFiles(KxEffectSettingBase* panel, const QString& title, const QString& folder,
                        const QString& filter);
