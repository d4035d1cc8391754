#pragma once

#include "foundation/export.h"
#include "foundation/kxwidgethelper.h"

#include <QDialog>
#include <QFrame>

/// The base of the host's framed widgets.
class KXFC_EXPORT KxWidget : public QFrame
{
    Q_OBJECT

public:
    /// Only a widget built as a window gets a helper.
    explicit KxWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, bool window = false,
                      bool sizingEnabled = false);

    /// May be null.
    KxWidgetHelper* widgetHelper() const { return m_helper; }

    /// Runs when the language has changed.
    virtual void retranslate() {}
    virtual void updateUiState() {}

private:
    KxWidgetHelper* m_helper;
};

/// The base of the host's dialogs.
class KXFC_EXPORT KxDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KxDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    KxWidgetHelper* widgetHelper() const { return m_helper; }
    /// Whether the user can resize the window.
    void setSizingEnabled(bool enabled);

    /// Runs when the language has changed.
    virtual void retranslate() {}
    virtual void updateUiState() {}

private:
    KxWidgetHelper* m_helper;
};
