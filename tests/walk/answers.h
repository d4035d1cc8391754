#pragma once

#include "support/expectedboxes.h"
#include "walk/walkfiles.h"
#include "walk/walkhost.h"

#include <QTimer>

class QAbstractItemView;
class QFileDialog;
class QMenu;
class QMessageBox;

/// Answers at random whatever an action opens: menus, the lists of combo boxes, message boxes, and file and
/// colour dialogs. Those that wait in an event loop of their own are answered from a timer.
class Answers : public QObject
{
public:
    Answers(WalkHost& host, const WalkFiles& files, Dice& dice);

    /// Deals with all that is open but waits in no loop.
    void answerAll();

private:
    void pollLater();
    /// False when nothing is open.
    bool answerTopmost();
    void answer(QMenu& menu);
    void answer(QAbstractItemView& list);
    void answer(QMessageBox& box);
    void answer(QFileDialog& chooser);

    WalkHost& m_host;
    const WalkFiles& m_files;
    Dice& m_dice;
    const StandingBy m_standingBy;
    int m_answeringAtLevel = 0; ///< How many event loops ran when the innermost answer under way began.
};
