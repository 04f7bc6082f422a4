# The floors check on a planted tree, for one rule (RULE):
#   qt         a framework class and a Windows-API header that include Qt, and
#              a framework class that includes a header of the Qt floor
#   framework  a file of the Qt floor and one of the Windows-API floor that
#              include a header of the framework's floor
# fail it and are named; files that keep the rule are not; the project's
# own tree passes.
#
#   cmake -DRULE=qt|framework -DCHECK=<check script> -DSOURCE=<source tree> -DWORK=<scratch folder> -P floorsCheck.cmake

set(tree ${WORK}/planted-${RULE})
file(REMOVE_RECURSE ${tree})
if(RULE STREQUAL "qt")
  file(WRITE ${tree}/platform/ui/framework/CPlanted.cpp "#include \"platform/ui/framework/CWnd.h\"\n#include <QWidget>\n")
  file(WRITE ${tree}/platform/gdi/winapi/planted.h "#pragma once\n  #  include <qpainter.h>\n")
  file(WRITE ${tree}/platform/ui/framework/CThroughBinding.cpp "#include \"platform/ui/qt/WindowWidget.h\"\n")
  file(WRITE ${tree}/platform/ui/framework/CClean.cpp "#include \"platform/ui/winapi/windowapi.h\"\n#include <vector>\n")
  file(WRITE ${tree}/platform/ui/qt/binding.cpp "#include <QWidget>\n")
  set(named "CPlanted.cpp: #include <QWidget>" "planted.h: #  include <qpainter.h>"
            "CThroughBinding.cpp: #include \"platform/ui/qt/WindowWidget.h\"")
  set(clean CClean.cpp binding.cpp CWnd.h)
elseif(RULE STREQUAL "framework")
  file(WRITE ${tree}/platform/ui/qt/ReachingUp.cpp "#include <QWidget>\n#include \"platform/ui/framework/CWinApp.h\"\n")
  file(WRITE ${tree}/platform/gdi/winapi/reachingup.h "#pragma once\n# include \"platform/gdi/framework/CDC.h\"\n")
  file(WRITE ${tree}/platform/gdi/qt/Hooked.cpp "#include \"platform/ui/winapi/frameworkhooks.h\"\n#include <QImage>\n")
  file(WRITE ${tree}/platform/ui/framework/CFramework.cpp "#include \"platform/ui/framework/CWnd.h\"\n")
  set(named "ReachingUp.cpp: #include \"platform/ui/framework/CWinApp.h\""
            "reachingup.h: # include \"platform/gdi/framework/CDC.h\"")
  set(clean Hooked.cpp CFramework.cpp QWidget)
else()
  message(FATAL_ERROR "floorsCheck: no rule ${RULE}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE said OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "the planted includes passed the check")
endif()
foreach(name ${named})
  string(FIND "${said}" "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name ${name}:\n${said}")
  endif()
endforeach()
foreach(name ${clean})
  string(FIND "${said}" "${name}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check blamed ${name}, which keeps the rule:\n${said}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SOURCE} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE said OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the project's tree fails the floors check:\n${said}")
endif()
