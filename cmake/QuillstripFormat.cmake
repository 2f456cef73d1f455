# `format` rewrites the sources in place; `format-check` fails on any difference. Both take every
# C++ file of every folder in the source tree, so a new folder is never missed; build folders
# (this one, and any folder configured as one) are not sources.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    file(GLOB QUILLSTRIP_TOP_FOLDERS LIST_DIRECTORIES true CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/*)
    set(QUILLSTRIP_FORMAT_PATTERNS)
    foreach(folder IN LISTS QUILLSTRIP_TOP_FOLDERS)
        cmake_path(GET folder FILENAME name)
        if(IS_DIRECTORY ${folder} AND NOT name MATCHES "^\\." AND NOT folder STREQUAL CMAKE_BINARY_DIR
           AND NOT EXISTS ${folder}/CMakeCache.txt)
            list(APPEND QUILLSTRIP_FORMAT_PATTERNS ${folder}/*.cpp ${folder}/*.h)
        endif()
    endforeach()
    file(GLOB_RECURSE QUILLSTRIP_FORMAT_SOURCES CONFIGURE_DEPENDS ${QUILLSTRIP_FORMAT_PATTERNS})
    list(FILTER QUILLSTRIP_FORMAT_SOURCES EXCLUDE REGEX "/Folding(Table|Languages|Scripts)\\.cpp$")
    # For the test that compares this list with the files git knows.
    list(JOIN QUILLSTRIP_FORMAT_SOURCES "\n" lines)
    file(WRITE ${CMAKE_BINARY_DIR}/format-sources.txt "${lines}\n")
    add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${QUILLSTRIP_FORMAT_SOURCES}
                      COMMENT "Formatting sources")
    add_custom_target(format-check
                      COMMAND ${CLANG_FORMAT} --dry-run -Werror ${QUILLSTRIP_FORMAT_SOURCES}
                      COMMENT "Checking source format")
endif()
