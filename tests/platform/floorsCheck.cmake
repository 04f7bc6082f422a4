# The floors check on a planted tree: a framework class and a Windows-API
# header that include Qt, and a framework class that includes a header of the
# Qt floor, fail it and are named; files that keep the rule are not; the
# project's own tree passes.
#
#   cmake -DCHECK=<check script> -DSOURCE=<source tree> -DWORK=<scratch folder> -P floorsCheck.cmake

set(tree ${WORK}/planted)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/platform/ui/framework/CPlanted.cpp "#include \"platform/ui/framework/CWnd.h\"\n#include <QWidget>\n")
file(WRITE ${tree}/platform/gdi/winapi/planted.h "#pragma once\n  #  include <qpainter.h>\n")
file(WRITE ${tree}/platform/ui/framework/CThroughBinding.cpp "#include \"platform/ui/qt/WindowWidget.h\"\n")
file(WRITE ${tree}/platform/ui/framework/CClean.cpp "#include \"platform/ui/winapi/windowapi.h\"\n#include <vector>\n")
file(WRITE ${tree}/platform/ui/qt/binding.cpp "#include <QWidget>\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE said OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "the planted Qt includes passed the check")
endif()
foreach(named "CPlanted.cpp: #include <QWidget>" "planted.h: #  include <qpainter.h>"
              "CThroughBinding.cpp: #include \"platform/ui/qt/WindowWidget.h\"")
  string(FIND "${said}" "${named}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name ${named}:\n${said}")
  endif()
endforeach()
foreach(clean CClean.cpp binding.cpp CWnd.h)
  string(FIND "${said}" "${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check blamed ${clean}, which keeps the rule:\n${said}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SOURCE} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE said OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the project's tree fails the floors check:\n${said}")
endif()
