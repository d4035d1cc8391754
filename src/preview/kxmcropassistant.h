#pragma once

#include "preview/cropgestures.h"
#include "preview/kxmeffecteditassistant.h"

/// Lets the user edit the crop area on the picture: by its handles, by the arrow keys, by zooming it with
/// the wheel or Plus and Minus, and by drawing a band with the right button.
class KxmCropAssistant : public KxmEffectEditAssistant
{
    Q_OBJECT

public:
    KxmCropAssistant(QWidget* widget, QObject* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void eventProcess(QEvent* event) override;
    bool AssistantCanuse() override;
    void modelAttached() override;
    void drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect) override;
    QString hitTest(const QPoint& pos) override;

    /// The stored area in a frame of that size. While the panel fits it to a new ratio, this also centres
    /// it where it was.
    QRect cropRect(const QSize& size);
    /// The ratio to keep, as the area is displayed.
    double getRatio() const;

private:
    void slotHitposChanged(const QString& hitPos) override;
    void slotPosChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event) override;
    void slotEffectDataChanged(const QString& type, const QString& key, const QVariant& val,
                               int pos) override;

    QRect processCropAreaMove(int dx, int dy, const QRect& rect) const;
    QRect processWidthChanged(int delta, const QRect& rect, bool leftEdge) const;
    QRect processHeightChanged(int delta, const QRect& rect, bool topEdge) const;
    QRect processWidthAndHeightChanged(int dx, int dy, const QRect& rect, const QString& hitPos) const;
    void processCropAreaZoom(bool zoomIn);
    /// Refuses an area that leaves the frame or is too small.
    void setCropData(const QRect& rect);

    void getVirtualCropLineColor();
    void getVirtualCropArea(const QRect& frameRect);
    void applayVirtualCrop();
    void drawVirtualCropLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect) const;

    bool hasPicture() const;
    /// The picture's turn as far as the area's coordinates are concerned.
    int rotation() const;
    CropGestures::Limits limits() const;
    QVariant stored(const char* key) const;
    void store(const char* key, int value);
    void storeArea(const QRect& area);

    QSize m_minimumSize{16, 16};
    QRect m_handleRect; ///< On the surface, as last drawn.
    /// The area when the gesture began: its centre and its own ratio hold throughout.
    QRectF m_pressSnapshot;
    QRect m_zoomedArea; ///< What the last zoom step left; a step from there goes on with the same gesture.

    bool m_bandActive = false;
    QPoint m_bandStart; ///< The band is in the surface's pixels.
    QPoint m_bandEnd;
    QRect m_bandRect;
    QColor m_bandLineColor = Qt::white;
};
