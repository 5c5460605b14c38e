# Cross build: gauge modules as 32-bit Windows libraries with the .gau extension.
#
# A module exports only Linkage and ImportTable, imports only KERNEL32, USER32, GDI32 and
# MSVCRT (the compiler's support code is linked in statically), declares Windows 4.0 as its
# operating-system and subsystem version, and carries its pictures as BITMAP resources made by
# the picture generator into PICTURE_DIR.
set(PICTURE_DIR "" CACHE PATH "Folder of generated module pictures (one subfolder per module)")
if(NOT PICTURE_DIR)
  message(FATAL_ERROR "PICTURE_DIR is not set: build the native side first (./build.sh does)")
endif()

# Every built module lands in one folder, where the module tests and the release step find it.
set(MODULE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/modules)

set(MODULE_COMPILE_FLAGS -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
set(LEGACY_PE_FLAGS
  -Wl,--major-os-version,4 -Wl,--minor-os-version,0
  -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0 -Wl,--subsystem,windows:4.0)

function(add_gauge_module NAME)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  set(rc ${PROJECT_SOURCE_DIR}/resources/${NAME}/${NAME}.rc)
  file(GLOB pictures CONFIGURE_DEPENDS ${PICTURE_DIR}/${NAME}/*.bmp)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${pictures}")
  add_library(${NAME} SHARED ${M_SOURCES} ${rc})
  set_target_properties(${NAME} PROPERTIES PREFIX "" SUFFIX ".gau" OUTPUT_NAME ${NAME}
    RUNTIME_OUTPUT_DIRECTORY ${MODULE_OUTPUT_DIR})
  target_include_directories(${NAME} PRIVATE ${PICTURE_DIR}/${NAME})
  target_compile_options(${NAME} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${MODULE_COMPILE_FLAGS}>)
  target_link_libraries(${NAME} PRIVATE frame ${M_LIBS})
  target_link_options(${NAME} PRIVATE -static -static-libgcc -static-libstdc++ ${LEGACY_PE_FLAGS})
  project_warnings(${NAME})
  set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${NAME})
endfunction()

# A pure-computation library compiled for the modules (no exceptions, no RTTI).
function(module_pure_library NAME)
  target_compile_options(${NAME} PRIVATE ${MODULE_COMPILE_FLAGS})
  project_warnings(${NAME})
endfunction()
