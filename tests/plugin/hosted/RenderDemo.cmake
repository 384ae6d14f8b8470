# Renders a MIDI file through a built plug-in with orvex-render and checks that both outputs
# were written.
#   cmake -DRENDER=<orvex-render> -DPLUGIN=<plug-in> -DINPUT=<file.mid> -DOUT=<folder> -P RenderDemo.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

execute_process(COMMAND "${RENDER}" "${PLUGIN}" "${INPUT}"
        --midi-out "${OUT}/out.mid" --wav-out "${OUT}/out.wav" --block-size 300 --length 3
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "orvex-render failed (${result}): ${output}${errors}")
endif()

# A MIDI file with its header and one track; a WAV file of three seconds of stereo 24-bit audio
# at 48 kHz behind its 44-byte header.
file(READ "${OUT}/out.mid" midiHead LIMIT 4)
if(NOT midiHead STREQUAL "MThd")
    message(FATAL_ERROR "out.mid is no MIDI file")
endif()
file(SIZE "${OUT}/out.wav" wavSize)
math(EXPR expected "44 + 3 * 48000 * 2 * 3")
if(wavSize LESS expected)
    message(FATAL_ERROR "out.wav holds ${wavSize} bytes, expected at least ${expected}")
endif()
message(STATUS "${output}")
