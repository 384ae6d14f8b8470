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

# orvex_add_library(<name>): a static library of one subsystem, made of every .cpp file
# under the calling folder.
function(orvex_add_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC orvex_juce PRIVATE orvex_warnings)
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
    # JUCE's generator step depends only on its list of file names: without the files
    # themselves as inputs, an edited file would stay stale in the build.
    add_custom_command(OUTPUT
        "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}_data/JuceLibraryCode/BinaryData1.cpp"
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
