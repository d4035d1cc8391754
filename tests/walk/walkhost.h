#pragma once

#include "app/audiopreview.h"
#include "app/itemlist.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "threed/kx3dwizard.h"
#include "walk/dice.h"

#include <QPointer>
#include <QTranslator>

/// A host that does at random all that a host may: it reuses and destroys the two tools, moves them to other
/// items, changes the language, and now and then refuses to save. One tool is there at a time.
class WalkHost : public QObject
{
public:
    /// What a conversion would make of an item's 3D setting.
    struct Conversion3D
    {
        bool on = false;
        QByteArray script;

        static Conversion3D of(const KxmTaskItem& item);
        bool operator==(const Conversion3D&) const = default;
    };

    WalkHost(const QList<VideoFile>& videos, Dice& dice);
    ~WalkHost() override;

    /// The tool's window; null while none is open.
    QWidget* window() const;
    KxEffectEditDialog* dialog() const { return m_dialog.get(); }
    Kx3dWizard* wizard() const { return m_wizard.get(); }
    const KxmTaskItem& item() const { return *m_item; }
    /// The dialog's copy of the item's model; may be null.
    const KxEffectModel* model() const { return m_model; }

    void openTool();
    void destroyTool();
    /// What a host may do at any moment, even while a box is open or the user drags something.
    void interrupt();

private:
    void createDialog();
    void showItemInDialog(KxmTaskItem& item);
    void showItemInWizard(KxmTaskItem& item);
    void store(const KxEffectModel* edited);
    void checkWizardOutcome();
    void changeLanguage();
    KxmTaskItem& pickItem();

    Dice& m_dice;
    ItemList m_items;
    KxmTaskItem* m_item;
    QWidget m_mainWindow;
    std::unique_ptr<KxEffectEditDialog> m_dialog;
    std::unique_ptr<Kx3dWizard> m_wizard;
    QPointer<KxEffectModel> m_model;       ///< The dialog owns it,
    QPointer<AudioPreview> m_audioPreview; ///< and this too.
    std::unique_ptr<QTranslator> m_translator;
    Conversion3D m_conversionBefore;
    bool m_wizardQuit = false;
};
