#pragma once

#include "framework/base/export.h"

#include <QComboBox>

/// A colour picker. Its entries are the standard colours, the user's own, and last, when the colour
/// dialog is enabled, "More...", which adds one.
class KXEFFECTEDIT_EXPORT QtColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QtColorComboBox(QWidget* parent = nullptr, const char* name = nullptr);

    void setStandardColors();
    void insertUserDefinedColors(const QVector<QColor>& colors);
    /// Ignores an invalid colour.
    void addUserColor(const QColor& color);
    /// The flag is a user colour's number, or what retranslateUi knows a standard colour by.
    void insertColor(int index, const QColor& color, const QString& name, unsigned int flag);

    void setColorDialogEnabled(bool enabled);
    bool isColorDialogEnabled() const { return m_colorDialogEnabled; }

    /// The entries without "More...".
    int colorCount() const;
    QColor color(int index) const;
    QColor currentColor() const { return color(currentIndex()); }
    /// Changes nothing unless an entry has that colour.
    void setCurrentColor(const QColor& color);

    void retranslateUi();
    QSize sizeHint() const override;
    void showPopup() override;

signals:
    void activated(const QColor& color);
    void highlighted(const QColor& color);
    void addUserDefinedColor(const QColor& color);

private slots:
    void emitActivatedColor(int index);
    void emitHighlightedColor(int index);

private:
    void appendUserColor(const QColor& color);
    void chooseInDialog();
    QSize sizeFor(const QString& text) const;
    static QString nameOf(unsigned int flag);

    QColor m_lastColor; ///< What a cancelled colour dialog goes back to.
    unsigned int m_userCount = 0;
    bool m_colorDialogEnabled = false;
};
