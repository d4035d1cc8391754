#pragma once

#include "preview/kxmeffecteditassistant.h"

#include <QTimer>

class QLineEdit;

/// Selects, moves and deletes watermarks on the picture, resizes those that are pictures, and opens an
/// editor over those that are texts. It and the watermark panel follow each other's current row through the
/// model's current sub-item.
///
/// The editor and the drawing are in kxmwatermarkassistant_editor.cpp.
class KxmWatermarkAssistant : public KxmEffectEditAssistant
{
    Q_OBJECT

public:
    KxmWatermarkAssistant(QWidget* widget, QObject* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void eventProcess(QEvent* event) override;

    bool AssistantCanuse() override;
    void drawHelpLine(QPainter* painter, const QSize& sourceSize, const QRect& frameRect) override;
    QString hitTest(const QPoint& pos) override;
    void endEditing() override { textEditFinished(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void slotHitposChanged(const QString& hitPos) override;
    void slotPosChanged(const QString& hitPos, int xOffset, int yOffset, QEvent* event) override;
    void slotEffectDataChanged(const QString& type, const QString& key, const QVariant& val,
                               int pos) override;
    void slotWatermarkItemChanged(const QString& type, int pos);
    void slotModelChanged(KxEffectModel* oldModel, KxEffectModel* newModel);

    /// Null when there is no such row, as for -1.
    const KxEffectItemData* watermark(int row) const;
    /// Invalid when there is no such row.
    QVariant stored(const QString& key, int row) const;
    void store(const QString& key, const QVariant& value, int row);
    bool isDrawn(int row) const;
    bool IsTextWatermark(int row) const;

    void getAllItemRect();
    /// Null for a row that is not drawn.
    QRect getItemRect(int row) const;
    /// The topmost row at that point of the surface, or -1.
    int onWhichWatermark(const QPoint& pos, bool withMargin) const;
    void swithToWatermark(int row, bool notify);

    bool getImageWMSizeLimit(int row, QSize& minSize, QSize& maxSize) const;
    // The offsets are in the surface's pixels.
    void processWatermarkItemMoved(int row, int dx, int dy);
    void processWatermarkItemWidthChanged(int row, int dx);
    void processWatermarkItemHeightChanged(int row, int dy);
    void dragCorner(int row, int dx, int dy);

    void createEditor();
    bool isEditing() const { return m_editedItem; }
    void showTextWaterEditor(int row);
    QFont getFont(int row) const;
    void setEditorFont(int row);
    void replacedEditor(int row);
    void slotLayoutEditor();
    void followInEditor(const QString& key, const QVariant& value);
    void textWatermarkContentChanged(const QString& text);
    void textEditFinished();

    void getAcitveItemLineColor();
    /// In source pixels; none when no guide lines are to be drawn.
    std::optional<QPoint> guidePosition() const;

    int m_currentRow = -1;
    QList<QRect> m_itemRects; ///< One for each row, in source pixels.
    bool m_frameShown = true;
    QColor m_activeItemColor = Qt::white;

    QPointer<QLineEdit> m_editor; ///< The widget owns it.
    QTimer m_layoutTimer;
    /// What the editor was opened for. By the time it closes, the row may have moved or gone and another
    /// model may be bound, so the item is only ever looked for among the rows, and never read.
    const KxEffectItemData* m_editedItem = nullptr;
    QPointer<KxEffectModel> m_editedModel;
};
