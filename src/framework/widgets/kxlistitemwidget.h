#pragma once

#include "foundation/kxwidget.h"
#include "framework/base/export.h"

class QCheckBox;
class QLabel;
class QLineEdit;

/// One row of a panel's list: a check box, a picture, and a text that may be edited in place. The
/// picture is an empty label named objName, which the host's style sheet fills.
class KXEFFECTEDIT_EXPORT KxListItemWidget : public KxWidget
{
    Q_OBJECT

public:
    KxListItemWidget(bool checkable, bool editable, const QString& placeholder, const QString& text,
                     const char* objName, QWidget* parent);
    KxListItemWidget(bool checkable, const char* unused, const char* objName, QWidget* parent);

    void setDispalyText(const QString& text);
    /// Shows the stored text.
    void setText();
    /// The identifier that itemCheckChanged reports.
    void setType(const char* type);
    /// Emits nothing.
    void setCheckState(bool checked);
    void setPlaceholder(const QString& placeholder);
    /// Only an editable row that is checked can be edited.
    void editItem();

signals:
    void itemCheckChanged(const QString& type, bool bchecked);
    void itemTextChanged(const QString& text);
    void itemEditFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void slotItemCheckChanged(int state);
    void slotTextchanged(const QString& text);
    void slotEditfinished();
    void slotDelayChangeCheckState();

private:
    void createUI(bool checkable, const char* objName);
    void filterEditorEvent(const QEvent& event);
    bool isEditing() const;

    QLabel* m_textLabel = nullptr;
    QCheckBox* m_checkBox = nullptr; ///< Null unless checkable.
    QLineEdit* m_editor = nullptr;   ///< Null unless editable.
    QLabel* m_picture = nullptr;     ///< Null without an objName.
    QString m_type;
    bool m_editable;
    QString m_placeholder; ///< Real text in the editor, until the first touch.
    QString m_text;
};
