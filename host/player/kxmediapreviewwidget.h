#pragma once

#include "foundation/kxwidget.h"
#include "player/kxglvideoplayer.h"
#include "player/kxmdatareceiverthread.h"
#include "player/previewcellinfo.h"
#include "player/transportcontrols.h"

class Playback;
class QHBoxLayout;

/// Plays one source with its sound, on a surface and with transport controls: its own, or those of the
/// page that embeds it. Nothing here waits for the source, so it may be reopened at every step of a drag.
/// Positions are milliseconds.
class KXMPLAYER_EXPORT KxMediaPreviewWidget : public KxWidget
{
    Q_OBJECT

public:
    /// The first four arguments are KxWidget's. With customLayout, it is left to a derived class to create
    /// the surface and the position slider and to lay everything out. The creator may be null.
    explicit KxMediaPreviewWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, bool window = false,
                                  bool sizingEnabled = false, bool customLayout = false,
                                  KxGlVideoPlayerCreator* creator = nullptr);
    ~KxMediaPreviewWidget() override;

    /// Its addPlayer and removePlayer choose the surfaces that get the frames.
    KxmDataReceiverThread* receiverThread() const;
    KxGlVideoPlayer* glPlayer() const { return m_glPlayer; }
    /// Puts a surface of the caller's in place of the widget's own, or gives the own one back. The own one
    /// is hidden meanwhile. Which of them gets frames is up to the receiver thread.
    void setGlPlayer(KxGlVideoPlayer* player);

    const TransportControls& controls() const { return m_controls; }
    /// Shows the state on the caller's controls from now on. Connecting their signals is up to the caller.
    void setControls(const TransportControls& controls);
    /// Hides the widget's own.
    void hideControls();

    /// Opens the source in place of the present one, stopped at its start. The old picture stays until
    /// the new one is there, or the reason why there is none.
    virtual void addUrl(const PreviewCellInfo& info);
    void clearUrls(bool clearPicture);
    /// Plays another file or script for the same source, from the same position and in the same state.
    void replaceUrl(const QString& url);

    /// True from addUrl on, unless it turns out that the source cannot be played.
    bool isOpened() const;
    bool isPlaying() const;
    bool isPaused() const;
    bool isMuted() const { return m_muted; }
    int volume() const { return m_volume; }
    int posPoint() const;
    int duration() const;
    /// The sound that goes with the picture on show.
    std::optional<SoundSource> sound() const;
    /// What the sound device multiplies the samples by.
    double soundLevel() const;

    void retranslate() override;

public slots:
    void play();
    void pause();
    /// Goes back to the first frame, as the end of the source does.
    void stop();
    void setPos(int position);
    void mute();
    void soundEnable();
    /// Up to TransportControls::kFullVolume.
    void setVolume(int volume);

protected:
    /// Does nothing when there is a surface already. With a creator, the surface may stay null.
    void createGlPlayer();
    void createProgressBar();
    QWidget* controlBar() const { return m_controlBar; }
    /// Puts the buttons, the volume and the time into the control bar, and returns its layout. What is added
    /// to it lies at the right end.
    QHBoxLayout* fillControlBar();

    void hideEvent(QHideEvent* event) override;

private:
    void createControls();
    void setUpOwnLayout();
    void showPlayback();
    void applySound();

    const std::unique_ptr<Playback> m_playback;
    PreviewCellInfo m_source;
    int m_volume = TransportControls::kFullVolume;
    bool m_muted = false;

    KxGlVideoPlayerCreator* const m_creator;
    KxGlVideoPlayer* m_ownGlPlayer = nullptr;
    QPointer<KxGlVideoPlayer> m_glPlayer;
    QWidget* const m_controlBar;
    TransportControls m_ownControls;
    TransportControls m_controls;
};
