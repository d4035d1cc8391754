# What a host gets: the libraries, their public headers, and the package KxEffectEdit.
include(CMakePackageConfigHelpers)

set(include_dir ${CMAKE_INSTALL_INCLUDEDIR}/kxeffectedit)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/KxEffectEdit)

get_property(libraries GLOBAL PROPERTY KX_HOST_LIBRARIES)
list(APPEND libraries kxeffectedit)
set_target_properties(${libraries} PROPERTIES INSTALL_RPATH $ORIGIN)
target_compile_features(kxfc PUBLIC cxx_std_20)
install(TARGETS ${libraries} EXPORT KxEffectEditTargets INCLUDES DESTINATION ${include_dir})
install(TARGETS kxminfo) # The audio panel looks for it beside the host's program.
file(RELATIVE_PATH bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(kxminfo PROPERTIES INSTALL_RPATH $ORIGIN/${bin_to_lib})

set(public_headers
    host/effectdata/effectcontrolitem.h
    host/effectdata/effectkeys.h
    host/effectdata/kxeffectitemdata.h
    host/effectdata/kxeffectmodel.h
    host/effectdata/sourceinfo.h
    host/foundation/kxapplication.h
    host/foundation/kxlog.h
    host/foundation/kxmessagebox.h
    host/foundation/kxpaths.h
    host/foundation/kxpref.h
    host/foundation/kxskin.h
    host/foundation/kxwidget.h
    host/foundation/kxwidgethelper.h
    host/media/framerate.h
    host/media/mediaprobe.h
    host/media/picturefilter.h
    host/media/playbackplan.h
    host/media/ratechange.h
    host/media/sourceindex.h
    host/media/videoframe.h
    host/media/videoreader.h
    host/player/kxglvideoplayer.h
    host/player/kxmdatareceiverthread.h
    host/player/kxmediapreviewwidget.h
    host/player/previewcellinfo.h
    host/player/transportcontrols.h
    host/script/audiopreviewscript.h
    host/task/converttaskproductinfo.h
    host/task/kxmtaskitem.h
    src/framework/base/effecttables.h
    src/framework/base/hostmode.h
    src/framework/base/kxeffectsettingbase.h
    src/framework/base/kxlog.h
    src/framework/base/kxsignalsblocker.h
    src/framework/dialog/kxeffecteditdialog.h
    src/framework/dialog/kxeffectsettingcontainer.h
    src/framework/dialog/kxeffecttreewidget.h
    src/framework/dialog/kxsettingpanelcreator.h
    src/framework/widgets/kxeffectlistwidget.h
    src/framework/widgets/kxlistitemwidget.h
    src/framework/widgets/qtcolorcombobox.h
    src/threed/kx3deffectdialog.h
    src/threed/kx3dwizard.h
    src/threed/stereoformat.h
    src/threed/threedkeys.h
)
foreach(header IN LISTS public_headers)
    string(REGEX REPLACE "^[a-z]+/(.*)/[^/]+$" "\\1" folder ${header})
    install(FILES ${header} DESTINATION ${include_dir}/${folder})
endforeach()
install(DIRECTORY ${KX_GENERATED_DIR}/ DESTINATION ${include_dir})

install(EXPORT KxEffectEditTargets NAMESPACE Kx:: DESTINATION ${package_dir})
write_basic_package_version_file(KxEffectEditConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/KxEffectEditConfig.cmake ${PROJECT_BINARY_DIR}/KxEffectEditConfigVersion.cmake
    DESTINATION ${package_dir})
