# Fuzz targets of the inputs the plug-in takes from outside: host state, preset files, MIDI
# files, layout and colour override files, TRZN audio files.
#
# ORVEX_FUZZ=ON (clang with libFuzzer, CC=clang CXX=clang++) builds every target with libFuzzer's
# coverage instrumentation and the address and undefined-behaviour sanitizers, and each fuzz
# target as a libFuzzer binary; its test is a short libFuzzer run from its corpus. Otherwise a
# fuzz target is a driver that runs its corpus and a fixed number of random mutations of it, as
# part of the tests: under the sanitizers of ORVEX_SANITIZE when those are set.
option(ORVEX_FUZZ "Build the fuzz targets as libFuzzer binaries, with every target instrumented (clang)" OFF)

include(CheckCXXSourceCompiles)

if(ORVEX_FUZZ)
    set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
    set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer")
    check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput (const uint8_t*, size_t) { return 0; }
]] ORVEX_HAVE_LIBFUZZER)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(NOT ORVEX_HAVE_LIBFUZZER)
        message(FATAL_ERROR "ORVEX_FUZZ needs a compiler with libFuzzer: configure with CC=clang CXX=clang++")
    endif()
    # The code under test is in the project's libraries, so all of it carries the coverage
    # libFuzzer steers by, and the sanitizers that turn a fault into a finding.
    if(NOT ORVEX_SANITIZE)
        set(ORVEX_SANITIZE "address,undefined")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Without either, the targets that compile their code under test into themselves (INSTRUMENT)
# still get the sanitizers, as that costs only their own few files.
if(NOT ORVEX_FUZZ AND NOT ORVEX_SANITIZE)
    set(CMAKE_REQUIRED_FLAGS "-fsanitize=address,undefined")
    set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=address,undefined")
    check_cxx_source_compiles("int main() { return 0; }" ORVEX_HAVE_ASAN)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()

# Every fuzz target, for a build that runs only the fuzz tests (ctest -R 'Fuzz\.').
add_custom_target(orvex_tests_fuzz)

# orvex_add_fuzz_target(<name> TEST <test name> SOURCES <files> LIBS <libraries> CORPUS <folder>
#                       [MUTATIONS <count>] [RUNS <count>] [INSTRUMENT])
# A fuzz target made of SOURCES (one of them defines LLVMFuzzerTestOneInput) linked with LIBS.
# Its test, "<test name>.CorpusAndMutations", runs every file of CORPUS and MUTATIONS random
# mutations of them (default 2000); with ORVEX_FUZZ it is "<test name>.LibFuzzerShortRun", RUNS
# libFuzzer runs from CORPUS (default 20000), whose finds go to a scratch folder, never into
# the committed seeds. INSTRUMENT: SOURCES hold the code under test, so they get the sanitizers
# in a build without any.
function(orvex_add_fuzz_target name)
    cmake_parse_arguments(ARG "INSTRUMENT" "TEST;CORPUS;MUTATIONS;RUNS" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_MUTATIONS)
        set(ARG_MUTATIONS 2000)
    endif()
    if(NOT ARG_RUNS)
        set(ARG_RUNS 20000)
    endif()

    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvex_fuzz_support orvex_warnings)
    add_dependencies(orvex_tests_fuzz ${name})

    if(ORVEX_FUZZ)
        target_compile_definitions(${name} PRIVATE ORVEX_LIBFUZZER=1)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(scratch "${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus")
        file(MAKE_DIRECTORY "${scratch}")
        add_test(NAME ${ARG_TEST}.LibFuzzerShortRun
            COMMAND ${name} -runs=${ARG_RUNS} -seed=1 "${scratch}" "${ARG_CORPUS}")
    else()
        target_link_libraries(${name} PRIVATE orvex_fuzz_driver)
        if(ARG_INSTRUMENT AND ORVEX_HAVE_ASAN)
            target_compile_options(${name} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -g)
            target_link_options(${name} PRIVATE -fsanitize=address,undefined)
        endif()
        add_test(NAME ${ARG_TEST}.CorpusAndMutations COMMAND ${name} --mutate ${ARG_MUTATIONS} "${ARG_CORPUS}")
    endif()
endfunction()
