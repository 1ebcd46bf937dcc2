# Runs at install time: writes the two menu entries with the programs' paths
# under the prefix chosen then (cmake --install --prefix ...).

# A path as one argument of a menu entry's Exec line: double-quoted, with
# the characters the Exec line reserves escaped by a backslash, then every
# backslash escaped once more as the entry file's strings require, and "%"
# doubled.
function(exec_quoted out path)
  string(REPLACE "\\" "\\\\" q "${path}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" q "${q}")
  endforeach()
  string(REPLACE "\\" "\\\\" q "${q}")
  string(REPLACE "%" "%%" q "${q}")
  set(${out} "\"${q}\"" PARENT_SCOPE)
endfunction()

exec_quoted(TESSARIN_EXEC "${CMAKE_INSTALL_PREFIX}/bin/tessarin")
exec_quoted(TS_WIPE_EXEC "${CMAKE_INSTALL_PREFIX}/bin/ts-wipe")
# One work folder per destination, so that installs into several prefixes
# at once do not write each other's entries.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
foreach(entry tessarin ts-wipe)
  set(work "${TESSARIN_DESKTOP_WORK}/${destination}/${entry}.desktop")
  configure_file("${TESSARIN_DESKTOP_SOURCE}/${entry}.desktop.in" "${work}" @ONLY)
  file(INSTALL "${work}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
endforeach()
