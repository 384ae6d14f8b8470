# Helpers shared by every target of the project.

# Warnings for the project's own code only; JUCE's headers come in as system headers.
add_library(orvex_warnings INTERFACE)
target_compile_options(orvex_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)

# Borrow the settings of the compiled JUCE (the plug-in's shared code) so that every
# translation unit sees the same JUCE configuration without compiling JUCE again.
add_library(orvex_juce INTERFACE)
target_include_directories(orvex_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:OrvexArp,INCLUDE_DIRECTORIES>)
target_compile_definitions(orvex_juce INTERFACE
    $<TARGET_PROPERTY:OrvexArp,COMPILE_DEFINITIONS>)
target_compile_options(orvex_juce INTERFACE
    $<TARGET_PROPERTY:OrvexArp,COMPILE_OPTIONS>)
target_link_libraries(orvex_juce INTERFACE OrvexArp nlohmann_json::nlohmann_json)

# Precompiled headers. Nearly every file includes JUCE's module headers and nlohmann's, and
# parsing them costs more than compiling most files' own code. Each kind of target compiles
# them once, in a target of its own whose flags are the kind's, and every other target of the
# kind reuses that: orvex_pch_library for the static libraries (here), orvex_pch_tests for the
# test binaries (tests/). The project's own headers stay out, so editing one rebuilds no PCH.
option(ORVEX_PRECOMPILE_HEADERS "Precompile JUCE's, nlohmann's and gtest's headers" ON)
set(ORVEX_PCH_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_audio_formats/juce_audio_formats.h>
    <nlohmann/json.hpp>)

# orvex_pch_launcher(<target>): ccache with the relaxations precompiled headers need.
function(orvex_pch_launcher target)
    if(ORVEX_PCH_LAUNCHER)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${ORVEX_PCH_LAUNCHER}")
    endif()
endfunction()

# orvex_add_pch_owner(<target> <headers>...): the target compiles the precompiled headers.
function(orvex_add_pch_owner target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    orvex_pch_launcher(${target})
endfunction()

# orvex_reuse_pch(<target> <owner>): the target's files start from the owner's precompiled
# headers. Where the flags differ gcc parses the headers again, saying so (-Winvalid-pch).
function(orvex_reuse_pch target owner)
    if(ORVEX_PRECOMPILE_HEADERS)
        set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${owner})
        orvex_pch_launcher(${target})
    endif()
endfunction()

if(ORVEX_PRECOMPILE_HEADERS)
    add_library(orvex_pch_library STATIC "${PROJECT_SOURCE_DIR}/cmake/PchOwner.cpp")
    target_link_libraries(orvex_pch_library PRIVATE orvex_juce orvex_warnings)
    orvex_add_pch_owner(orvex_pch_library ${ORVEX_PCH_HEADERS})
endif()

# The libraries compile their files in batches of eight (unity builds): each file on its own
# spends most of its time on what every file repeats (loading the precompiled headers, the
# templates and inline functions of JUCE, nlohmann and the standard library they use, and
# their debug information), so a batch costs little more than its largest file. Files of one
# library keep their file-local helpers under names their neighbours do not use.
option(ORVEX_UNITY_BUILD_LIBRARIES "Compile the libraries' files in batches" ON)
# Each test binary compiles all its files as one (tests/).
option(ORVEX_UNITY_BUILD_TESTS "Compile each test binary's files together" ON)

# orvex_add_library(<name>): a static library of one subsystem, made of every .cpp file
# under the calling folder.
function(orvex_add_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC orvex_juce PRIVATE orvex_warnings)
    orvex_reuse_pch(${name} orvex_pch_library)
    if(ORVEX_UNITY_BUILD_LIBRARIES)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    # A file that asks JUCE's headers for more (JUCE_..._INCLUDE_...) before its first include
    # compiles on its own, without the precompiled headers: in a batch or after those, the
    # headers were read before it asked.
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" asks REGEX "^#define JUCE_[A-Z0-9_]*INCLUDE")
        if(asks)
            set_source_files_properties("${source}" PROPERTIES
                SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# orvex_add_resource_group(<target> GROUP <name> FOLDER <dir>)
# Embeds every file of <dir> into a group of the resource registry. The group registers
# itself from a static initialiser, so the archive is linked whole wherever it is used.
function(orvex_add_resource_group target)
    cmake_parse_arguments(ARG "" "GROUP;FOLDER" "" ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${ARG_FOLDER}/*")
    list(SORT files)
    add_library(${target} INTERFACE)
    if(NOT files)
        return()
    endif()
    juce_add_binary_data(${target}_data
        HEADER_NAME "${ARG_GROUP}.h"
        NAMESPACE "${ARG_GROUP}"
        SOURCES ${files})
    # JUCE regenerates the data only when the list of files changes; make an edited file
    # (a regenerated table, a retouched image) rebuild it too.
    add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}_data/JuceLibraryCode/BinaryData1.cpp"
        APPEND DEPENDS ${files})
    set(registrar "${CMAKE_CURRENT_BINARY_DIR}/${target}_Registrar.cpp")
    set(ORVEX_GROUP "${ARG_GROUP}")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/ResourceGroupRegistrar.cpp.in" "${registrar}" @ONLY)
    target_sources(${target}_data PRIVATE "${registrar}")
    target_include_directories(${target}_data PRIVATE "${PROJECT_SOURCE_DIR}"
        $<TARGET_PROPERTY:${target}_data,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(${target}_data PRIVATE orvex_juce)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_data>" orvex_core)
endfunction()
