# Cross build: gauge modules as 32-bit Windows libraries with the .gau extension.
#
# A module exports only Linkage and ImportTable, imports only KERNEL32, USER32, GDI32 and
# MSVCRT (the compiler's support code is linked in statically), declares Windows 4.0 as its
# operating-system and subsystem version, and carries its pictures as BITMAP resources made by
# the picture generator into PICTURE_DIR. Its entry is its own DllMain and it runs on a Pentium.
# Outputs: MODULE_OUTPUT_DIR/NAME.gau with symbols and debugging sections (for the debugger) and
# RELEASE_MODULE_DIR/NAME.gau without them (what scripts/make-dist.sh ships).
set(PICTURE_DIR "" CACHE PATH "Folder of generated module pictures (one subfolder per module)")
if(NOT PICTURE_DIR)
  message(FATAL_ERROR "PICTURE_DIR is not set: build the native side first (./build.sh does)")
endif()

# Every built module lands in one folder, where the module tests find it; its stripped copy
# lands in another, where the release step finds it.
set(MODULE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/modules)
set(RELEASE_MODULE_DIR ${CMAKE_BINARY_DIR}/release-modules)
file(MAKE_DIRECTORY ${RELEASE_MODULE_DIR})

# For the Pentium: the simulator's generation of processors (Pentium, Pentium MMX, K6) faults
# on CMOV and FCOMI, which the cross compiler's default (the Pentium Pro) emits. Without errno
# for maths, sqrt is the x87 instruction rather than the C99 library's routine, which is built
# for the Pentium Pro and brings the runtime's maths-error hook.
set(MODULE_COMPILE_FLAGS
  -march=i586 -fno-math-errno -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
set(LEGACY_PE_FLAGS
  -Wl,--major-os-version,4 -Wl,--minor-os-version,0
  -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0 -Wl,--subsystem,windows:4.0)
# No start-up objects of the runtime: the entry is the module's DllMain, which only reports
# success, so there is no TLS directory, exit table on the heap or constructor list to run, and
# the module imports only what its own code calls. A library's data read without a call would
# need the runtime's pseudo-relocations: that is a link error here, not a silent import.
set(MODULE_LINK_FLAGS
  -static -static-libgcc -static-libstdc++ -nostartfiles -Wl,--entry,_DllMain@12
  -Wl,--disable-auto-import -Wl,--disable-runtime-pseudo-reloc ${LEGACY_PE_FLAGS})

# Every module carries a Windows version resource made from the VERSION file at the root, so
# that Explorer's properties and an installer can tell which release a .gau comes from. It is
# data only: the modules gain no import by it.
set(RELEASE_VERSION_FILE ${PROJECT_SOURCE_DIR}/VERSION)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${RELEASE_VERSION_FILE})
file(STRINGS ${RELEASE_VERSION_FILE} RELEASE_VERSION LIMIT_COUNT 1)
string(STRIP "${RELEASE_VERSION}" RELEASE_VERSION)
if(NOT RELEASE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "VERSION must hold MAJOR.MINOR.PATCH, not '${RELEASE_VERSION}'")
endif()
set(RELEASE_VERSION_WORDS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")
set(RELEASE_PRODUCT_NAME "Cockpit gauges for 2D panels")
set(RELEASE_AUTHOR "Cockpit gauges contributors")

# What Explorer shows as each module's file description.
set(MODULE_DESCRIPTION_vistrak "Traffic map gauge (vis_trak)")
set(MODULE_DESCRIPTION_varimon "Engine multi-gauge (VARIMON)")
set(MODULE_DESCRIPTION_kelmora "Head-up readout: height above ground (kelmora)")
set(MODULE_DESCRIPTION_kelbrin "Head-up readout: altitude (kelbrin)")
set(MODULE_DESCRIPTION_kelvoss "Head-up readout: vertical speed (kelvoss)")
set(MODULE_DESCRIPTION_kelsard "Head-up readout: airspeed (kelsard)")
set(MODULE_DESCRIPTION_kelnith "Head-up readout: engine torque (kelnith)")
set(MODULE_DESCRIPTION_Torvane "Marker-beacon lamps, round face (Torvane)")
set(MODULE_DESCRIPTION_Brisvane "Marker-beacon lamps, strip of three (SDK.Magnetos)")

# Writes NAME's version resource script into the build tree and returns its path.
function(module_version_resource NAME OUT)
  set(description "${MODULE_DESCRIPTION_${NAME}}")
  if(NOT description)
    message(FATAL_ERROR "cmake/cross.cmake: no MODULE_DESCRIPTION_${NAME} for its version resource")
  endif()
  set(path ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_version.rc)
  file(CONFIGURE OUTPUT ${path} CONTENT [=[
// Version resource of @NAME@.gau, made by cmake/cross.cmake from the VERSION file.
LANGUAGE 9, 1

1 VERSIONINFO
FILEVERSION @RELEASE_VERSION_WORDS@
PRODUCTVERSION @RELEASE_VERSION_WORDS@
FILEFLAGSMASK 0x3F
FILEFLAGS 0
FILEOS 0x40004
FILETYPE 2
FILESUBTYPE 0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "@RELEASE_AUTHOR@"
      VALUE "FileDescription", "@description@"
      VALUE "FileVersion", "@RELEASE_VERSION@"
      VALUE "InternalName", "@NAME@"
      VALUE "OriginalFilename", "@NAME@.gau"
      VALUE "ProductName", "@RELEASE_PRODUCT_NAME@"
      VALUE "ProductVersion", "@RELEASE_VERSION@"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
]=] @ONLY)
  set(${OUT} ${path} PARENT_SCOPE)
endfunction()

function(add_gauge_module NAME)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  set(rc ${PROJECT_SOURCE_DIR}/resources/${NAME}/${NAME}.rc)
  module_version_resource(${NAME} version_rc)
  file(GLOB pictures CONFIGURE_DEPENDS ${PICTURE_DIR}/${NAME}/*.bmp)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${pictures}")
  add_library(${NAME} SHARED ${M_SOURCES} ${rc} ${version_rc})
  set_target_properties(${NAME} PROPERTIES PREFIX "" SUFFIX ".gau" OUTPUT_NAME ${NAME}
    RUNTIME_OUTPUT_DIRECTORY ${MODULE_OUTPUT_DIR})
  target_include_directories(${NAME} PRIVATE ${PICTURE_DIR}/${NAME})
  target_compile_options(${NAME} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${MODULE_COMPILE_FLAGS}>)
  target_link_libraries(${NAME} PRIVATE frame ${M_LIBS})
  target_link_options(${NAME} PRIVATE ${MODULE_LINK_FLAGS})
  # The release copy: the same image without the symbol table and debugging sections.
  add_custom_command(TARGET ${NAME} POST_BUILD
    COMMAND ${CMAKE_STRIP} --strip-all -o ${RELEASE_MODULE_DIR}/${NAME}.gau $<TARGET_FILE:${NAME}>
    VERBATIM)
  project_warnings(${NAME})
  set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${NAME})
endfunction()

# A pure-computation library compiled for the modules (no exceptions, no RTTI).
function(module_pure_library NAME)
  target_compile_options(${NAME} PRIVATE ${MODULE_COMPILE_FLAGS})
  project_warnings(${NAME})
endfunction()
