#pragma once

#include "preview/kxmeffecteditassistant.h"

/// Shows the height of the selected subtitle track as a line across the surface, which the user moves up
/// and down with the mouse or the keys.
class KxmSubtitleAssistant : public KxmEffectEditAssistant
{
    Q_OBJECT

public:
    static constexpr char kHitLine[] = "v";

    KxmSubtitleAssistant(QWidget* widget, QObject* parent);

    void mousePressEvent(QMouseEvent* event) override;
    bool AssistantCanuse() override;
    void drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect) override;
    /// The line can be grabbed even while it is not drawn.
    QString hitTest(const QPoint& pos) override;

    /// The row of the first selected track, or -1.
    int getValidSubtitle() const;
    /// Whether that track has a style of the user's.
    bool getCustomStyleSubtitle() const;

private slots:
    void slotModelChanged(KxEffectModel* oldModel, KxEffectModel* newModel);

private:
    void slotHitposChanged(const QString& hitPos) override;
    void slotPosChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event) override;
    void slotEffectDataChanged(const QString& type, const QString& key, const QVariant& val,
                               int pos) override;

    bool hasTrack() const;
    /// In source pixels; needs a track.
    QPoint position() const;

    int m_trackRow = -1; ///< The track that was selected last.
    bool m_customStyle = true;
};
