# dodgeball_module(NAME DEPS ...): one static library per source folder, built from every .cpp in it.
#
# Our own libraries never link to each other: only programs link them, all at once and as whole archives
# (dodgeball_link_all), because reflected types register themselves at start-up and an object file that
# nothing names must still be linked in. The DEPS on our own libraries state the layering; third-party
# DEPS are linked as usual.
function(dodgeball_module name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    # A folder whose first sources have not been written yet is no library (yet).
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set(external)
    foreach(dep ${ARG_DEPS})
        if(NOT dep MATCHES "^(engine|game)_")
            list(APPEND external ${dep})
        endif()
    endforeach()
    target_link_libraries(${name} PUBLIC dodgeball_flags ${external} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Links every library of the project into the program `target` as whole archives.
function(dodgeball_link_all target)
    set(all)
    foreach(module ${DODGEBALL_MODULES})
        string(REPLACE "/" "_" lib ${module})
        if(TARGET ${lib})
            list(APPEND all ${lib})
        endif()
    endforeach()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${all}>")
endfunction()
