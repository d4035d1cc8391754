#pragma once

#include <QMessageBox>
#include <QTimer>

#include <functional>

class QFileDialog;

/// While one lives, the modal dialogs that open are its owner's to answer, and the guard lets them be.
class StandingBy
{
public:
    StandingBy();
    ~StandingBy();
    Q_DISABLE_COPY_MOVE(StandingBy)

    static bool anyone();
};

/// From now on, a modal dialog that waits in an event loop of its own while nobody stands by to answer it
/// fails the running test at once, and is closed: a QTRY_ wait around that loop would never time out.
void failOnUnexpectedDialogs();

/// Chooses files of one folder, and closes the dialog; none cancels it.
void answerFileDialog(QFileDialog& dialog, const QStringList& paths);

/// Stands by to answer the modal dialogs that the code under test opens, in the order given. The test
/// fails when one of them has not come by the end of the scope, or when any other dialog opens.
///
///     ExpectedBoxes boxes;
///     boxes.files({picture}).message("Really?", QMessageBox::Yes);
///     button->click();
class ExpectedBoxes : public QObject
{
public:
    ExpectedBoxes();
    ~ExpectedBoxes() override;

    ExpectedBoxes& message(const QString& text, QMessageBox::StandardButton answer = QMessageBox::Ok);
    /// Chooses files of one folder in a file dialog; none cancels it.
    ExpectedBoxes& files(const QStringList& paths);
    /// An invalid colour cancels the colour dialog.
    ExpectedBoxes& color(const QColor& color);
    /// The function must close the dialog.
    ExpectedBoxes& dialog(std::function<void(QDialog&)> answer);

    bool allAnswered() const { return m_answers.isEmpty(); }

private:
    void answerOpenDialog();

    const StandingBy m_standingBy;
    QList<std::function<void(QDialog&)>> m_answers;
    QTimer m_poll;
};
