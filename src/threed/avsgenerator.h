#pragma once

#include "framework/base/export.h"
#include "threed/stereoformat.h"

#include <QString>

/// All that the text of a 3D script depends on.
struct ScriptSettings
{
    /// Only a 3D source has scripts for the last two.
    enum class Purpose { Output3D, Output2D, SourceChoice };

    bool is3DSrc = false;
    Purpose purpose = Purpose::Output3D;
    StereoFormat source = StereoFormat::Source2D;
    StereoFormat output = StereoFormat::Anaglyph;
    QSize sourceSize;
    double sourceAspectRatio = 0; ///< The shape of the source's frame on screen; 0 for square pixels.
    QSize viewSize;               ///< Of one view of the output.
    int depth = 0;                ///< How far a 2D picture is widened, in half per cent.
    bool swapChecked = false;
    bool swapHidden = false; ///< Only the anaglyph of a 3D source heeds a hidden swap box.
    double frameRate = 0;
    int audioIndex = -1;
    int threads = 1;
    QString sourcePath;
    QString indexPath;
    QString applicationDir; ///< The engine's header script is installed below it.
};

/// The way in which a script joins its two views. Where the name is that of a StereoFormat, so is the code.
enum class ShellContentType {
    Anaglyph = 1,
    AnaglyphOf2D = 2,
    SideBySide = 3,
    SideBySideOf2D = 4,
    SideBySideHalf = 5,
    LeftView = 6,
    RightView = 7,
    TopBottom = 8,
    TopBottomOf2D = 9,
    TopBottomHalf = 10,
    TopView = 11,
    BottomView = 12,
    Sequential = 14,
};

/// May be none of the named values, for an output that is no layout.
ShellContentType shellContentType(const ScriptSettings& settings);
/// False when the script keeps the placeholders of its layout, for want of one.
bool hasOutputLayout(ShellContentType content);
/// The template for that conversion; that of a 2D source has its depth filled in.
QString scriptTemplate(const ScriptSettings& settings);
/// The lines that merge the views of a 3D source into an anaglyph.
QString anaglyphLines(bool swapped);
/// The largest size of one view that a script can make within that one: its width a multiple of 4, and
/// its height even.
QSize scriptViewSize(const QSize& view);
/// Fills the rest of a template and puts the header in front. The colour area holds the anaglyph's lines.
/// The view gets the script's size for the one requested.
QString completeScript(const QString& text, ShellContentType content, const QString& colorArea,
                       const ScriptSettings& requested);
/// All of the above in one go, for a script that is made without the 3D page.
QString composeScript(const ScriptSettings& settings);

/// The number of processors, which is how many decoder threads a script asks for.
KXEFFECTEDIT_EXPORT int cpuNumber();
