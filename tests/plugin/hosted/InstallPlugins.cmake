# Installs the built plug-ins into a private home with tools/install.sh and checks what a user
# gets: both plug-ins, without debug information, the build folder's copies still debuggable, and
# both installed plug-ins still play.
#   cmake -DINSTALL=<tools/install.sh> -DARTEFACTS=<folder> -DREADELF=<readelf> -DRENDER=<orvex-render>
#         -DINPUT=<file.mid> -DOUT=<folder> -P InstallPlugins.cmake
file(REMOVE_RECURSE "${OUT}")
set(home "${OUT}/home")
file(MAKE_DIRECTORY "${home}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${home}" "${INSTALL}" "${ARTEFACTS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install.sh failed (${result}): ${output}${errors}")
endif()

function(debug_sections library out)
    execute_process(COMMAND "${READELF}" -S -W "${library}" RESULT_VARIABLE result OUTPUT_VARIABLE sections)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf cannot read ${library}")
    endif()
    string(REGEX MATCHALL "\\.debug_[a-z_]+" found "${sections}")
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB built3 "${ARTEFACTS}/VST3/Orvex-Arp.vst3/Contents/*/*.so")
set(pairs
    "${built3}|${home}/.vst3/Orvex-Arp.vst3/Contents/x86_64-linux/Orvex-Arp.so"
    "${ARTEFACTS}/VST/Orvex-Arp.so|${home}/.vst/Orvex-Arp.so")
foreach(pair IN LISTS pairs)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 built)
    list(GET pair 1 installed)
    if(NOT EXISTS "${installed}")
        message(FATAL_ERROR "nothing installed at ${installed}: ${output}")
    endif()
    debug_sections("${installed}" left)
    if(left)
        message(FATAL_ERROR "${installed} carries debug information: ${left}")
    endif()
    debug_sections("${built}" kept)
    if(NOT kept)
        message(FATAL_ERROR "the build's ${built} lost its debug information")
    endif()
    file(SIZE "${installed}" installedSize)
    file(SIZE "${built}" builtSize)
    message(STATUS "${installed}: ${installedSize} bytes (the build's copy: ${builtSize})")
endforeach()

# The bundle's other files come along (the module information a host reads).
file(GLOB_RECURSE builtFiles RELATIVE "${ARTEFACTS}/VST3/Orvex-Arp.vst3" "${ARTEFACTS}/VST3/Orvex-Arp.vst3/*")
file(GLOB_RECURSE installedFiles RELATIVE "${home}/.vst3/Orvex-Arp.vst3" "${home}/.vst3/Orvex-Arp.vst3/*")
if(NOT builtFiles STREQUAL installedFiles)
    message(FATAL_ERROR "the installed bundle holds ${installedFiles}, the build's ${builtFiles}")
endif()

foreach(plugin "${home}/.vst3/Orvex-Arp.vst3" "${home}/.vst/Orvex-Arp.so")
    execute_process(COMMAND "${RENDER}" "${plugin}" "${INPUT}" --midi-out "${OUT}/out.mid" --length 1
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the installed ${plugin} does not play (${result}): ${output}${errors}")
    endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
