/*
 * Runs the Settings menu of a panel: it creates the entries, enables them to suit the current
 * values, and carries them out, mostly after a question. createAction has to run before the other
 * methods that touch the entries, since they use the actions unchecked, except for the one that
 * exists only in Movies mode. Saving and applying go through virtual hooks, so a subclass can
 * change their target and keep the sequence of question, action and menu update.
 */
#include "framework/widgets/kxdefaultsmenupanel.h"

#include "foundation/kxmessagebox.h"
#include "framework/base/hostmode.h"

#include <QMenu>
#include <QPushButton>

void KxDefaultsMenuPanel::createAction(QPushButton* restoreBtn)
{
    auto* menu = new QMenu(this);
    const auto addEntry = [&](void (KxDefaultsMenuPanel::*slot)()) {
        // The panel owns the action; the menu only lists it.
        auto* action = new QAction(this);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actRestoreDefaults = addEntry(&KxDefaultsMenuPanel::on_restoreDefaults);
    m_actSaveAsDefault = addEntry(&KxDefaultsMenuPanel::on_saveasDefault);
    m_actRemoveCustomDefault = addEntry(&KxDefaultsMenuPanel::on_removeCustomDefault);
    menu->addSeparator();
    // The mode is read here once for the entry's existence. Both apply entries share one slot,
    // which tells them apart by the sender.
    if (KxHostMode::is(KxHostMode::Movies))
        m_actApplyCurrent = addEntry(&KxDefaultsMenuPanel::on_applyTo);
    m_actApplyAll = addEntry(&KxDefaultsMenuPanel::on_applyTo);
    restoreBtn->setMenu(menu);
    // In a dialog, Return would click the button, and the forms take a click for "Restore Defaults".
    restoreBtn->setAutoDefault(false);
}

void KxDefaultsMenuPanel::setActionText()
{
    // The texts are fetched anew on each call, so calling this again after a change of language
    // rewords the menu.
    const MenuTexts texts = menuTexts();
    m_actRestoreDefaults->setText(texts.restore);
    m_actSaveAsDefault->setText(texts.save);
    m_actRemoveCustomDefault->setText(texts.factory);
    if (m_actApplyCurrent)
        m_actApplyCurrent->setText(texts.applyToMovie);
    m_actApplyAll->setText(KxHostMode::is(KxHostMode::Movies) ? texts.applyToAllMovies
                                                              : texts.applyToAllItems);
}

void KxDefaultsMenuPanel::updateDefaultsActions()
{
    // With changed values and no custom default, for example, restore and save are enabled and the
    // factory entry is not. Without a model the entries stay as they are.
    if (model())
        enableDefaultsActions(!model()->dataIsDefault(m_type), KxEffectModel::hasCustomDefault(m_type));
}

void KxDefaultsMenuPanel::enableDefaultsActions(bool restoreAndSave, bool factory)
{
    m_actRestoreDefaults->setEnabled(restoreAndSave);
    m_actSaveAsDefault->setEnabled(restoreAndSave);
    m_actRemoveCustomDefault->setEnabled(factory);
}

void KxDefaultsMenuPanel::enableApplyActions(bool enabled)
{
    if (m_actApplyCurrent)
        m_actApplyCurrent->setEnabled(enabled);
    m_actApplyAll->setEnabled(enabled);
}

void KxDefaultsMenuPanel::defaultsSaved()
{
    // Values just saved equal the defaults, so there is nothing left to restore or save, but there
    // is now a custom default to remove.
    enableDefaultsActions(false, true);
}

void KxDefaultsMenuPanel::customDefaultRemoved()
{
    m_actRemoveCustomDefault->setEnabled(false);
}

void KxDefaultsMenuPanel::applyToOthers(KxEffectModel::Scope scope)
{
    model()->applyDataTo(m_type, kTypeItem, scope);
}

void KxDefaultsMenuPanel::on_restoreDefaults()
{
    // Outside Movies mode this restores at once, without a question.
    if (!KxHostMode::is(KxHostMode::Movies) || confirm(menuTexts().restoreQuestion))
        on_restoreBtn_clicked();
}

void KxDefaultsMenuPanel::on_saveasDefault()
{
    if (!confirm(menuTexts().saveQuestion))
        return;
    // Starts as true so that only a write that was tried and failed is reported, not a missing
    // index or model.
    bool written = true;
    if (const std::optional<int> index = indexToSave(); index && model())
        written = model()->saveAsCustomDefault(m_type, *index);
    defaultsSaved();
    if (!written)
        reportUnwrittenDefaults();
}

void KxDefaultsMenuPanel::on_removeCustomDefault()
{
    if (!confirm(menuTexts().factoryQuestion))
        return;
    // The custom default is dropped first, so that the restore below runs with it already gone.
    const bool written = !model() || KxEffectModel::removeCustomDefault(m_type);
    on_restoreBtn_clicked();
    customDefaultRemoved();
    if (!written)
        reportUnwrittenDefaults();
}

void KxDefaultsMenuPanel::reportUnwrittenDefaults()
{
    // The defaults hold until the host quits, so the menu shows them as they are; only the next run would
    // have lost them without a word.
    KxMessageBox::info(tr("The defaults could not be saved. Make sure that the folder of the preferences can "
                          "be written to and that its disk is not full, then try again."),
                       {}, msgBoxParent(), true);
}

void KxDefaultsMenuPanel::on_applyTo()
{
    if (!model() || !canApply())
        return;
    const MenuTexts texts = menuTexts();
    // The null test comes first because outside Movies mode the action is null, and so is sender()
    // when no signal led here; the two would match.
    const bool movieOnly = m_actApplyCurrent && sender() == m_actApplyCurrent;
    const QString allQuestion =
        KxHostMode::is(KxHostMode::Movies) ? texts.allMoviesQuestion : texts.allItemsQuestion;
    // Only the question about all movies or items carries the warning that the step cannot be
    // undone.
    const QString question =
        movieOnly ? texts.movieQuestion + '\n' : allQuestion + '\n' + texts.cannotBeUndone;
    if (confirm(question))
        applyToOthers(movieOnly ? KxEffectModel::CurrentMovie : KxEffectModel::AllItems);
}
