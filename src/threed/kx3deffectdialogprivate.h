#pragma once

#include "threed/avsgenerator.h"
#include "threed/kx3deffectdialog.h"
#include "threed/storedsetting.h"

class KxGlVideoPlayer;
struct PreviewCellInfo;
class QComboBox;
class QLabel;
class Ui_Kx3DDialog;

/// The form of the 3D page and the state behind it: what each step shows, the sizes, and the script
/// and preview that follow from them.
class KXEFFECTEDIT_EXPORT Kx3DEffectDialogPrivate
{
public:
    enum class ShowType { SourceLayout = 1, Output2D, Output3D };

    explicit Kx3DEffectDialogPrivate(Kx3DEffectDialog* dialog);
    ~Kx3DEffectDialogPrivate();

    /// Hands the form's surface and transport controls to the preview.
    void setRelatedUI();
    void setButtonVisible(bool visible);
    /// Also saves the script of the step and previews it.
    void setShowType(ShowType kind);
    void showTitle();
    /// Puts the size box, or the label in its place, in that row, and the frame size below it.
    void placeSizes(bool editable, int row);
    void showDepth(int depth);

    QMap<StereoFormat, QToolButton*> layoutButtons() const;
    /// None when no button is checked.
    StereoFormat checkedLayout() const;

    /// Offers the source's size, the one that the conversion asks for, and the usual ones.
    void fillSizeBox(const QString& requested);
    void setOutputSize(const QSize& size);
    void changeFrameSize(StereoFormat type);
    void changeDisplaySize(StereoFormat);
    /// The output size of one view, which is also stored in the item.
    void getWidthHeightBySrcMode(int& width, int& height);
    /// The size of one view of the source; left as passed while its layout is unknown.
    void getSrcWidthHeight(int& width, int& height) const;
    double getSrcDisplayRation() const;
    void setIsSetOutputSize(bool chosen);
    bool getIsSetOutputSize() const;
    void setPreviewInfo();

    /// Composes the script for that output and saves it; false when it could not be saved.
    bool makeAVSScript(bool is3DSrc, StereoFormat type);
    /// Puts the template into script. On the source page, type becomes the layout of the source.
    ShellContentType shellSrcContentType(bool is3DSrc, StereoFormat type);
    QString srcColorArea(StereoFormat) const;
    bool saveAvsShell(const QString& text);
    /// With the UUID not in braces.
    static QString makeUniqueFileName(const QString& dir, const QString& extension);
    static QString getAVSScriptGeneratorTempPath(const QString& base, bool create);

    /// Without an item these read nothing and write nothing.
    QVariant itemValue(const char* key) const;
    StereoFormat itemLayout(const char* key) const;
    void setItemValue(const char* key, const QVariant& value);

    const std::unique_ptr<Ui_Kx3DDialog> ui;
    bool isSetOutputSize = false; ///< Until the user chooses one, the output size follows the source.
    int outputWidth = 0;
    int outputHeight = 0;
    int srcWidth = 0;
    int srcHeight = 0;
    StereoFormat srcModel = StereoFormat::None;
    StereoFormat destModel = StereoFormat::Anaglyph;
    int step = Kx3DEffectDialog::Introduction;
    bool srcPage = false;
    QString script;
    QComboBox* comboxResolution = nullptr;
    QLabel* labelDisplayResolution = nullptr;
    KxGlVideoPlayer* savedPlayer = nullptr; ///< The preview's own surface.
    Kx3DEffectDialog* const q;
    int audioIndex = -1;
    std::optional<StoredSetting> setting; ///< There whenever the page has an item.

private:
    void initUI();
    QSize srcSize() const { return {srcWidth, srcHeight}; }
    /// Whether the views of the source can be told apart, or it has only one.
    bool isSrcModelKnown() const;
    void followSource(const QSize& view);
    QString sourcePath() const;
    /// What the host tells of the source, its shape on screen among it.
    PreviewCellInfo hostPreview() const;
    ScriptSettings scriptSettings(bool is3DSrc, StereoFormat type) const;
    void renewIndexFile();

    std::optional<ShowType> m_shownType;
};

/// Matches what the size box accepts.
inline constexpr char kSizePattern[] = "\\d{2,5}x\\d{2,5}";
