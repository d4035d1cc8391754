#pragma once

#include "framework/base/export.h"

#include <QMap>
#include <QWidget>

#include <memory>

class Kx3DEffectDialogPrivate;
class KxMediaPreviewWidget;
class KxmTaskItem;
class QTimer;
class QToolButton;
enum class StereoFormat;

/// The wizard's page with the preview, on which the user chooses the layout of the source or of the
/// output, the depth, the swap and the size. Each choice saves a new script and previews it.
class KXEFFECTEDIT_EXPORT Kx3DEffectDialog : public QWidget
{
    Q_OBJECT

public:
    /// The wizard does not use the last two.
    enum Step { Introduction, Convert2DTo3D, SourceLayout, Convert3DTo3D, SourceLayoutFor2D, Convert3DTo2D };

    /// The item stays the host's, and may be null.
    explicit Kx3DEffectDialog(KxmTaskItem* item, QWidget* parent = nullptr);
    ~Kx3DEffectDialog() override;

    void setItem(KxmTaskItem* newItem);
    KxMediaPreviewWidget* previewWidget() const { return preview; }
    /// Draws the frames of that preview on this page.
    void resetPlayer(KxMediaPreviewWidget* other);
    void retranslate();

    void set3DSrc(bool stereo);
    bool get3DSrc() const;
    void setSrcPage(bool srcPage);
    /// Forgets the layout of the source.
    void initSrcMode();
    void setCurrentStep(int step);
    /// Whether depth, swap and size can be changed.
    void setDepthVisible(bool visible);

    /// These keep the layouts of a 3D-to-3D conversion while the user goes back and forth. Each does
    /// nothing unless it is given the step on which its layout is chosen.
    void set3DSrcTypeState(int step);
    void set3DDestTypeState(int step);
    void restore3DSrcTypeState(int step);
    void restore3DDestTypeState(int step);
    void clear3DTypeState();
    /// Guesses the layout of the source from its shape.
    void init3DSrcTypeState(int step);

    /// Null while no output is being chosen.
    QToolButton* currentCheckedBtn() const;
    void buttonCheckStatus(QToolButton* button);
    /// Acts on a change of that control or, without one, on the choice of a source layout.
    void showModel(QObject* control, QObject* sourceButton);
    /// Loads the preview again, and carries on where it was.
    void refreshVideo();

    /// Records the item's setting, for set3DRestore to put back.
    void set3DInit();
    /// False, with nothing confirmed, when the script cannot be saved.
    bool set3DFinish();
    void set3DRestore();
    void remove3DEffect();
    /// The part of set3DInit that leaves the controls alone.
    void recordSetting();
    /// Restores the setting only if it has been edited since it was last recorded or decided.
    void dropEdits();

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void initConnect();
    void slotShowModel();
    void slotSwapImage(bool bSwap);
    void slotDepth(int value);
    void play();
    void pause();
    void stop();
    void movePrevious();
    void moveNext();
    void mute();
    void unmute();
    void setPos(int newpos);
    void setVolume(int value);
    void slotSliderActionTriggered(int action);
    void slotOutputSize(const QString& text);

private:
    friend class Kx3DEffectDialogPrivate;

    void preselectStoredOutput();
    void preselectStoredSource();
    void settleEdits();
    void showSwap();

    bool is3DSrc = false;
    bool initialized = false;
    QMap<QString, StereoFormat> typeStates;
    KxmTaskItem* item;
    KxMediaPreviewWidget* preview = nullptr;
    QTimer* const swapPause;  ///< Runs for a while after the preview has followed the swap box.
    bool swapPending = false; ///< The box has been toggled since.
    const std::unique_ptr<Kx3DEffectDialogPrivate> d;
};
