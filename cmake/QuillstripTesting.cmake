# One test = one executable. Every test runs with a HOME and config folders of its own, made fresh
# inside the build tree for that run, so nothing a test does reaches the real user's settings or
# files, or another test's.
if(CMAKE_CROSSCOMPILING)
    # No GoogleTest is packaged for the target: build Debian's copy of its sources, which
    # defines GTest::gtest and GTest::gtest_main, with our toolchain.
    set(QUILLSTRIP_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${QUILLSTRIP_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

set(QUILLSTRIP_TEST_ENVIRONMENT "XDG_RUNTIME_DIR=" "QT_QPA_PLATFORM=offscreen")
if(CMAKE_CROSSCOMPILING)
    # The emulator runs the tests; they share one home inside the build tree.
    list(APPEND QUILLSTRIP_TEST_ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home"
         "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/.config"
         "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/.cache")
endif()
# Natively every test command starts through this; a cross build keeps its emulator instead.
set(QUILLSTRIP_TEST_LAUNCHER
    sh "${CMAKE_CURRENT_LIST_DIR}/run-in-own-home.sh" "${CMAKE_BINARY_DIR}/test-homes")

# GoogleTest's discovery runs each test case through the target's emulator, which natively is the
# launcher above.
function(quillstrip_launch_in_own_home target)
    if(NOT CMAKE_CROSSCOMPILING)
        set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${QUILLSTRIP_TEST_LAUNCHER})
    endif()
endfunction()

# add_gtest(<name> SOURCES <files…> LIBS <targets…>)
function(add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    quillstrip_launch_in_own_home(${name})
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${QUILLSTRIP_TEST_ENVIRONMENT}"
                         DISCOVERY_TIMEOUT 30)
endfunction()

# add_gtest_with_main(<name> …): as add_gtest, for tests that bring their own main (event loop).
function(add_gtest_with_main name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
    quillstrip_launch_in_own_home(${name})
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${QUILLSTRIP_TEST_ENVIRONMENT}"
                         DISCOVERY_TIMEOUT 30)
endfunction()

# add_qt_test(<name> SOURCES <files…> LIBS <targets…>): a Qt Test executable run headless.
function(add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${QUILLSTRIP_TEST_LAUNCHER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QUILLSTRIP_TEST_ENVIRONMENT}")
endfunction()

# quillstrip_test_tools(<group> <program>…): looks for the programs a group of tests runs, so
# configuring needs only what building needs. Sets QUILLSTRIP_HAVE_<group> in the caller's scope,
# true only when every program was found (each path is in the cache as QUILLSTRIP_PROGRAM_<program>);
# otherwise records "<group>: <program> not found" for quillstrip_report_left_out_tests().
function(quillstrip_test_tools group)
    set(have TRUE)
    foreach(program IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "QUILLSTRIP_PROGRAM_${program}" variable)
        find_program(${variable} ${program})
        if(NOT ${variable})
            set(have FALSE)
            set_property(GLOBAL APPEND PROPERTY QUILLSTRIP_LEFT_OUT_TESTS
                         "${group}: ${program} not found")
        endif()
    endforeach()
    set(QUILLSTRIP_HAVE_${group} ${have} PARENT_SCOPE)
endfunction()

# Says at configure time which groups of tests were left out and why, and writes the same lines to
# left-out-tests.txt in the build folder (empty when none), which scripts/test checks.
function(quillstrip_report_left_out_tests)
    get_property(left_out GLOBAL PROPERTY QUILLSTRIP_LEFT_OUT_TESTS)
    set(report "${CMAKE_BINARY_DIR}/left-out-tests.txt")
    if(left_out)
        list(JOIN left_out "\n" lines)
        file(WRITE "${report}" "${lines}\n")
        list(JOIN left_out "\n  " shown)
        message(NOTICE "Tests left out because a tool is missing:\n  ${shown}")
    else()
        file(WRITE "${report}" "")
    endif()
endfunction()
