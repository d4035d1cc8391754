# Settings that all targets share, and the two kinds of library that the project is made of.
include(GenerateExportHeader)
include(GNUInstallDirs)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${KX_WERROR})
add_compile_options(-Wall -Wextra)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

set(KX_GENERATED_DIR ${PROJECT_BINARY_DIR}/include)

# A shared library of the host layer. <folder>/export.h defines its <NAME>_EXPORT.
function(kx_add_host_library name)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    add_library(${name} SHARED ${ARGN})
    generate_export_header(${name} EXPORT_FILE_NAME ${KX_GENERATED_DIR}/${folder}/export.h)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/host>
        $<BUILD_INTERFACE:${KX_GENERATED_DIR}>)
    set_property(GLOBAL APPEND PROPERTY KX_HOST_LIBRARIES ${name})
endfunction()

# One folder of libkxeffectedit. Tests link these archives, and so reach what the library hides.
# A form "x.ui" among the sources is included as "ui_x.h".
function(kx_add_module name)
    set(forms ${ARGN})
    list(FILTER forms INCLUDE REGEX "\\.ui$")
    qt_wrap_ui(form_headers ${forms})
    add_library(${name} STATIC ${ARGN} ${form_headers})
    target_compile_definitions(${name} PRIVATE kxeffectedit_EXPORTS)
    target_include_directories(${name} PUBLIC
        ${PROJECT_SOURCE_DIR}/src ${KX_GENERATED_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set_property(GLOBAL APPEND PROPERTY KX_MODULES ${name})
endfunction()
