#pragma once

#include "effectdata/kxeffectitemdata.h"

#include <QObject>

class KxNumberBox;
class KxSliderPair;
class Ui_EffectSubtitleSetting;

/// The controls below the subtitle panel's list. It shows the track that it is given and reports what the
/// user changes; which track that is, and the model, are the panel's business.
class SubtitleStyleEditor : public QObject
{
    Q_OBJECT

public:
    /// The form must be set up on the panel, and outlive the editor.
    SubtitleStyleEditor(const Ui_EffectSubtitleSetting& ui, const EffectControlItem* record, QWidget* panel);

    /// Whether the track is a disc's stream, of which only colours, transparency and height can be set.
    static bool isDiscStream(const KxEffectItemData& track);

    void changePosLimit(const QSize& videoSize);

    // Showing reports no edit.
    void showDefaults(const QString& type);
    void showTrack(const KxEffectItemData& track);
    /// Ignores a key that has no control.
    void showValue(const QString& key, const QVariant& value);

    /// Shows the rows that the product line has for a stream, or for a file.
    void showSubtitleColorSetting(bool embedded);
    /// The choice to save as a stream, and that between the original style and the user's.
    void showStyleFrames(bool visible);

    void enableSettings(bool on);
    /// Narrows enableSettings down to what the track's choice of style leaves to edit.
    void enableStyleOf(const KxEffectItemData& track, bool on);

    void retranslateUi();

signals:
    void edited(const QString& key, const QVariant& value);
    /// A typed number was out of range; its box shows the stored one again.
    void refused(const QString& key, int minimum, int maximum);

private:
    void Init(const EffectControlItem* record);
    void connectSignalSlots();
    void showDVDSubtitleColorSetting(bool dvd);
    void showQvlSubtitleColorSetting();
    void userDefinedSubChanging(bool on);
    void slot_onUseUserDefinedSubChanging(bool checked);

    const Ui_EffectSubtitleSetting& m_ui;
    QWidget* m_panel;
    // Each belongs to its control.
    KxSliderPair* m_transparency;
    KxSliderPair* m_vPosition;
    KxSliderPair* m_hPosition;
    KxNumberBox* m_fontSize;
    KxNumberBox* m_frameSize;
    KxNumberBox* m_lineMargin;
    int m_videoHeight = 0;
};
