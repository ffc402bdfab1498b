# Third-party libraries, all from Debian packages (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

# Recast/Detour ship plain libraries and headers without a package file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
    find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast_detour INTERFACE)
target_include_directories(recast_detour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast_detour INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

# Dear ImGui is a static library whose back ends come as sources.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIBRARY imgui REQUIRED)
# Debian's static Dear ImGui uses the shared stb library for its font rasteriser.
find_library(STB_LIBRARY stb REQUIRED)
add_library(imgui_lib INTERFACE)
target_include_directories(imgui_lib SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR})
target_link_libraries(imgui_lib INTERFACE ${IMGUI_LIBRARY} ${STB_LIBRARY})

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
# The loopback test server. Debian's cpp-httplib is a compiled library whose package file adds the defines
# (OpenSSL, zlib, Brotli support) that its class layouts depend on: only pkg-config gives them right. Tests link it;
# the game never does.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
