#pragma once

#include "effectdata/effectkeys.h"
#include "effectdata/kxeffectitemdata.h"

#include <QColor>
#include <QFont>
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

    void changePosLimit(const QSize& videoSize);

    // Showing reports no edit.
    void showDefaults(const QString& type);
    void showTrack(const KxEffectItemData& track);
    /// Follows one notice of the model; stroke width, line spacing and the choices wait for showTrack.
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
    void showQvlSubtitleColorSetting(bool);
    void userDefinedSubChanging(bool on);
    void setFontSizeForCombox(int fontsize);
    void setLinemarginForCombox(int margin);
    void setFrameSubSizeForCombox(int margin);

    void on_transChanged(int val) { emit edited(SubtitleKey::Transparency, val); }
    void on_vPositionChanged(int val) { emit edited(SubtitleKey::VPosition, val); }
    void on_hPositionChanged(int val) { emit edited(SubtitleKey::HPosition, val); }
    void on_fontChanged(const QFont& font) { emit edited(SubtitleKey::FontName, font); }
    void on_colorChanged(const QColor& color) { emit edited(SubtitleKey::FontColor, color); }
    void on_framecolorChanged(const QColor& color) { emit edited(SubtitleKey::FrameColor, color); }
    void on_fontsizeChanged(int size) { emit edited(SubtitleKey::FontSize, size); }
    void on_framesizeChanged(int width) { emit edited(SubtitleKey::FrameSize, width); }
    void on_linemarginChanged(int margin) { emit edited(SubtitleKey::LineMargin, margin); }
    void on_fontsyleChanged(int index);
    void on_userAddColor(const QColor& clr);
    void on_userAddFrameColor(const QColor& clr);
    void slot_onSaveAsStreamChanging(bool checked) { emit edited(SubtitleKey::SaveAsStream, checked); }
    void slot_onUseUserDefinedSubChanging(bool checked);
    void slot_onUseOriginalStyleChanging(bool checked) { slot_onUseUserDefinedSubChanging(!checked); }
    // Each of these two is named after the style that the click leaves.
    void slot_useDVDUserDefinedFontStyle(bool) { emit edited(SubtitleKey::UseDefaultFontStyle, true); }
    void slot_useDVDDefaultFontStyle(bool) { emit edited(SubtitleKey::UseDefaultFontStyle, false); }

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
