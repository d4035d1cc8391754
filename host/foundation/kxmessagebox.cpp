#include "foundation/kxmessagebox.h"

#include <QMessageBox>
#include <QPointer>

namespace {

int execBox(QMessageBox::Icon icon, const QString& text, const QString& title,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, QWidget* parent,
            bool blockApplication)
{
    // Not on the stack: the host may delete the parent, and the box with it, while the box is open.
    const QPointer box = new QMessageBox(icon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(buttons.testFlag(defaultButton) ? defaultButton : QMessageBox::Cancel);
    if (parent && !blockApplication)
        box->setWindowModality(Qt::WindowModal);
    const int answer = box->exec();
    delete box;
    return answer;
}

} // namespace

QDialogButtonBox::StandardButton
KxMessageBox::question(const QString& text, const QString& title, QDialogButtonBox::StandardButtons buttons,
                       QWidget* parent, QDialogButtonBox::StandardButton defaultButton, bool blockApplication)
{
    // The two classes give their buttons the same values.
    return QDialogButtonBox::StandardButton(
        execBox(QMessageBox::Question, text, title, QMessageBox::StandardButtons::fromInt(buttons.toInt()),
                QMessageBox::StandardButton(defaultButton), parent, blockApplication));
}

void KxMessageBox::info(const QString& text, const QString& title, QWidget* parent, bool blockApplication)
{
    execBox(QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok, parent,
            blockApplication);
}
