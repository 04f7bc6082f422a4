# The platform's floors, checked at every build:
#   framework/  the framework's classes, written against the Windows-style API
#   winapi/     the Windows-style API: window, message, menu, dialog, control and GDI functions
#   qt/         the Qt binding, the only files that include Qt
# A floor uses only the floors below it. A file of the first two floors that
# includes a Qt header or a header of the Qt floor, and a file of the lower
# two that includes a header of the framework's floor, fail the build and
# are named with their line.
#
#   cmake -DROOT=<folder holding platform/> -P check_platform_floors.cmake

if(NOT ROOT)
  message(FATAL_ERROR "check_platform_floors: ROOT is not set")
endif()

# The includes of the given floors that match one of the patterns, as
# "  <file>: <line>" into the variable out.
function(forbidden_includes out floors)
  set(patterns ${ARGN})
  set(globs)
  foreach(part ui gdi)
    foreach(floor ${floors})
      list(APPEND globs ${ROOT}/platform/${part}/${floor}/*.h ${ROOT}/platform/${part}/${floor}/*.cpp)
    endforeach()
  endforeach()
  file(GLOB files ${globs})
  set(found)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      foreach(pattern ${patterns})
        if(line MATCHES "${pattern}")
          file(RELATIVE_PATH shown ${ROOT} ${file})
          string(STRIP "${line}" line)
          list(APPEND found "  ${shown}: ${line}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

forbidden_includes(qt_faults "framework;winapi" "<[Qq][^>]*>" "\"platform/(ui|gdi)/qt/[^\"]*\"")
forbidden_includes(framework_faults "winapi;qt" "\"platform/(ui|gdi)/framework/[^\"]*\"")

set(said)
if(qt_faults)
  list(JOIN qt_faults "\n" shown)
  string(APPEND said "Only platform/ui/qt and platform/gdi/qt may include Qt; these files of the "
                     "framework and Windows-API floors do:\n${shown}\n")
endif()
if(framework_faults)
  list(JOIN framework_faults "\n" shown)
  string(APPEND said "Only the framework's floor may include its headers; these files of the "
                     "Windows-API and Qt floors do:\n${shown}\n")
endif()
if(said)
  message(FATAL_ERROR "${said}")
endif()
