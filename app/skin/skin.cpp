#include "app/skin/skin.h"

#include "foundation/kxapplication.h"
#include "foundation/kxwidget.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QProxyStyle>

namespace {

constexpr QSize kRowPictureSize(16, 16);

/// The icon of each textless button and row picture of the library, by object name.
const QHash<QString, QString> kFaces{
    {"btnRotation", "rotate-clockwise"},
    {"btnContraRotation", "rotate-counterclockwise"},
    {"btnHFlip", "flip-horizontal"},
    {"btnVFlip", "flip-vertical"},
    {"moveUpBtn", "move-up"},
    {"moveDownBtn", "move-down"},
    {"addTextWmBtn", "add-text"},
    {"addImageWmBtn", "add-picture"},
    {"addTrackBtn", "add"},
    {"addSubFileBtn", "add"},
    {"delWmBtn", "delete"},
    {"delAudioTrackBtn", "delete"},
    {"delSubtitleBtn", "delete"},
    {"qvl_preview_edit_btn", "preview-single"},
    {"qvl_preview_compare_btn", "preview-compare"},
    {"btnColorShow", "stereo-anaglyph"},
    {"btnHSplit", "stereo-side-by-side"},
    {"btnHSplitHalf", "stereo-side-by-side-half"},
    {"btnVSplit", "stereo-top-bottom"},
    {"btnVSplitHalf", "stereo-top-bottom-half"},
    {"btnShutter3d", "stereo-sequential"},
    {"btnStart", "play"},
    {"previewPlayButton", "play"},
    {"btnPause", "pause"},
    {"previewPauseButton", "pause"},
    {"btnStop", "stop"},
    {"previewStopButton", "stop"},
    {"btnMute", "sound"},
    {"previewMuteButton", "sound"},
    {"btnUnMute", "sound-off"},
    {"previewSoundOnButton", "sound-off"},
    {"effectedit_video_effect", "effect"},
    {"effectedit_text_wm", "text"},
    {"effectedit_image_wm", "picture"},
    {"effectedit_subtitle_embeded", "subtitle"},
    {"effectedit_audio_embeded", "audio"},
    {"effectedit_subtitle_custom", "file"},
    {"effectedit_audio_custom", "file"},
};

QString readStyleSheet()
{
    QFile file(":/skin.qss");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Fusion in a light palette, which gives the library's widgets their faces and its tools the style sheet
/// as they are polished, so that a host has nothing to do for each window that it makes.
///
/// The faces and the palette are here rather than in the style sheet or on the application, because Qt's
/// pixmap cache keeps a key for every icon and every palette that it has drawn with, for good: a sheet makes
/// new icons each time that a window parses it, and a palette set on the application is copied into each
/// widget under a sheet.
class SkinStyle : public QProxyStyle
{
public:
    SkinStyle()
        : QProxyStyle("Fusion")
    {}

    // The icons are drawn for a light window, whatever the desktop's theme.
    void polish(QPalette& palette) override { palette = standardPalette(); }

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        // Each tool's window, the effect dialog or the wizard, gets the sheet, and its parts and boxes with
        // it. Not the application: Qt keeps what it has worked out for the inner parts of spin and combo
        // boxes until no style sheet is left, so an application's sheet would keep some of every dialog ever
        // opened. The window is polished again under its sheet, which it then has.
        if (qobject_cast<KxDialog*>(widget) && widget->styleSheet().isEmpty())
            widget->setStyleSheet(m_styleSheet);

        const QString face = kFaces.value(widget->objectName());
        if (face.isEmpty())
            return;
        QIcon& icon = m_icons[face];
        if (icon.isNull())
            icon = QIcon(QString(":/icons/%1.svg").arg(face));
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setIcon(icon);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setAlignment(Qt::AlignCenter);
            label->setPixmap(icon.pixmap(kRowPictureSize, label->devicePixelRatio()));
        }
    }

    using QProxyStyle::polish;

private:
    QHash<QString, QIcon> m_icons; ///< Made once, so that the cache finds their pictures again.
    const QString m_styleSheet = readStyleSheet();
};

} // namespace

void applySkin()
{
    QApplication::setStyle(new SkinStyle);
    QApplication::setWindowIcon(QIcon(":/icons/effect.svg"));

    KxApplication::setSkin(KxSkin({
        {"tabitem_height", "50"},
        {"helpline_color", "255,214,10"},
        {"virtualline_color", "255,255,255"},
        {"activeitem_color", "255,255,255"},
    }));
}
