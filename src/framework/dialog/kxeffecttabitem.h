#pragma once

#include <QFrame>

class KxEffectTreeWidget;
class QCheckBox;
class QLabel;

/// One row of the effect tree: a check box that switches the effect type, a picture that follows the
/// row's state, and the type's label, bold while the type is selected.
class KxEffectTabItem : public QFrame
{
    Q_OBJECT

public:
    KxEffectTabItem(const char* type, const char* const* images, int count, KxEffectTreeWidget* tree,
                    QWidget* parent);

    void createChild(bool checkable, bool extraFlag, const char* text);
    void retranslateUi();

    /// Shows the picture of the row's state.
    void setImage();
    void setImage(const QString& path);

    QString type() const { return m_type; }
    bool isCurrentItem();
    bool isLastItem();

signals:
    void checkStateChanged(const QString& type, bool bChecked);

protected:
    bool event(QEvent* event) override;

private slots:
    void slotChecked(int state);
    void slotitemSelected(const QString& type);
    void slotItemChecked(const QString& type, bool bChecked);
    void slotItemEntered(const QString& type);
    void slotItemLeaved(const QString& type);
    void setDiplayText(const QString& text);

private:
    friend class KxSettingPanelCreator; // Connects the row to the tree.

    enum State { Hover = 4, Unchecked = 8, Selected = 16 };

    void setState(State state, bool on);

    QString m_type;
    QStringList m_images;
    QFlags<State> m_state;
    QLabel* m_textLabel = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QCheckBox* m_checkBox = nullptr; ///< Null for a type that cannot be switched off.
    const char* m_text = nullptr;
    KxEffectTreeWidget* m_tree;
};
