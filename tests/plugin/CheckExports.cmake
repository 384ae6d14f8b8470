# Checks that a shared library defines exactly the given dynamic symbols, no more, no fewer.
#   cmake -DNM=<nm> -DLIBRARY=<file> -DEXPECTED=<name,name,...> -P CheckExports.cmake
foreach(var NM LIBRARY EXPECTED)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckExports: ${var} is not set")
    endif()
endforeach()

if(NOT EXISTS "${LIBRARY}")
    message(FATAL_ERROR "CheckExports: ${LIBRARY} does not exist")
endif()

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "CheckExports: ${NM} failed on ${LIBRARY}: ${errors}")
endif()

# Lines read "<address> <kind> <name>"; a versioned name carries "@..." after it.
set(found "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^@ ]+)")
        list(APPEND found "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(REMOVE_DUPLICATES found)

string(REPLACE "," ";" expected "${EXPECTED}")
set(missing ${expected})
list(REMOVE_ITEM missing ${found})
set(extra ${found})
list(REMOVE_ITEM extra ${expected})
list(LENGTH found count)

if(missing OR extra)
    list(LENGTH extra extraCount)
    list(SUBLIST extra 0 20 extraShown)
    message(FATAL_ERROR "CheckExports: ${LIBRARY}\n  missing: ${missing}\n  "
                        "unexpected (${extraCount}, first 20): ${extraShown}")
endif()
message(STATUS "CheckExports: ${LIBRARY} exports exactly ${count} entries")
