# The browser build's libraries: built with Emscripten from Debian's source packages by scripts/web-deps into a
# cache outside the checkout (DODGEBALL_WEB_PREFIX); the header-only ones come from their Debian packages.
# They stand in for the desktop's targets under the same names, so every module's CMakeLists stays as it is.
set(DODGEBALL_WEB_PREFIX "" CACHE PATH "Where scripts/web-deps put the browser build's libraries")
if(NOT EXISTS "${DODGEBALL_WEB_PREFIX}/lib/libBulletDynamics.a")
    message(FATAL_ERROR "No browser libraries in '${DODGEBALL_WEB_PREFIX}': run scripts/web-deps and pass "
                        "-DDODGEBALL_WEB_PREFIX=<the folder it prints>")
endif()
set(web_include ${DODGEBALL_WEB_PREFIX}/include)
set(web_lib ${DODGEBALL_WEB_PREFIX}/lib)

function(dodgeball_web_library name)
    cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(ARG_INCLUDE)
        target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDE})
    endif()
    foreach(lib ${ARG_LIBS})
        target_link_libraries(${name} INTERFACE ${web_lib}/lib${lib}.a)
    endforeach()
endfunction()

dodgeball_web_library(nlohmann_json::nlohmann_json INCLUDE ${web_include}/system)
dodgeball_web_library(PkgConfig::BULLET INCLUDE ${web_include}/bullet LIBS BulletDynamics BulletCollision LinearMath)
dodgeball_web_library(PkgConfig::NETTLE INCLUDE ${web_include} LIBS nettle)
# The page is the window, WebGL 2 the OpenGL and fetch the HTTP client: these stand for nothing here.
dodgeball_web_library(PkgConfig::SDL2)
dodgeball_web_library(PkgConfig::EPOXY)
dodgeball_web_library(PkgConfig::CURL)
# Sound: the compiler's built-in OpenAL on the page's Web Audio.
dodgeball_web_library(PkgConfig::OPENAL)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
# ImGui's texture ids are 64-bit numbers here: a pointer has 32 bits, too few for an object handle.
dodgeball_web_library(imgui_lib INCLUDE ${web_include}/imgui LIBS imgui)
target_compile_definitions(imgui_lib INTERFACE ImTextureID=ImU64)
set(STB_INCLUDE_DIR ${web_include}/system/stb)
set(CLI11_INCLUDE_DIR ${web_include}/system)
set(HTTPLIB_INCLUDE_DIR "")

# Recast/Detour: the game's navigation, and with it the game itself, needs them.
if(EXISTS "${web_lib}/libDetourCrowd.a")
    dodgeball_web_library(recast_detour INCLUDE ${web_include}/recastnavigation LIBS DetourCrowd Detour Recast)
    set(DODGEBALL_WEB_NAVIGATION ON)
    if(EXISTS "${web_lib}/recast-source")
        file(STRINGS "${web_lib}/recast-source" recast_source LIMIT_COUNT 1)
        message(STATUS "Recast/Detour for the browser: from ${recast_source}")
    endif()
else()
    message(WARNING "No Recast/Detour in '${DODGEBALL_WEB_PREFIX}': the browser build makes the platform probe "
                    "page only, not the game")
    set(DODGEBALL_WEB_NAVIGATION OFF)
endif()

# Exceptions are caught as on the desktop (a malformed file is an error message, not an abort). They are the
# JavaScript-based kind: the main loop's wait for the browser's frame (Asyncify) cannot cross WebAssembly's own.
target_compile_options(dodgeball_flags INTERFACE -fexceptions)
target_link_options(dodgeball_flags INTERFACE -fexceptions)

# Our libraries go in whole (see dodgeball_link_all); the Emscripten platform file does not say how.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# What the browser build's C++ library lacks (floating-point <charconv>, std::bit_cast, <coroutine>), and the
# header-only libraries, which every source may reach through our headers as on the desktop.
target_compile_options(dodgeball_flags INTERFACE "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/FloatCharconv.h")
target_include_directories(dodgeball_flags SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/compat/include ${web_include}/system)
