#pragma once

#include "effectdata/kxeffectmodel.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

/// The base of the assistants with which the user edits an effect on the picture itself. It turns the
/// input of one video surface into two notices: another part lies under the mouse, and that part was
/// moved. A derived class finds and draws the parts, and writes the moves into the model.
///
/// Override the virtual slots as plain members.
class KxmEffectEditAssistant : public QObject
{
    Q_OBJECT

public:
    /// The hit position where there is nothing to grab.
    static constexpr char kHitNone[] = "hit_none";

    /// The widget is the surface, and may be null.
    KxmEffectEditAssistant(QWidget* widget, QObject* parent);

    KxEffectModel* model() const { return m_model; }
    void setModel(KxEffectModel* model);
    void updateMappingInfo(const QRect& frameRect, const QSize& sourceSize);

    void getColorFromIni();
    /// Reads "red,green,blue"; anything else gives an invalid colour.
    static QColor QColorFromString(const QString& text);

    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    /// Gets every other event of the surface.
    virtual void eventProcess(QEvent* /*event*/) {}

    /// The player routes input to an assistant, and has it draw, only while this is true.
    virtual bool AssistantCanuse() = 0;
    virtual void modelAttached() {}
    /// Ends what is being typed on the picture and stores it, wherever the focus is.
    virtual void endEditing() {}
    /// Must begin with updateMappingInfo.
    virtual void drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect) = 0;
    virtual QString hitTest(const QPoint& pos) = 0;

signals:
    /// The offsets are in the surface's pixels. The event tells a key from a drag.
    void posChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event);
    void hitposChanged(const QString& hitPos);
    void modelChanged(KxEffectModel* oldModel, KxEffectModel* newModel);

protected:
    /// Whether a model is bound in which that effect type is switched on.
    bool isSwitchedOn(const QString& type) const;

    QPoint toDisplay(const QPoint& sourcePoint) const;
    QRect toDisplay(const QRect& sourceRect) const;
    QPoint toSource(const QPoint& displayPoint) const;
    /// An offset on the surface in source pixels: at least one along each axis on which it is not 0.
    QPoint sourceOffset(int xOffset, int yOffset) const;

    /// The pen width of help lines on something of that length on the surface; 0 is the thinnest.
    static int helpLineWidth(int length);
    /// The skin's colour of that name, where it has a valid one.
    static QColor skinColor(const QString& key, const QColor& fallback);
    /// Both do nothing without a widget.
    void setCursor(Qt::CursorShape shape);
    void updateWidget();

    QRect m_frameRect; ///< Where the picture lay on the surface when it was last drawn.
    QSize m_sourceSize;
    const QPointer<QWidget> m_widget;
    QString m_hitPos = kHitNone;
    QPoint m_lastPos;
    QColor m_helpLineColor = Qt::red;

private slots:
    virtual void slotHitposChanged(const QString& hitPos);
    virtual void slotPosChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event);
    virtual void slotEffectDataChanged(const QString& type, const QString& key, const QVariant& val, int pos);

private:
    void changeHitPos(const QString& hitPos);

    QPointer<KxEffectModel> m_model; ///< The dialog owns it.
    QPoint m_dragged;                ///< The way of the present drag before this step, on the surface.
};
