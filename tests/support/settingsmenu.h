#pragma once

#include "support/kxtest.h"

#include <QMenu>
#include <QPushButton>

/// The entries of a panel's Settings menu, joined by "|". A disabled one stands in brackets.
inline QString menuEntries(const QWidget& panel)
{
    QStringList entries;
    for (const QAction* action : child<QPushButton>(panel, "restoreBtn")->menu()->actions())
        entries << (action->isEnabled() ? action->text() : '(' + action->text() + ')');
    return entries.join('|');
}

/// Fails the test unless the menu has such an entry, and it is enabled.
inline void chooseEntry(const QWidget& panel, const QString& text)
{
    for (QAction* action : child<QPushButton>(panel, "restoreBtn")->menu()->actions()) {
        if (action->text() == text && action->isEnabled())
            return action->trigger();
    }
    QFAIL(qPrintable(text + " cannot be chosen in " + menuEntries(panel)));
}

/// What menuEntries gives outside the movie mode.
namespace MenuState {
inline constexpr char AtFactoryDefaults[] =
    "(Restore Defaults)|(Save As Default Settings)|(Restore Factory Defaults)||Apply to All Items";
inline constexpr char Changed[] =
    "Restore Defaults|Save As Default Settings|(Restore Factory Defaults)||Apply to All Items";
inline constexpr char AtSavedDefaults[] =
    "(Restore Defaults)|(Save As Default Settings)|Restore Factory Defaults||Apply to All Items";
} // namespace MenuState
