#pragma once

// The conversion engine relies on these texts as they stand, down to the blanks at the ends of lines.
// Each line is therefore quoted, with its tabs spelled out, where no editor or formatter tidies it.
// clang-format off

inline constexpr char AVS_HEADER[] =
    "# Import the standard header which load the modules/plugins to be used later.\n"
    "import(\"$HEADER\")\n"
    "SetMemoryMax(16)\n";

/// Any conversion of a 3D source. One pair of the lines that cut out the views becomes a comment. The
/// second view of a pair need not begin where the first one ends, as a picture in YUV is cut at even places.
inline constexpr char AVS_SHELL_3D_NEW[] =
    "clip = ffmpegSource(\"$FILENAME\", threads=$VideoThreads,atrack=$AudioTrack, seekmode = 3, cachefile = \"$FFINDEX\", colorspace = \"yv12\")\n"
    " \n"
    "$REM_TBbaseview\t= clip.crop(0, 0, $WIDTH, $HALF_HEIGHT) \n"
    "$REM_TBdependsview = clip.crop(0, $DEPENDS_TOP, $WIDTH, $HALF_HEIGHT)\n"
    "$REM_LRbaseview\t= clip.crop(0, 0, $HALF_WIDTH, $HEIGHT)\n"
    "$REM_LRdependsview\t= clip.crop($DEPENDS_LEFT, 0, $HALF_WIDTH, $HEIGHT)\n"
    "\n"
    "OutputWidth=$OutputWidth \n"
    "OutputHeight=$OutputHeight\n"
    "\n"
    "baseview = baseview.DisplayRatio($DisplayRatio)\n"
    "baseview = baseview.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "dependsview = dependsview.DisplayRatio($DisplayRatio)\n"
    "dependsview = dependsview.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "$VideoFormat\n"
    "Vpad=111\n"
    "$VideoStacked\n"
    "$VideoResize\n"
    "\n"
    "return $RETURN";

/// A 2D source with its views beside or above each other. They are two cuts of a widened picture, one
/// of which runs a frame ahead.
inline constexpr char AVS_SHELL_2D_NEW[] =
    "clip = ffmpegSource(\"$FILENAME\", threads=$VideoThreads,atrack=$AudioTrack, seekmode = 3, cachefile = \"$FFINDEX\", colorspace = \"yv12\")\n"
    " \n"
    " videoW = width(clip)\n"
    " videoH = height(clip)\n"
    " \n"
    " ResW = videoW + (videoW * $RATIO / 200)\n"
    " CropW = (ResW - videoW) / 2\n"
    " ResW = ResW - ResW % 4\n"
    " CropW = CropW - CropW % 4\n"
    " \n"
    " baseview = clip.swscale(width=ResW, height=videoH)\n"
    " dependsview = baseview \n"
    " ## Stretch the right frame to further the depth effect\n"
    " dependsview = DeleteFrame(dependsview, 0)\n"
    " dependsview = Crop(dependsview, 0, 0, videoW, videoH)\n"
    " \n"
    " ## Stretch the left frame to further the depth effect\n"
    " baseview = Crop(baseview, CropW, 0, videoW, videoH)\n"
    " \n"
    " \n"
    "OutputWidth=$OutputWidth \n"
    "OutputHeight=$OutputHeight\n"
    "\n"
    "baseview = baseview.DisplayRatio($DisplayRatio)\n"
    "baseview = baseview.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "dependsview = dependsview.DisplayRatio($DisplayRatio)\n"
    "dependsview = dependsview.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "$VideoFormat\n"
    "Vpad=111\n"
    "$VideoStacked\n"
    "$VideoResize\n"
    "return $RETURN";

/// A 2D source as an anaglyph.
inline constexpr char AVS_SHELL_COLOR_2D_NEW[] =
    "clip = ffmpegSource(\"$FILENAME\", threads=$VideoThreads,atrack=$AudioTrack, seekmode = 3, cachefile = \"$FFINDEX\", colorspace = \"rgb32\")\n"
    " \n"
    " videoW = width(clip)\n"
    " videoH = height(clip)\n"
    " \n"
    " ResW = videoW + (videoW * $RATIO / 200)\n"
    " CropW = (ResW - videoW) / 2\n"
    " ResW = ResW - ResW % 4\n"
    " CropW = CropW - CropW % 4\n"
    " \n"
    " f1 = clip.swscale(width=ResW, height=videoH)\n"
    " f2 = f1 \n"
    " ## Stretch the right frame to further the depth effect\n"
    " f1 = DeleteFrame(f1, 0)\n"
    " f1 = Crop(f1, 0, 0, videoW, videoH)\n"
    " \n"
    " ## Stretch the left frame to further the depth effect\n"
    " f2 = Crop(f2, CropW, 0, videoW, videoH)\n"
    " \n"
    " \n"
    "OutputWidth=$OutputWidth \n"
    "OutputHeight=$OutputHeight\n"
    "\n"
    "f1 = f1.DisplayRatio($DisplayRatio)\n"
    "f1 = f1.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "f2 = f2.DisplayRatio($DisplayRatio)\n"
    "f2 = f2.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "final = MergeRGB($PART2.ShowRed, $PART1.ShowGreen, $PART1.ShowBlue)\n"
    " final = final.swscale(colorspace=\"yv12\",width=OutputWidth,height=OutputHeight)\n"
    " return final";

/// A 2D source as alternating views. Neither the depth nor the swap has a say in it.
inline constexpr char AVS_SHELL_COLOR_2D_SHUTTER[] =
    "video2d = ffmpegSource(\"$FILENAME\", threads=$VideoThreads,atrack=$AudioTrack, seekmode = 3, cachefile = \"$FFINDEX\", colorspace = \"rgb32\")\n"
    " #swscale(width=1920, height=1080) \n"
    " \n"
    " video2d=ConvertFPS(video2d,$OutputFrameRate) \n"
    "\n"
    "videoW = width(video2d)\n"
    " videoH = height(video2d)\n"
    " \n"
    " ResW = videoW + (videoW / 100)\n"
    " CropW = (ResW - videoW) / 2\n"
    " \n"
    " f1 = video2d.swscale(width=ResW, height=videoH)\n"
    " f2 = f1 \n"
    " \n"
    " ## Stretch the right frame to further the depth effect\n"
    " f1 = DeleteFrame(f1, 0) \n"
    " f1 = Crop(f1, 0, 0, videoW, videoH)\n"
    " \n"
    " ## Stretch the left frame to further the depth effect\n"
    " f2 = Crop(f2, CropW, 0, videoW, videoH)\n"
    " \n"
    " \n"
    "OutputWidth=$OutputWidth \n"
    "OutputHeight=$OutputHeight\n"
    "\n"
    "f1 = f1.DisplayRatio($DisplayRatio)\n"
    "f1 = f1.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "f2 = f2.DisplayRatio($DisplayRatio)\n"
    "f2 = f2.ResizeLetterBox(OutputWidth, OutputHeight)\n"
    "\n"
    "\n"
    "video3d = Interleave(f2, f1)\n"
    " return video3d.swscale(colorspace=\"yv12\")";

/// The lines that make an anaglyph of a 3D source.
inline constexpr char AVS_SHELL_COLOR[] =
    "VideoStacked = MergeRGB($PART2.ShowRed, $PART1.ShowGreen, $PART1.ShowBlue)\n"
    " VideoStacked = VideoStacked.swscale(colorspace=\"yv12\",width=OutputWidth,height=OutputHeight)";

/// Squeeze a stacked pair of views into the size of one.
inline constexpr char AVS_SQUEEZE_WIDTH[] =
    "vw=width(baseview)\n"
    " vh = height(baseview)\n"
    " vw=vw - vw % 4\n"
    " VideoStacked=VideoStacked.swscale(width=vw, height=vh)";
inline constexpr char AVS_SQUEEZE_HEIGHT[] =
    "vw=width(baseview)\n"
    " vw=vw - vw % 4\n"
    " vh = height(baseview)\n"
    " VideoStacked=VideoStacked.swscale(width=vw, height=vh)";

// clang-format on
