/*
 * Finds the topmost popup or modal window and gives it a random answer suited to its class. There
 * are two ways in: answerAll() for windows that do not block, and a timer for those that run an
 * event loop of their own and so hold up the code that opened them. Both go through
 * answerTopmost(), which deals with one window at a time. An answer may open another window, which
 * is then answered in its turn.
 */
#include "walk/answers.h"

#include "support/expectedboxes.h"
#include "walk/hand.h"
#include "walk/journal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QScopedValueRollback>
#include <QThread>

using namespace std::chrono_literals;

namespace {

// A popup, such as the list of a combo box in a dialog, lies above the modal window and takes the
// input first.
QWidget* topmost()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup : QApplication::activeModalWidget();
}

} // namespace

Answers::Answers(WalkHost& host, const WalkFiles& files, Dice& dice)
    : m_host(host)
    , m_files(files)
    , m_dice(dice)
{
    pollLater();
}

void Answers::pollLater()
{
    // A new timer each time: one that is still being served does not fire, and an answer may open a box.
    QTimer::singleShot(1ms, this, [this] {
        pollLater();
        // Answers only in a loop deeper than the one where the current answer began. During an
        // answer at level 1, a timer served at level 1 does nothing, but a box that the answer
        // opens runs at level 2 and is dealt with. The rollback then restores the old level.
        if (const int level = thread()->loopLevel(); level > m_answeringAtLevel) {
            const QScopedValueRollback answering(m_answeringAtLevel, level);
            answerTopmost();
        }
    });
}

void Answers::answerAll()
{
    while (answerTopmost()) {
    }
}

bool Answers::answerTopmost()
{
    const QPointer open = topmost();
    if (!open)
        return false;
    if (m_dice.oneIn(6))
        m_host.interrupt();
    if (open != topmost())
        return true;

    // A box may have opened in the middle of a drag, and takes no click while that goes on.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        if (open->isModal() && QGuiApplication::mouseButtons().testFlag(button))
            Hand(*open).release({}, button);
    }

    if (!open->isEnabled()) {
        // A field's context menu, once the next item has disabled the field. It takes no keys.
        Journal::note("  click the menu away");
        Hand(*open).click(open->rect().center());
    } else if (auto* menu = qobject_cast<QMenu*>(open)) {
        answer(*menu);
    } else if (auto* box = qobject_cast<QMessageBox*>(open)) {
        answer(*box);
    } else if (auto* chooser = qobject_cast<QFileDialog*>(open)) {
        answer(*chooser);
    } else if (auto* colors = qobject_cast<QColorDialog*>(open)) {
        Journal::note("  answer the colour dialog");
        colors->setCurrentColor(QRgb(m_dice.below(1 << 24)));
        m_dice.oneIn(3) ? colors->reject() : colors->accept();
    } else if (auto* list = qobject_cast<QAbstractItemView*>(open) ? qobject_cast<QAbstractItemView*>(open)
                                                                   : open->findChild<QAbstractItemView*>()) {
        // The popup of a combo box is a frame around its list, hence the search among the
        // children. This must come after the file dialog, which holds item views too.
        answer(*list);
    } else {
        Journal::fail(QString("An unknown window is open: ") + open->metaObject()->className());
        open->close();
    }
    return true;
}

void Answers::answer(QMenu& menu)
{
    QList<QAction*> entries = menu.actions();
    entries.removeIf([](const QAction* entry) { return entry->isSeparator() || !entry->isEnabled(); });
    if (entries.isEmpty() || m_dice.oneIn(6)) {
        Journal::note("  leave the menu");
        return Hand(menu).hit(Qt::Key_Escape);
    }
    QAction* entry = m_dice.pick(entries);
    Journal::note("  choose " + entry->text());
    menu.setActiveAction(entry);
    Hand(menu).hit(Qt::Key_Return);
}

void Answers::answer(QAbstractItemView& list)
{
    const int count = list.model()->rowCount();
    // The count is tested first, so that no row is drawn from an empty list.
    if (count == 0 || m_dice.oneIn(6)) {
        Journal::note("  leave the list");
        return Hand(list).hit(Qt::Key_Escape);
    }
    // The last entry of a colour box opens the colour dialog.
    const QModelIndex entry = list.model()->index(m_dice.oneIn(4) ? count - 1 : m_dice.below(count), 0);
    Journal::note("  choose " + entry.data().toString());
    list.setCurrentIndex(entry);
    Hand(list).hit(Qt::Key_Return);
}

// Favours Yes where there is one: with Yes and No, it is chosen three times in four, by half
// directly and by a quarter from the plain draw.
void Answers::answer(QMessageBox& box)
{
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    const QAbstractButton* button = yes && m_dice.oneIn(2) ? yes : m_dice.pick(box.buttons());
    Journal::note(QString("  answer \"%1\" with %2").arg(box.text().simplified(), button->text()));
    Hand(*button).click(button->rect().center());
}

// Picks up to three different files, as each is taken out of the choices, so at least three must
// be on offer. None at all is a valid answer too.
void Answers::answer(QFileDialog& chooser)
{
    QStringList choices = m_files.choicesFor(chooser.nameFilters());
    QStringList chosen;
    QString names;
    for (int count = m_dice.below(4); count > 0; --count) {
        chosen << choices.takeAt(m_dice.below(choices.size()));
        names += ' ' + QFileInfo(chosen.last()).fileName();
    }
    Journal::note("  choose the files:" + names);
    answerFileDialog(chooser, chosen);
}
