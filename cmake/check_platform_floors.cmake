# The platform's floors, checked at every build:
#   framework/  the framework's classes, written against the Windows-style API
#   winapi/     the Windows-style API: window, message, menu, dialog, control and GDI functions
#   qt/         the Qt binding, the only files that include Qt
# A file of the first two floors that includes a Qt header, or a header of
# the Qt floor, fails the build and is named with its line.
#
#   cmake -DROOT=<folder holding platform/> -P check_platform_floors.cmake

if(NOT ROOT)
  message(FATAL_ERROR "check_platform_floors: ROOT is not set")
endif()

set(globs)
foreach(part ui gdi)
  foreach(floor framework winapi)
    list(APPEND globs ${ROOT}/platform/${part}/${floor}/*.h ${ROOT}/platform/${part}/${floor}/*.cpp)
  endforeach()
endforeach()
file(GLOB files ${globs})

set(faults)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "<[Qq][^>]*>" OR line MATCHES "\"platform/(ui|gdi)/qt/[^\"]*\"")
      file(RELATIVE_PATH shown ${ROOT} ${file})
      string(STRIP "${line}" line)
      list(APPEND faults "  ${shown}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" shown)
  message(FATAL_ERROR "Only platform/ui/qt and platform/gdi/qt may include Qt; these files of the "
                      "framework and Windows-API floors do:\n${shown}")
endif()
