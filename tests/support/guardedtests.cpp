/*
 * Two tests open a box that nobody stands by to answer, which the guard set by KxTest::run must
 * turn into a failure; in the other three the dialog is answered, driven by the test or closed by
 * a timer, and the guard must not interfere. KX_TEST_MAIN supplies the main function, so the guard
 * is in place before the first test.
 */
#include "foundation/kxmessagebox.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

/// Tests of which some wait for ever without the guards of every test program; tst_guards runs them.
class GuardedTests : public KxTest
{
    Q_OBJECT

private slots:
    void anUnansweredBoxInAWait()
    {
        QTimer::singleShot(0, [] { KxMessageBox::info("Nobody answers this.", {}, nullptr, true); });
        QTRY_VERIFY_WITH_TIMEOUT(false, 60000);
    }

    void anUnansweredQuestionOnAClick()
    {
        QWidget window;
        QPushButton button(&window);
        window.show();
        connect(&button, &QPushButton::clicked, [&] {
            KxMessageBox::question("Nobody answers this either?", {},
                                   QDialogButtonBox::Yes | QDialogButtonBox::No, &window,
                                   QDialogButtonBox::No, false);
        });
        button.click();
    }

    void anAnsweredBoxInAWait()
    {
        ExpectedBoxes boxes;
        boxes.message("Answered.");
        QTimer::singleShot(0, [] { KxMessageBox::info("Answered.", {}, nullptr, true); });
        QTRY_VERIFY(boxes.allAnswered());
    }

    void aDialogThatTheTestDrives()
    {
        QWidget window;
        window.show();
        QDialog dialog(&window);
        dialog.open();
        bool served = false;
        // open() returns without a loop of its own, so this timer is served by the wait below, and
        // the dialog must survive that wait.
        QTimer::singleShot(0, [&served] { served = true; });
        QTRY_VERIFY(served);
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        dialog.accept();
    }

    void aDialogThatATimerCloses()
    {
        QDialog dialog;
        // Set before exec(), which returns only once the dialog has closed.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        QCOMPARE(dialog.exec(), QDialog::Accepted);
    }
};

KX_TEST_MAIN(GuardedTests, "kxguardedtool")
#include "guardedtests.moc"
