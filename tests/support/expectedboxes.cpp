/*
 * Deals with modal dialogs that open during a test and would otherwise wait for a user. An event
 * filter on the application fails the test and rejects the dialog, unless a StandingBy exists.
 * ExpectedBoxes instead holds a queue of answers and polls for the active modal dialog, which gets
 * the next answer in the order of adding.
 */
#include "support/expectedboxes.h"

#include "support/kxtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QThread>

namespace {

// A count and not a flag, so that nested objects work: when the inner one goes, 2 becomes 1 and
// the guard stays quiet.
int g_standingBy = 0;

QString unexpected(const QDialog& dialog)
{
    const auto* box = qobject_cast<const QMessageBox*>(&dialog);
    return "Unexpected dialog: " + (box ? box->text() : dialog.windowTitle());
}

class DialogGuard : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
                checkSoon(*dialog);
        }
        return false;
    }

private:
    static void checkSoon(QDialog& dialog)
    {
        // Taken while the dialog is being shown. If exec() runs at level 1, the dialog's own loop
        // is level 2, and the queued check sees 2 > 1. A dialog that is merely shown stays at
        // level 1 and is left alone.
        const int loops = QThread::currentThread()->loopLevel();
        // Queued: a dialog that waits for its answer is in its own loop by then, and a test that queued
        // its close before opening it has closed it already.
        QTimer::singleShot(0, &dialog, [&dialog, loops] {
            if (StandingBy::anyone() || !dialog.isVisible() || QThread::currentThread()->loopLevel() <= loops)
                return;
            if (QTest::runningTest())
                QTest::qFail(qPrintable(unexpected(dialog)), __FILE__, __LINE__);
            dialog.done(QDialog::Rejected);
        });
    }
};

} // namespace

StandingBy::StandingBy()
{
    ++g_standingBy;
}

StandingBy::~StandingBy()
{
    --g_standingBy;
}

bool StandingBy::anyone()
{
    return g_standingBy > 0;
}

void failOnUnexpectedDialogs()
{
    qApp->installEventFilter(new DialogGuard(qApp));
}

void answerFileDialog(QFileDialog& dialog, const QStringList& paths)
{
    if (paths.isEmpty())
        return dialog.reject();
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    // Only the first path's directory is used, so all paths have to lie in the same one.
    dialog.setDirectory(QFileInfo(paths.first()).absolutePath());
    // The dialog would answer by keeping only those names that it has listed by now.
    auto* edit = child<QLineEdit>(dialog, "fileNameEdit");
    const QSignalBlocker blocker(edit);
    edit->setText(names.size() == 1 ? names.first() : '"' + names.join("\" \"") + '"');
    // done() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual and still reaches the file dialog.
    static_cast<QDialog&>(dialog).done(QDialog::Accepted);
}

ExpectedBoxes::ExpectedBoxes()
{
    connect(&m_poll, &QTimer::timeout, this, &ExpectedBoxes::answerOpenDialog);
    // The test itself is blocked while a dialog runs, but the dialog's own event loop keeps this
    // timer going.
    m_poll.start(1);
}

ExpectedBoxes::~ExpectedBoxes()
{
    // After a failure, answers are often left over, and reporting them would only hide the cause.
    if (!QTest::currentTestFailed())
        QVERIFY2(allAnswered(), "An expected dialog did not open");
}

ExpectedBoxes& ExpectedBoxes::message(const QString& text, QMessageBox::StandardButton answer)
{
    // Captures by value, as the answer runs long after the arguments are gone. A failed check
    // leaves only this lambda, and answerOpenDialog() then closes the box.
    return dialog([=](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY2(box, qPrintable("Expected the message: " + text));
        QCOMPARE(box->text(), text);
        QVERIFY(box->button(answer));
        box->button(answer)->click();
    });
}

ExpectedBoxes& ExpectedBoxes::files(const QStringList& paths)
{
    return dialog([=](QDialog& dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(&dialog);
        QVERIFY2(chooser, "Expected a file dialog");
        answerFileDialog(*chooser, paths);
    });
}

ExpectedBoxes& ExpectedBoxes::color(const QColor& color)
{
    return dialog([=](QDialog& dialog) {
        auto* chooser = qobject_cast<QColorDialog*>(&dialog);
        QVERIFY2(chooser, "Expected a colour dialog");
        chooser->setCurrentColor(color);
        // An invalid colour stands for a cancelled dialog, as an empty list does in files().
        dialog.done(color.isValid() ? QDialog::Accepted : QDialog::Rejected);
    });
}

ExpectedBoxes& ExpectedBoxes::dialog(std::function<void(QDialog&)> answer)
{
    m_answers << std::move(answer);
    return *this;
}

void ExpectedBoxes::answerOpenDialog()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    if (allAnswered())
        QTest::qFail(qPrintable(unexpected(*dialog)), __FILE__, __LINE__);
    else
        m_answers.takeFirst()(*dialog);
    // A failed check must not leave the test waiting for ever.
    if (dialog->isVisible())
        dialog->done(QDialog::Rejected);
}
