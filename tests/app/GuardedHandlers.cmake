# Every handler of a screen or a page is guarded where it is connected: in the operation folders and in the
# shell (its screens, pages, components and lookups) a signal reaches its handler through the hook,
# toolkit::LigaGuardado, never through a plain connect, so that a failure in it is shown as the screen's
# own error. Left to a plain connect are only the signals that move or paint a component and those of an
# object's end (an animation's steps and end, a scroll bar's range, a destroyed object), which no operator
# or page raises. Two shell files stand apart: the worker runtime, which installs the guard and ends its
# threads, and the scanner's reader, an event filter of its own.
# Run as a test:
#   cmake -DSRC_DIR=<src> -P GuardedHandlers.cmake
# It lists every plain connect that breaks the rule and fails when there is one.
cmake_policy(SET CMP0057 NEW)
cmake_policy(SET CMP0007 NEW)
set(folders receiving putaway picking dispatch transfers inventory shell)
set(apart shell/FormWorker.cpp shell/FormWorker.h shell/Leitor.cpp shell/Leitor.h)
set(plumbing
    "QVariantAnimation::valueChanged" "QVariantAnimation::finished" "QPropertyAnimation::finished"
    "QAbstractAnimation::finished" "QAbstractAnimation::stateChanged" "QScrollBar::valueChanged"
    "QScrollBar::rangeChanged" "QObject::destroyed")
set(broken "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} ${SRC_DIR}/${folder}/*.h ${SRC_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    if(source IN_LIST apart)
      continue()
    endif()
    file(STRINGS ${SRC_DIR}/${source} lines)
    list(LENGTH lines count)
    set(index 0)
    while(index LESS count)
      list(GET lines ${index} line)
      math(EXPR number "${index} + 1")
      # A call of connect (QObject::connect or a member's), not LigaGuardado's, disconnect or a comment.
      if(line MATCHES "(^|[^A-Za-z_])connect[ \t]*\\(" AND NOT line MATCHES "^[ \t]*//")
        # The signal is the first "&Class::name" of the call, on its line or on the next two.
        set(call "${line}")
        foreach(step 1 2)
          math(EXPR next "${index} + ${step}")
          if(next LESS count)
            list(GET lines ${next} more)
            string(APPEND call " ${more}")
          endif()
        endforeach()
        string(REGEX REPLACE "^.*[^A-Za-z_]connect[ \t]*\\(" "" after "${line}")
        string(REGEX REPLACE "^.*[^A-Za-z_]connect[ \t]*\\(" "" call "${call}")
        string(REGEX MATCH "&[A-Za-z_:]+::[A-Za-z_]+" signal "${call}")
        string(REGEX REPLACE "^&" "" signal "${signal}")
        if(NOT signal IN_LIST plumbing)
          string(STRIP "${line}" shown)
          string(REPLACE ";" "" shown "${shown}")
          list(APPEND broken "${source}:${number}: a plain connect of a handler (${signal}): ${shown}")
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
  endforeach()
endforeach()
if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "Handlers connected without the hook (toolkit::LigaGuardado):\n  ${text}")
endif()
