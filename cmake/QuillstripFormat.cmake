# `format` rewrites the sources in place; `format-check` fails on any difference.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    file(GLOB_RECURSE QUILLSTRIP_FORMAT_SOURCES CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h
         ${CMAKE_SOURCE_DIR}/batch/*.cpp ${CMAKE_SOURCE_DIR}/batch/*.h
         ${CMAKE_SOURCE_DIR}/common/*.cpp ${CMAKE_SOURCE_DIR}/common/*.h
         ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
         ${CMAKE_SOURCE_DIR}/transformer/*.cpp ${CMAKE_SOURCE_DIR}/transformer/*.h
         ${CMAKE_SOURCE_DIR}/ui/*.cpp ${CMAKE_SOURCE_DIR}/ui/*.h
         ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h
         ${CMAKE_SOURCE_DIR}/bench/*.cpp ${CMAKE_SOURCE_DIR}/bench/*.h
         ${CMAKE_SOURCE_DIR}/fuzz/*.cpp ${CMAKE_SOURCE_DIR}/tools/*.cpp)
    list(FILTER QUILLSTRIP_FORMAT_SOURCES EXCLUDE REGEX "/Folding(Table|Languages|Scripts)\\.cpp$")
    add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${QUILLSTRIP_FORMAT_SOURCES}
                      COMMENT "Formatting sources")
    add_custom_target(format-check
                      COMMAND ${CLANG_FORMAT} --dry-run -Werror ${QUILLSTRIP_FORMAT_SOURCES}
                      COMMENT "Checking source format")
endif()
