# Adds every direct or nested folder below `root` that has a CMakeLists.txt of its own.
# Folders never add their children themselves, so a new folder needs no edit anywhere else.
function(add_all_subdirectories root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
    list(SORT lists)
    foreach(list_file IN LISTS lists)
        get_filename_component(dir "${list_file}" DIRECTORY)
        file(RELATIVE_PATH rel "${root}" "${dir}")
        add_subdirectory("${dir}" "${CMAKE_CURRENT_BINARY_DIR}/${rel}")
    endforeach()
endfunction()

set(TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "TWPLAYER_NO_DESKTOP_REGISTRATION=1"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/tests/ubsan.supp")

# add_gui_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIMEOUT seconds])
# A GoogleTest program run by CTest under Qt's offscreen platform, with private XDG folders.
function(add_gui_test name)
    if(NOT BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 900)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE testsupport ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}" TIMEOUT ${T_TIMEOUT})
endfunction()

# add_benchmark_program(name SOURCES ... LIBS ...): a Google Benchmark program, built but never run by CTest.
function(add_benchmark_program name)
    if(NOT BUILD_BENCHMARKS)
        return()
    endif()
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
        message(STATUS "Google Benchmark not found: ${name} is not built")
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endfunction()

# add_song_fixtures(target OUTPUT_DIR dir): writes a song file dir/STEM.tws with the song writer from every
# description fixtures/STEM.txt of the calling folder, at build time; `target` builds them all.
function(add_song_fixtures target)
    cmake_parse_arguments(S "" "OUTPUT_DIR" "" ${ARGN})
    file(GLOB descriptions CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/*.txt)
    set(songs)
    foreach(description IN LISTS descriptions)
        get_filename_component(stem ${description} NAME_WE)
        set(song ${S_OUTPUT_DIR}/${stem}.tws)
        add_custom_command(OUTPUT ${song}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${S_OUTPUT_DIR}
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:twsongwriter> ${description} ${song}
            DEPENDS twsongwriter ${description}
            COMMENT "Writing song fixture ${stem}.tws")
        list(APPEND songs ${song})
    endforeach()
    add_custom_target(${target} DEPENDS ${songs})
endfunction()
