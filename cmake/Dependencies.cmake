# Every dependency comes from a Debian package (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SIDPLAY2 REQUIRED IMPORTED_TARGET libsidplay2)
find_package(toml11 REQUIRED)
find_package(Threads REQUIRED)

# lodepng ships a header and a shared library without a CMake or pkg-config file.
find_path(LODEPNG_INCLUDE_DIR lodepng.h REQUIRED)
find_library(LODEPNG_LIBRARY NAMES lodepng REQUIRED)
add_library(qw_lodepng INTERFACE)
target_include_directories(qw_lodepng INTERFACE ${LODEPNG_INCLUDE_DIR})
target_link_libraries(qw_lodepng INTERFACE ${LODEPNG_LIBRARY})

# reSID as wrapped by libsidplay2's builder.
find_library(RESID_BUILDER_LIBRARY NAMES resid-builder REQUIRED)
find_path(RESID_BUILDER_INCLUDE_DIR sidplay/builders/resid.h REQUIRED)
add_library(qw_resid INTERFACE)
target_include_directories(qw_resid INTERFACE ${RESID_BUILDER_INCLUDE_DIR})
target_link_libraries(qw_resid INTERFACE ${RESID_BUILDER_LIBRARY} PkgConfig::SIDPLAY2)

add_library(qw_sdl INTERFACE)
target_link_libraries(qw_sdl INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
