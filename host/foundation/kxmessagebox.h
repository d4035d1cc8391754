#pragma once

#include "foundation/export.h"

#include <QDialogButtonBox>

/// Modal questions and notices, in plain text. With blockApplication off, a box blocks only its
/// parent's window.
class KXFC_EXPORT KxMessageBox
{
public:
    /// The button pressed. A default that is not among the buttons stands for Cancel.
    static QDialogButtonBox::StandardButton
    question(const QString& text, const QString& title, QDialogButtonBox::StandardButtons buttons,
             QWidget* parent, QDialogButtonBox::StandardButton defaultButton, bool blockApplication);
    static void info(const QString& text, const QString& title, QWidget* parent, bool blockApplication);
};
