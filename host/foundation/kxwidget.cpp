/*
 * Ties widgets and dialogs to the language notice, so the application object must exist before the
 * first of them is built.
 */
#include "foundation/kxwidget.h"

#include "foundation/kxapplication.h"

KxWidget::KxWidget(QWidget* parent, Qt::WindowFlags flags, bool window, bool sizingEnabled)
    : QFrame(parent, flags)
    , m_helper(window ? new KxWidgetHelper(this) : nullptr)
{
    if (window)
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, !sizingEnabled);
    connect(KxApplication::lang(), &KxLang::langChanged, this, &KxWidget::retranslate);
}

KxDialog::KxDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_helper(new KxWidgetHelper(this))
{
    connect(KxApplication::lang(), &KxLang::langChanged, this, &KxDialog::retranslate);
}

void KxDialog::setSizingEnabled(bool enabled)
{
    // Qt hides a shown window when its flags change, so it needs a show() afterwards.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, !enabled);
}
