#pragma once

#include "framework/base/kxeffectsettingbase.h"

#include <optional>

class QPushButton;

/// A settings panel with the Settings menu: restore the defaults, save or drop the user's own, and apply
/// the settings to other items. As it stands the menu acts on the effect as a whole; a panel that works
/// row by row overrides the hooks.
class KxDefaultsMenuPanel : public KxEffectSettingBase
{
    Q_OBJECT

public:
    using KxEffectSettingBase::KxEffectSettingBase;

protected:
    /// Each panel words its menu itself, in whole sentences that are translated in its own context.
    struct MenuTexts
    {
        QString restore;
        QString save;
        QString factory;
        QString applyToMovie;
        QString applyToAllMovies;
        QString applyToAllItems;
        QString restoreQuestion;
        QString saveQuestion;
        QString factoryQuestion;
        QString movieQuestion;
        QString allMoviesQuestion;
        QString allItemsQuestion;
        QString cannotBeUndone;
    };
    virtual MenuTexts menuTexts() const = 0;

    /// The item whose values become the user's defaults, if there is one.
    virtual std::optional<int> indexToSave() const { return kTypeItem; }
    virtual void defaultsSaved();
    virtual void customDefaultRemoved();
    /// When false, the apply entries do not even ask. A model is bound for this and the next.
    virtual bool canApply() const { return true; }
    virtual void applyToOthers(KxEffectModel::Scope scope);

    /// Builds the menu, and has the button open it.
    void createAction(QPushButton* restoreBtn);
    void setActionText();

    /// Enables the three defaults entries by the state of the whole effect; needs a model.
    void updateDefaultsActions();
    void enableDefaultsActions(bool restoreAndSave, bool factory);
    void enableApplyActions(bool enabled);

private:
    void on_restoreDefaults();
    void on_saveasDefault();
    void on_removeCustomDefault();
    void on_applyTo();
    void reportUnwrittenDefaults();

    QAction* m_actRestoreDefaults = nullptr;
    QAction* m_actSaveAsDefault = nullptr;
    QAction* m_actRemoveCustomDefault = nullptr;
    QAction* m_actApplyCurrent = nullptr; ///< Null unless items are grouped in movies.
    QAction* m_actApplyAll = nullptr;
};
