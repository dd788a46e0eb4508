# Every dependency comes from Debian packages; nothing is downloaded or vendored.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Xml Network PrintSupport Core5Compat Test)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(FTGL REQUIRED IMPORTED_TARGET ftgl)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

find_path(GLU_INCLUDE_DIR GL/glu.h REQUIRED)
find_library(GLU_LIBRARY GLU REQUIRED)

find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)

find_path(TRIANGLE_INCLUDE_DIR triangle.h REQUIRED)
find_library(TRIANGLE_LIBRARY triangle REQUIRED)

pkg_check_modules(COLLADA_DOM REQUIRED IMPORTED_TARGET collada-dom-141)

find_package(GTest REQUIRED)
find_package(benchmark QUIET)
