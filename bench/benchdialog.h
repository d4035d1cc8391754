#pragma once

#include "effectplayer/kxmeffectpreviewwidget.h"
#include "framework/dialog/kxeffecteditdialog.h"

#include <functional>

inline constexpr QSize kSurfaceSize(960, 540);

/// Times what a preview shows on its surface, up to the painted picture.
class SurfaceWatch : public QObject
{
public:
    SurfaceWatch(KxMediaPreviewWidget& preview, KxGlVideoPlayer& surface);

    /// From the action until the surface has been painted with all that it asked for.
    double millisecondsToPaint(const std::function<void()>& action);
    /// Paints that many frames from the start on, each as soon as it is there.
    double millisecondsToPlay(int frames);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KxMediaPreviewWidget& m_preview;
    bool m_painted = false;
};

/// The effect dialog as a host opens it: on a clip, with all its panels made and a surface of kSurfaceSize.
class BenchDialog : public KxEffectEditDialog
{
public:
    explicit BenchDialog(const QString& clip);

    /// Moves to another item of the clip, and waits for its picture.
    void open(std::unique_ptr<KxEffectModel> model);
    void setColor(const char* key, int value);

    KxmEffectPreviewWidget& preview;
    SurfaceWatch watch;

private:
    QVariantMap m_info;
};

/// The 3D wizard's preview as it plays the anaglyph that the wizard makes of a 2D clip, on a surface of
/// kSurfaceSize.
class WizardPreview
{
public:
    WizardPreview();

    /// The script as the wizard writes it, with an output size that follows the source.
    static QString anaglyphScript(const QString& video, const QSize& size);
    /// Until the script's first picture has been painted.
    double millisecondsToOpen(const QString& script);

    KxMediaPreviewWidget preview;
    SurfaceWatch watch;
};
