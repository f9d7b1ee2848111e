# Fails when a test binary names a test, or shows its parameter, by a byte dump: such names say
# nothing of the case and can hold addresses that change from one build to the next.
#   cmake -DBINAERE="a;b;..." -P testnamen.cmake
set(fehler "")
foreach(binaer IN LISTS BINAERE)
  execute_process(COMMAND "${binaer}" --gtest_list_tests OUTPUT_VARIABLE liste RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(APPEND fehler "${binaer}: --gtest_list_tests failed (${status})\n")
    continue()
  endif()
  string(REGEX MATCHALL "[^\n]*byte object[^\n]*" treffer "${liste}")
  foreach(zeile IN LISTS treffer)
    string(APPEND fehler "${binaer}: ${zeile}\n")
  endforeach()
endforeach()
if(fehler)
  message(FATAL_ERROR "Tests named by their bytes:\n${fehler}")
endif()
