# The two kinds of target. Both take SOURCES and the PUBLIC and PRIVATE libraries that they use.

function(velmira_configure target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
    target_sources(${target} PRIVATE ${arg_SOURCES})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC PkgConfig::fmt ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

function(velmira_library target)
    add_library(${target} STATIC)
    velmira_configure(${target} ${ARGN})
endfunction()

function(velmira_program target)
    add_executable(${target})
    velmira_configure(${target} ${ARGN})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VELMIRA_PROGRAM_DIRECTORY}")
    # 64-bit Windows gives a 32-bit program 4 GiB of addresses, not 2, if it says it can take them.
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        target_link_options(${target} PRIVATE -Wl,--large-address-aware)
    endif()
endfunction()
