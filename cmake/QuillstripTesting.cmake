# One test = one executable. Every test runs with its own HOME and config folder inside the build
# tree, so nothing a test does can reach the real user's settings or files.
find_package(GTest REQUIRED)
include(GoogleTest)

set(QUILLSTRIP_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
set(QUILLSTRIP_TEST_ENVIRONMENT
    "HOME=${QUILLSTRIP_TEST_HOME}"
    "XDG_CONFIG_HOME=${QUILLSTRIP_TEST_HOME}/.config"
    "XDG_CONFIG_DIRS=${QUILLSTRIP_TEST_HOME}/etc-xdg"
    "QT_QPA_PLATFORM=offscreen")

# add_gtest(<name> SOURCES <files…> LIBS <targets…>)
function(add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${QUILLSTRIP_TEST_ENVIRONMENT}"
                         DISCOVERY_TIMEOUT 30)
endfunction()

# add_gtest_with_main(<name> …): as add_gtest, for tests that bring their own main (event loop).
function(add_gtest_with_main name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${QUILLSTRIP_TEST_ENVIRONMENT}"
                         DISCOVERY_TIMEOUT 30)
endfunction()

# add_qt_test(<name> SOURCES <files…> LIBS <targets…>): a Qt Test executable run headless.
function(add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QUILLSTRIP_TEST_ENVIRONMENT}")
endfunction()
