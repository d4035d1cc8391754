#pragma once

#include "effectplayer/kxmeffectpreviewwidget.h"
#include "preview/surfaceassistants.h"

#include <QStyle>

class KxCompareEditPreviewHandler;
class QToolButton;

/// The preview of the effect editing dialog. It shows the edited picture alone or under the original, and
/// lets the assistant of the model's current effect type work on it: in the comparing preview, on the
/// original.
class KxEffectEditPlayer : public KxmEffectPreviewWidget
{
    Q_OBJECT

public:
    KxEffectEditPlayer(QWidget* parent, Qt::WindowFlags flags, bool window, bool sizingEnabled);
    ~KxEffectEditPlayer() override;

    /// To be called once, right after construction.
    void setupLayout();
    void retranslateUi();
    /// Gives the keyboard focus to the play button.
    void setPlayDefault();
    /// Ends the typing of a text on the picture, during which the model marks that watermark as not drawn.
    void closeEditor();

    void addUrl(const PreviewCellInfo& info) override;
    virtual void addUrl(const QString& url, const QString& displayName, qint64 startTime, qint64 endTime,
                        qint64 duration, bool trimmed, const QVariant& options);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) override;

public slots:
    /// Opens the last source again.
    void slotResetPlayer();
    void slotResetPlayerForAudioEffect();

signals:
    /// The host writes a script with the chosen sound to that file and hands it to replaceUrl, both before
    /// it returns.
    void resetPalyerForAudioEffect(const KxEffectModel* data, const QString& scriptFile);
    void switchPresentMode(bool forEdit);

private slots:
    void on_change_presentMode();
    void modelChanged();
    void switchEditAssistant(const QString& type);

private:
    QToolButton* createModeButton(const char* name, QStyle::StandardPixmap icon);
    QLabel* createCaption();
    void setUpSurface(KxGlVideoPlayer* surface);
    void createPrimitivePlayer();
    void showMode();
    void resetCursors();
    void adjustPlayerPos();

    QToolButton* const m_editButton;
    QToolButton* const m_compareButton;
    QLabel* const m_originalCaption;
    QLabel* const m_outputCaption;
    KxWidget* m_container = nullptr; ///< Of the surfaces and captions, which are placed by hand.

    SurfaceAssistants m_editAssistants;
    SurfaceAssistants m_compareAssistants;
    bool m_comparing = false;
    std::unique_ptr<KxCompareEditPreviewHandler> m_compareHandler;
    PreviewCellInfo m_keptSource;
};

/// Leaves the original picture as it is, and draws on it only what is being edited.
class KxCompareEditPreviewHandler : public KxmAbstractPreviewHandler
{
public:
    KxCompareEditPreviewHandler(const SurfaceAssistants& assistants, KxEffectEditPlayer& player);

    bool needResize(const QSize& /*sourceSize*/) override { return false; }
    void postDraw(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) override;

private:
    const SurfaceAssistants& m_assistants;
    KxEffectEditPlayer& m_player;
};

/// For a preview widget that is to have no surface of its own.
class GlVideoPlayerCreator : public KxGlVideoPlayerCreator
{
public:
    KxGlVideoPlayer* create() override { return nullptr; }
    void destroy(KxGlVideoPlayer** player) override;
};

extern GlVideoPlayerCreator origlCreator;
